#pragma once
// The four disk probes of Windows: device control requests on the physical
// drives, the SCSI ports and the Windows 9x IDE driver. The records they
// exchange are laid out in base/device_records.h, which the Windows backend
// checks against its own headers.

#include <cstddef>
#include <cstdint>

#include "base/device_records.h"
#include "platform/disk_identification.h"
#include "platform/processor_control.h"
#include "telemetry/hardware_probe.h"

// Each probe appends what it finds to probe.serials (up to 32) and is true
// when it added at least one serial; the IDE driver probe is true when its
// driver could be opened. Each device is closed before the next is opened.

// IDENTIFY (or IDENTIFY PACKET) through SMART on "\\.\PhysicalDrive0" to 15.
bool ReadSerialsBySmart(CHardwareProbe& probe, platform::IDiskIdentification& disks);
// IDENTIFY through the miniport of "\\.\Scsi0:" to 15, drives 0 and 1;
// drives whose model number is empty are passed over.
bool ReadSerialsByScsiMiniport(CHardwareProbe& probe, platform::IDiskIdentification& disks);
// The storage descriptor's serial, else the media serial, of
// "\\.\PhysicalDrive0" to 15, opened without read or write rights.
bool ReadSerialsByStorageQuery(CHardwareProbe& probe, platform::IDiskIdentification& disks);
// The Windows 9x driver "\\.\IDE21201.VXD", at realtime priority.
bool ReadSerialsByIdeVxd(CHardwareProbe& probe, platform::IDiskIdentification& disks,
                         platform::IProcessorControl& processor);
