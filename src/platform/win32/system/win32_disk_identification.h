#pragma once
// Disk identification on Windows: devices opened with CreateFileW and asked
// with DeviceIoControl, as the probes need. There is no list of the
// kernel's disks here: that part is Linux's, so it is always empty.

#include "platform/disk_identification.h"

namespace win32platform {

class CWin32DiskIdentification : public platform::IDiskIdentification {
public:
    std::unique_ptr<platform::IDevice> OpenDevice(
        const platform::DeviceOpenRequest& request) override;
    std::vector<platform::KernelDisk> ListFixedDisks() override { return {}; }
};

}  // namespace win32platform
