#pragma once

#include "platform/os_version.h"

namespace gtkplatform {

// The Linux platform id with the kernel release's major and minor numbers.
class CLinuxOsVersion : public platform::IOsVersion {
public:
    bool GetVersion(platform::OsVersionInfo& out) override;
};

}  // namespace gtkplatform
