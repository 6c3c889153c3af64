#pragma once
// The version of the operating system.

#include <cstdint>

namespace platform {

// Platform ids: the Windows values, and one of this program's own for Linux
// (no Windows platform id uses it).
inline constexpr std::uint32_t kPlatformWin32Windows = 1;  // Windows 95, 98, Me
inline constexpr std::uint32_t kPlatformWin32Nt = 2;       // Windows NT family
inline constexpr std::uint32_t kPlatformLinux = 0x100;

struct OsVersionInfo {
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
    std::uint32_t buildNumber = 0;
    std::uint32_t platformId = 0;
};

class IOsVersion {
public:
    virtual ~IOsVersion() = default;
    // Windows: GetVersionExW. Linux: the kernel release. False when the
    // version cannot be read.
    virtual bool GetVersion(OsVersionInfo& out) = 0;
};

}  // namespace platform
