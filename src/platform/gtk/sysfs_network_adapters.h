#pragma once

#include <string>

#include "platform/network_adapters.h"

namespace gtkplatform {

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
