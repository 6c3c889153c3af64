#include "platform/win32/system/win32_network_adapters.h"

#include <winsock2.h>

#include <windows.h>

#include <iphlpapi.h>

#include <cstring>

namespace win32platform {

namespace {

// A block of at least bytes bytes, aligned for the adapter records.
std::vector<IP_ADAPTER_INFO> AdapterBlock(ULONG bytes) {
    return std::vector<IP_ADAPTER_INFO>((bytes + sizeof(IP_ADAPTER_INFO) - 1) /
                                        sizeof(IP_ADAPTER_INFO));
}

}  // namespace

bool CWin32NetworkAdapters::ListAdapters(std::vector<platform::NetworkAdapter>& out) {
    // Room for one adapter first; the size asked for when that is too small.
    ULONG size = sizeof(IP_ADAPTER_INFO);
    std::vector<IP_ADAPTER_INFO> block = AdapterBlock(size);
    DWORD result = GetAdaptersInfo(block.data(), &size);
    if (result == ERROR_BUFFER_OVERFLOW) {
        block = AdapterBlock(size);
        result = GetAdaptersInfo(block.data(), &size);
    }
    if (result != ERROR_SUCCESS) {
        return false;
    }
    out.clear();
    for (const IP_ADAPTER_INFO* info = block.data(); info != nullptr; info = info->Next) {
        platform::NetworkAdapter adapter;
        adapter.adapterName.assign(info->AdapterName,
                                   strnlen(info->AdapterName, sizeof info->AdapterName));
        adapter.type = info->Type;
        static_assert(sizeof adapter.address == sizeof info->Address);
        std::memcpy(adapter.address, info->Address, sizeof adapter.address);
        adapter.addressLength = info->AddressLength;
        out.push_back(adapter);
    }
    return !out.empty();
}

}  // namespace win32platform
