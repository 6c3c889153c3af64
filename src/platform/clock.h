#pragma once
// The system clock in local time.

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
};

}  // namespace platform
