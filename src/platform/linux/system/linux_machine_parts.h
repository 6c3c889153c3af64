#pragma once
// The machine facts of the Linux platform together (the processor, disk,
// adapter, registry, process list, version and digest backends): the program's
// platform holds them, and the machine-info tool uses them without the
// toolkit. Implements nothing itself.

#include "platform/linux/files/absent_registry.h"
#include "platform/linux/system/linux_os_version.h"
#include "platform/linux/system/linux_processor_control.h"
#include "platform/linux/system/openssl_md5.h"
#include "platform/linux/system/proc_process_list.h"
#include "platform/linux/system/sysfs_disk_identification.h"
#include "platform/linux/system/sysfs_network_adapters.h"

namespace gtkplatform {

struct LinuxMachineParts {
    CLinuxProcessorControl processor;
    CSysfsDiskIdentification disks;
    CSysfsNetworkAdapters adapters;
    CAbsentRegistry registry;
    CProcProcessList processes;
    CLinuxOsVersion os;
    COpenSslMd5 md5;
};

}  // namespace gtkplatform
