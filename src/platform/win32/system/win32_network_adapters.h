#pragma once
// The network adapters on Windows from the IP Helper's IPv4 adapter list
// (GetAdaptersInfo): name, type and address. The PCI and wireless flags are
// Linux facts and stay false here.

#include "platform/network_adapters.h"

namespace win32platform {

class CWin32NetworkAdapters : public platform::INetworkAdapters {
public:
    bool ListAdapters(std::vector<platform::NetworkAdapter>& out) override;
};

}  // namespace win32platform
