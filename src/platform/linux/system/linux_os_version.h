#pragma once
// Implements platform::IOsVersion on Linux: the program's own Linux platform
// id with the major and minor numbers of the kernel release (uname).
//
// Cannot: give a build number (the kernel has none, so it stays 0) or name the
// distribution.

#include "platform/os_version.h"

namespace gtkplatform {

class CLinuxOsVersion : public platform::IOsVersion {
public:
    bool GetVersion(platform::OsVersionInfo& out) override;
};

}  // namespace gtkplatform
