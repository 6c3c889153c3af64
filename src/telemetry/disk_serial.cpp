/*
 * Picks the disk probes that suit the running platform, lets them fill the probe record and hands
 * out the first serial in it. A later probe runs only when the earlier one added nothing.
 */
#include "telemetry/disk_serial.h"

#include "telemetry/device_probes.h"
#include "telemetry/kernel_disk_probes.h"

bool GetDiskSerial(CHardwareProbe& probe, platform::IOsVersion& os,
                   platform::IDiskIdentification& disks, platform::IProcessorControl& processor,
                   std::wstring& out) {
    platform::OsVersionInfo version;  // all zero when the version cannot be read
    os.GetVersion(version);
    if (version.platformId == platform::kPlatformWin32Nt) {
        if (!ReadSerialsBySmart(probe, disks) && !ReadSerialsByScsiMiniport(probe, disks)) {
            ReadSerialsByStorageQuery(probe, disks);
        }
    } else if (version.platformId == platform::kPlatformLinux) {
        const std::vector<platform::KernelDisk> fixedDisks = disks.ListFixedDisks();
        if (!ReadSerialsByKernelIdentify(probe, fixedDisks)) {
            ReadSerialsByKernelSerial(probe, fixedDisks);
        }
    } else {
        // Only a failed open is tried again; once the driver has opened, the loop ends even
        // without a serial.
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (ReadSerialsByIdeVxd(probe, disks, processor)) {
                break;
            }
        }
    }
    // The count decides, not the probes' results, so the record should arrive without serials.
    if (probe.serialCount == 0) {
        return false;
    }
    // Further serials of the same probe are not used.
    out = probe.serials[0];
    return true;
}
