#pragma once
// Implements platform::INetworkAdapters on Linux, read from /sys: name,
// hardware type and address of each interface, whether it sits on a PCI device
// and whether it is wireless.
//
// Cannot: give Windows interface types or adapter GUIDs: the type is the
// kernel's hardware type, and interfaces have names where Windows has GUIDs.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/network_adapters.h"

namespace gtkplatform {

// The address file's text, "aa:bb:cc:dd:ee:ff" (any number of bytes): the
// number of bytes read; the first eight are kept.
std::size_t ParseHardwareAddress(const std::string& text, std::uint8_t (&out)[8]);

// The interfaces under sysRoot/class/net in interface index order, without
// loopback interfaces (the Windows adapter list has none either).
class CSysfsNetworkAdapters : public platform::INetworkAdapters {
public:
    explicit CSysfsNetworkAdapters(std::string sysRoot = "/sys");
    bool ListAdapters(std::vector<platform::NetworkAdapter>& out) override;

private:
    std::string m_sysRoot;
};

}  // namespace gtkplatform
