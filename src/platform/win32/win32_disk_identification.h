#pragma once

#include "platform/disk_identification.h"

namespace win32platform {

// Devices opened with CreateFileW and asked with DeviceIoControl.
class CWin32DiskIdentification : public platform::IDiskIdentification {
public:
    std::unique_ptr<platform::IDevice> OpenDevice(
        const platform::DeviceOpenRequest& request) override;
    std::vector<platform::KernelDisk> ListFixedDisks() override { return {}; }
};

}  // namespace win32platform
