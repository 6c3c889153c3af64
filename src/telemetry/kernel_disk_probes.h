#pragma once
// The disk probes of Linux, in the order of the Windows ones: the ATA
// IDENTIFY data the kernel keeps (as SMART and the SCSI miniport read it),
// then the serial number it reports (as the storage query reads it).

#include <vector>

#include "platform/disk_identification.h"
#include "telemetry/hardware_probe.h"

// The serial words of every disk with IDENTIFY data; true when one was added.
bool ReadSerialsByKernelIdentify(CHardwareProbe& probe,
                                 const std::vector<platform::KernelDisk>& disks);
// The reported serial of every disk whose serial starts with an ASCII letter
// or digit; true when one was added.
bool ReadSerialsByKernelSerial(CHardwareProbe& probe,
                               const std::vector<platform::KernelDisk>& disks);
