#pragma once
// The machine's network adapters.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Windows interface types (MIB_IF_TYPE_ETHERNET, IF_TYPE_IEEE80211).
inline constexpr std::uint32_t kIfTypeEthernet = 6;
inline constexpr std::uint32_t kIfTypeIeee80211 = 71;
// Linux hardware types (ARPHRD_ETHER).
inline constexpr std::uint32_t kHardwareTypeEthernet = 1;

struct NetworkAdapter {
    // Windows: the adapter's GUID in braces, in the ANSI code page. Linux: the
    // interface name.
    std::string adapterName;
    // Windows: the interface type. Linux: the hardware type.
    std::uint32_t type = 0;
    // The hardware address field as the system holds it (its first
    // addressLength bytes are the address; the rest as the system left them).
    std::uint8_t address[8] = {};
    std::uint32_t addressLength = 0;
    // Linux only: the interface belongs to a PCI device (directly, or as a
    // virtio device on the PCI bus), and it is a wireless interface.
    bool pciDevice = false;
    bool wireless = false;
};

class INetworkAdapters {
public:
    virtual ~INetworkAdapters() = default;
    // The adapters in the system's order (Windows: GetAdaptersInfo; Linux:
    // interface index order, loopback left out). False when the list cannot
    // be read or holds no adapter.
    virtual bool ListAdapters(std::vector<NetworkAdapter>& out) = 0;
};

}  // namespace platform
