/*
 * Declares a platform::IClock whose NowLocal fills in a LocalTime.
 */
#pragma once

#include "platform/clock.h"

namespace gtkplatform {

class CPosixClock : public platform::IClock {
public:
    bool NowLocal(platform::LocalTime& out) override;
};

}  // namespace gtkplatform
