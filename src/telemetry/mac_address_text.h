#pragma once
// The network part of the hardware text: the MAC address of a physical wired
// adapter.

#include <string>

#include "platform/network_adapters.h"
#include "platform/os_version.h"
#include "telemetry/machine_access.h"

// Windows NT 6 (Vista) or later.
bool IsVistaOrLater(platform::IOsVersion& os);

// Windows: the adapter's network connection key names a PCI device
// ("PnpInstanceID"), and the adapter is Ethernet (Vista and later: its
// interface type; before: its "MediaSubType" 1). Linux: a PCI device with no
// wireless interface and hardware type Ethernet.
bool IsPhysicalWiredAdapter(const platform::NetworkAdapter& adapter, const MachineAccess& machine);

// The first six address bytes as 12 upper-case hex digits: of the first
// physical wired adapter, else of the first adapter. False when the system
// lists no adapter.
bool GetMacAddressText(const MachineAccess& machine, std::wstring& out);

// The first six bytes of the adapter's address field in the MAC text form.
std::wstring FormatMacText(const platform::NetworkAdapter& adapter);
