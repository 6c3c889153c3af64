#pragma once

#include "platform/network_adapters.h"

namespace win32platform {

// The IPv4 adapter list of the IP Helper (GetAdaptersInfo).
class CWin32NetworkAdapters : public platform::INetworkAdapters {
public:
    bool ListAdapters(std::vector<platform::NetworkAdapter>& out) override;
};

}  // namespace win32platform
