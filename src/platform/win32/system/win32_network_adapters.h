#pragma once
// Implements platform::INetworkAdapters on Windows from the IP Helper's IPv4
// adapter list (GetAdaptersInfo): name, type and address.
//
// Cannot: list adapters without IPv4, nor tell PCI or wireless adapters apart:
// those flags are Linux facts and stay false here.

#include "platform/network_adapters.h"

namespace win32platform {

class CWin32NetworkAdapters : public platform::INetworkAdapters {
public:
    bool ListAdapters(std::vector<platform::NetworkAdapter>& out) override;
};

}  // namespace win32platform
