/*
 * Turns the list of disks the caller has already fetched into serials in the probe record, without
 * opening a device itself. Both functions visit every disk, so serials follow the order of the
 * list.
 */
#include "telemetry/kernel_disk_probes.h"

#include "telemetry/serial_text.h"

bool ReadSerialsByKernelIdentify(CHardwareProbe& probe,
                                 const std::vector<platform::KernelDisk>& disks) {
    bool found = false;
    for (const platform::KernelDisk& disk : disks) {
        // The flag is tested first, so identify is decoded only where it was filled.
        if (disk.hasIdentify && AddDiskSerial(probe, IdentifySerialText(disk.identify.data()))) {
            found = true;
        }
    }
    return found;
}

bool ReadSerialsByKernelSerial(CHardwareProbe& probe,
                               const std::vector<platform::KernelDisk>& disks) {
    bool found = false;
    for (const platform::KernelDisk& disk : disks) {
        const std::wstring text = WidenBytes(disk.serial);
        if (StartsWithLetterOrDigit(text) && AddDiskSerial(probe, text)) {
            found = true;
        }
    }
    return found;
}
