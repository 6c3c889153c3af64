#pragma once
// The operating system version on Linux: the program's own Linux platform
// id with the major and minor numbers of the kernel release. The kernel has
// no build number, so that one stays 0.

#include "platform/os_version.h"

namespace gtkplatform {

class CLinuxOsVersion : public platform::IOsVersion {
public:
    bool GetVersion(platform::OsVersionInfo& out) override;
};

}  // namespace gtkplatform
