#include "platform/linux/system/linux_os_version.h"

#include <sys/utsname.h>

#include <cstdio>

namespace gtkplatform {

bool CLinuxOsVersion::GetVersion(platform::OsVersionInfo& out) {
    utsname name{};
    if (uname(&name) != 0) {
        return false;
    }
    unsigned major = 0;
    unsigned minor = 0;
    std::sscanf(name.release, "%u.%u", &major, &minor);
    out = platform::OsVersionInfo{};
    out.majorVersion = major;
    out.minorVersion = minor;
    out.platformId = platform::kPlatformLinux;
    return true;
}

}  // namespace gtkplatform
