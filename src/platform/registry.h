#pragma once
// Keys and values under HKEY_LOCAL_MACHINE. Linux has no registry: no key
// opens there.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Access rights, with their Windows values.
inline constexpr std::uint32_t kKeyQueryValue = 0x0001;
inline constexpr std::uint32_t kKeyRead = 0x20019;
// Opens the key as a 32-bit program sees it (under WOW6432Node for
// redirected keys such as SOFTWARE), added to the access rights.
inline constexpr std::uint32_t kKeyWow64_32Key = 0x0200;

// One open key; closed when destroyed.
class IRegistryKey {
public:
    virtual ~IRegistryKey() = default;
    // The raw data of a value (REG_SZ text as UTF-16 code units, low byte
    // first; REG_DWORD as four bytes, low byte first). False when the value is
    // missing or larger than capacity bytes.
    virtual bool QueryValue(const std::wstring& name, std::size_t capacity,
                            std::vector<std::uint8_t>& data) = 0;
};

class IRegistry {
public:
    virtual ~IRegistry() = default;
    // The key path is passed as written; nullptr when the key cannot be
    // opened with the access asked for.
    virtual std::unique_ptr<IRegistryKey> OpenLocalMachineKey(const std::wstring& path,
                                                              std::uint32_t access) = 0;
};

}  // namespace platform
