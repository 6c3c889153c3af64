#pragma once
// Implements platform::IClock on Linux from the C library's clock and time
// zone; complete.

#include "platform/clock.h"

namespace gtkplatform {

class CPosixClock : public platform::IClock {
public:
    bool NowLocal(platform::LocalTime& out) override;
};

}  // namespace gtkplatform
