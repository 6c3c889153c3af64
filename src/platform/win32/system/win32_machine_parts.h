#pragma once
// The machine facts of the Windows platform together (the processor, disk,
// adapter, registry, process list, version and digest backends): the program's
// platform holds them, and the machine-info tool uses them alone. Implements
// nothing itself.

#include "platform/win32/system/cryptoapi_md5.h"
#include "platform/win32/system/win32_disk_identification.h"
#include "platform/win32/system/win32_network_adapters.h"
#include "platform/win32/system/win32_process_list.h"
#include "platform/win32/system/win32_processor_control.h"
#include "platform/win32/system/win32_registry.h"
#include "platform/win32/system/win32_services.h"

namespace win32platform {

struct WindowsMachineParts {
    CWin32ProcessorControl processor;
    CWin32DiskIdentification disks;
    CWin32NetworkAdapters adapters;
    CWin32Registry registry;
    CWin32ProcessList processes;
    CWin32OsVersion os;
    CCryptoApiMd5 md5;
};

}  // namespace win32platform
