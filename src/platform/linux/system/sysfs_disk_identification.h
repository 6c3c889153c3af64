#pragma once
// Implements platform::IDiskIdentification on Linux for the fixed disks, from
// /sys: name, the kernel's copy of the IDENTIFY data (libata disks only) and
// the serial number.
//
// Cannot: open a device: Linux has no such devices as the Windows probes ask
// (SMART, SCSI miniport, storage queries, the IDE VXD), so opening one always
// fails and the disks are known from the list alone. NVMe and virtio disks
// have a serial but no IDENTIFY data.

#include <string>

#include "platform/disk_identification.h"

namespace gtkplatform {

// The fixed disks under sysRoot/block: those backed by a device and not
// marked removable. The IDENTIFY data comes from libata's ata_device "id"
// attribute; the serial from the NVMe controller, the virtio disk or the
// SCSI unit serial number page (VPD 0x80), in that order.
class CSysfsDiskIdentification : public platform::IDiskIdentification {
public:
    explicit CSysfsDiskIdentification(std::string sysRoot = "/sys");

    std::unique_ptr<platform::IDevice> OpenDevice(
        const platform::DeviceOpenRequest& request) override;
    std::vector<platform::KernelDisk> ListFixedDisks() override;

private:
    bool ReadIdentify(const std::string& disk, platform::KernelDisk& out) const;
    std::string ReadSerial(const std::string& disk) const;

    std::string m_sysRoot;
};

// Kernel device names in their natural order: digit runs compare as numbers
// and letter runs by length first, so sdz comes before sdaa.
bool KernelNameLess(const std::string& left, const std::string& right);

}  // namespace gtkplatform
