#pragma once
// Implements platform::IDiskIdentification on Windows: devices opened with
// CreateFileW and asked with DeviceIoControl, as the probes need.
//
// Cannot: list the kernel's disks: that part is Linux's, so the list is always
// empty here.

#include "platform/disk_identification.h"

namespace win32platform {

class CWin32DiskIdentification : public platform::IDiskIdentification {
public:
    std::unique_ptr<platform::IDevice> OpenDevice(
        const platform::DeviceOpenRequest& request) override;
    std::vector<platform::KernelDisk> ListFixedDisks() override { return {}; }
};

}  // namespace win32platform
