#include "platform/win32/system/win32_disk_identification.h"

#include <windows.h>

#include <ntddscsi.h>
#include <winioctl.h>

#include <cstddef>

#include "base/device_records.h"
#include "platform/win32/files/win32_handles.h"

namespace win32platform {

namespace {

using namespace device_records;

// The probes write the platform's records byte by byte; they must agree with
// the platform's own declarations.
static_assert(SMART_GET_VERSION == kSmartGetVersion);
static_assert(SMART_RCV_DRIVE_DATA == kSmartRcvDriveData);
static_assert(IOCTL_SCSI_MINIPORT == kIoctlScsiMiniport);
static_assert(IOCTL_STORAGE_QUERY_PROPERTY == kIoctlStorageQueryProperty);
static_assert(IOCTL_STORAGE_GET_MEDIA_SERIAL_NUMBER == kIoctlStorageGetMediaSerialNumber);
static_assert(sizeof(GETVERSIONINPARAMS) == kGetVersionSize);
static_assert(offsetof(GETVERSIONINPARAMS, bIDEDeviceMap) == kGetVersionDeviceMap);
static_assert(sizeof(SENDCMDINPARAMS) - 1 == kSendCmdInSize);
static_assert(offsetof(SENDCMDINPARAMS, cBufferSize) == kSendCmdBufferSize);
static_assert(offsetof(SENDCMDINPARAMS, irDriveRegs) == kSendCmdRegisters);
static_assert(offsetof(SENDCMDINPARAMS, irDriveRegs) + offsetof(IDEREGS, bSectorCountReg) ==
              kRegSectorCount);
static_assert(offsetof(SENDCMDINPARAMS, irDriveRegs) + offsetof(IDEREGS, bDriveHeadReg) ==
              kRegDriveHead);
static_assert(offsetof(SENDCMDINPARAMS, irDriveRegs) + offsetof(IDEREGS, bCommandReg) ==
              kRegCommand);
static_assert(offsetof(SENDCMDINPARAMS, bDriveNumber) == kSendCmdDriveNumber);
static_assert(offsetof(SENDCMDOUTPARAMS, bBuffer) == kSendCmdOutHeaderSize);
static_assert(sizeof(SRB_IO_CONTROL) == kSrbSize);
static_assert(offsetof(SRB_IO_CONTROL, HeaderLength) == kSrbHeaderLength);
static_assert(offsetof(SRB_IO_CONTROL, Signature) == kSrbSignature);
static_assert(offsetof(SRB_IO_CONTROL, Timeout) == kSrbTimeout);
static_assert(offsetof(SRB_IO_CONTROL, ControlCode) == kSrbControlCode);
static_assert(offsetof(SRB_IO_CONTROL, ReturnCode) == kSrbReturnCode);
static_assert(offsetof(SRB_IO_CONTROL, Length) == kSrbLength);
static_assert(sizeof(STORAGE_PROPERTY_QUERY) == 12);
static_assert(offsetof(STORAGE_DEVICE_DESCRIPTOR, SerialNumberOffset) == kDescriptorSerialOffset);

class CWin32Device : public platform::IDevice {
public:
    explicit CWin32Device(HANDLE handle) : m_handle(handle) {}

    bool Control(std::uint32_t code, const std::vector<std::uint8_t>& input,
                 std::vector<std::uint8_t>& output, std::uint32_t announcedOutputSize) override {
        const DWORD outputSize = announcedOutputSize < output.size()
                                     ? announcedOutputSize
                                     : static_cast<DWORD>(output.size());
        DWORD returned = 0;
        void* in = input.empty() ? nullptr : const_cast<std::uint8_t*>(input.data());
        return DeviceIoControl(m_handle.Get(), code, in, static_cast<DWORD>(input.size()),
                               output.empty() ? nullptr : output.data(), outputSize, &returned,
                               nullptr) != FALSE;
    }

private:
    CKernelHandle m_handle;
};

}  // namespace

std::unique_ptr<platform::IDevice> CWin32DiskIdentification::OpenDevice(
    const platform::DeviceOpenRequest& request) {
    const HANDLE handle = CreateFileW(request.path.c_str(), request.access, request.share, nullptr,
                                      request.disposition, request.flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    return std::make_unique<CWin32Device>(handle);
}

}  // namespace win32platform
