/*
 * Chooses one network adapter and writes its hardware address as text. Each adapter is judged by
 * its own fields on Linux, and on Windows by registry values of its connection together with its
 * type or media. The first that qualifies wins, so the result depends on the order in which the
 * system lists them.
 */
#include "telemetry/mac_address_text.h"

#include <vector>

#include "base/code_page.h"
#include "platform/registry.h"

namespace {

// The network adapter class of the device setup classes.
const wchar_t kConnectionKeyPrefix[] =
    L"System\\CurrentControlSet\\Control\\Network\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\";
constexpr std::size_t kConnectionKeyCapacity = 511;
constexpr std::size_t kValueCapacity = 1024;

// The first characters of REG_SZ data, up to count or its terminating zero.
std::wstring LeadingCharacters(const std::vector<std::uint8_t>& data, std::size_t count) {
    std::wstring text;
    // Takes two bytes at a time, low byte first, so 50 00 gives "P". An odd last byte is ignored.
    for (std::size_t i = 0; i + 1 < data.size() && text.size() < count; i += 2) {
        const auto unit = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
        if (unit == L'\0') {
            break;
        }
        text.push_back(unit);
    }
    return text;
}

// Only A to Z are folded, so the result does not depend on the locale.
bool EqualsIgnoringAsciiCase(const std::wstring& text, const std::wstring& other) {
    if (text.size() != other.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lower = [](wchar_t ch) {
            return ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch - L'A' + L'a') : ch;
        };
        if (lower(text[i]) != lower(other[i])) {
            return false;
        }
    }
    return true;
}

std::uint32_t DwordOf(std::vector<std::uint8_t> data) {
    // Pads short data with zeros so that the four reads below stay inside it; 01 00 00 00 and a
    // lone 01 both give 1.
    data.resize(data.size() < 4 ? 4 : data.size(), 0);
    return static_cast<std::uint32_t>(data[0]) | (static_cast<std::uint32_t>(data[1]) << 8) |
           (static_cast<std::uint32_t>(data[2]) << 16) |
           (static_cast<std::uint32_t>(data[3]) << 24);
}

// False also when the version cannot be read, in which case the adapter check goes on to the
// registry.
bool IsLinux(platform::IOsVersion& os) {
    platform::OsVersionInfo version;
    return os.GetVersion(version) && version.platformId == platform::kPlatformLinux;
}

}  // namespace

bool IsVistaOrLater(platform::IOsVersion& os) {
    platform::OsVersionInfo version;
    return os.GetVersion(version) && version.platformId == platform::kPlatformWin32Nt &&
           version.majorVersion >= 6;
}

bool IsPhysicalWiredAdapter(const platform::NetworkAdapter& adapter, const MachineAccess& machine) {
    if (IsLinux(machine.os)) {
        return adapter.pciDevice && !adapter.wireless &&
               adapter.type == platform::kHardwareTypeEthernet;
    }

    std::wstring name;
    AnsiToWide(machine.codec, adapter.adapterName.c_str(), name);
    std::wstring keyPath = kConnectionKeyPrefix + name + L"\\Connection";
    if (keyPath.size() > kConnectionKeyCapacity) {
        keyPath.resize(kConnectionKeyCapacity);
    }
    const auto key = machine.registry.OpenLocalMachineKey(keyPath, platform::kKeyRead);
    if (!key) {
        return false;
    }
    std::vector<std::uint8_t> data;
    // A PCI device's instance id starts with "PCI\", so three characters are enough. "USB\"
    // differs, and a shorter value fails on its length.
    if (!key->QueryValue(L"PnpInstanceID", kValueCapacity, data) ||
        !EqualsIgnoringAsciiCase(LeadingCharacters(data, 3), L"pci")) {
        return false;
    }
    // From Vista on, wireless adapters report an interface type of their own, so the type is
    // enough to tell them from wired ones. Earlier systems may report them as Ethernet, so there
    // the connection's media value is read instead.
    if (IsVistaOrLater(machine.os)) {
        return adapter.type == platform::kIfTypeEthernet;
    }
    data.clear();
    return key->QueryValue(L"MediaSubType", kValueCapacity, data) && DwordOf(data) == 1;
}

std::wstring FormatMacText(const platform::NetworkAdapter& adapter) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring text;
    // Writes the high half of each byte first and keeps leading zeros, so 0x0A gives "0A" and the
    // text is 12 characters long for any address.
    for (int i = 0; i < 6; ++i) {
        text.push_back(kDigits[adapter.address[i] >> 4]);
        text.push_back(kDigits[adapter.address[i] & 0xF]);
    }
    return text;
}

bool GetMacAddressText(const MachineAccess& machine, std::wstring& out) {
    std::vector<platform::NetworkAdapter> adapters;
    // On this path out is left as it was.
    if (!machine.adapters.ListAdapters(adapters) || adapters.empty()) {
        return false;
    }
    for (const platform::NetworkAdapter& adapter : adapters) {
        if (IsPhysicalWiredAdapter(adapter, machine)) {
            out = FormatMacText(adapter);
            return true;
        }
    }
    // No adapter qualified: the head of the list, whatever it is.
    out = FormatMacText(adapters.front());
    return true;
}
