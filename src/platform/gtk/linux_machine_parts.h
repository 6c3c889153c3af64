#pragma once
// The machine facts of the Linux platform together: the program's platform
// holds them, and the machine-info tool uses them without the toolkit.

#include "platform/gtk/absent_registry.h"
#include "platform/gtk/linux_os_version.h"
#include "platform/gtk/linux_processor_control.h"
#include "platform/gtk/openssl_md5.h"
#include "platform/gtk/proc_process_list.h"
#include "platform/gtk/sysfs_disk_identification.h"
#include "platform/gtk/sysfs_network_adapters.h"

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
