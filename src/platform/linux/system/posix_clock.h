#pragma once
// Implements platform::IClock on Linux from the C library's clock and time
// zone, and pauses on the monotonic clock; complete.

#include "platform/clock.h"

namespace gtkplatform {

class CPosixClock : public platform::IClock {
public:
    bool NowLocal(platform::LocalTime& out) override;
    void Pause(std::uint32_t milliseconds) override;
};

}  // namespace gtkplatform
