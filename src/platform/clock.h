#pragma once
// The system clock in local time, and the pauses the program waits out.

#include <cstdint>

namespace platform {

struct LocalTime {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class IClock {
public:
    virtual ~IClock() = default;
    // False when the current time cannot be converted to local time.
    virtual bool NowLocal(LocalTime& out) = 0;
    // Blocks the calling thread for about that long; a test's clock only
    // counts the time, so pauses cost nothing there.
    virtual void Pause(std::uint32_t milliseconds) = 0;
};

}  // namespace platform
