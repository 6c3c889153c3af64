#pragma once
// The machine's disks as the identity probes reach them: on Windows through
// device control requests on disk, SCSI-port and driver devices; on Linux
// through the kernel's description of its fixed disks.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Device open arguments, with their Windows values.
inline constexpr std::uint32_t kGenericRead = 0x80000000;
inline constexpr std::uint32_t kGenericWrite = 0x40000000;
inline constexpr std::uint32_t kFileShareRead = 0x1;
inline constexpr std::uint32_t kFileShareWrite = 0x2;
inline constexpr std::uint32_t kOpenExisting = 3;
inline constexpr std::uint32_t kFileFlagDeleteOnClose = 0x04000000;

struct DeviceOpenRequest {
    std::wstring path;  // "\\.\PhysicalDrive0" and the like
    std::uint32_t access = 0;
    std::uint32_t share = 0;
    std::uint32_t disposition = 0;
    std::uint32_t flags = 0;
};

// One open device; closed when destroyed.
class IDevice {
public:
    virtual ~IDevice() = default;
    // One device control request: input is sent, the answer lands in output.
    // announcedOutputSize is the output size the device is told (at most
    // output.size(); normally equal to it).
    virtual bool Control(std::uint32_t code, const std::vector<std::uint8_t>& input,
                         std::vector<std::uint8_t>& output, std::uint32_t announcedOutputSize) = 0;
};

// A fixed disk as the Linux kernel describes it.
struct KernelDisk {
    std::string name;  // "sda", "nvme0n1", ...
    // The ATA IDENTIFY DEVICE data, 256 words stored low byte first, when the
    // kernel keeps it for this disk.
    bool hasIdentify = false;
    std::array<std::uint8_t, 512> identify{};
    // The serial number as the kernel reports it, surrounding blanks removed;
    // empty when it reports none.
    std::string serial;
};

class IDiskIdentification {
public:
    virtual ~IDiskIdentification() = default;
    // Windows: opens a device path; nullptr when it cannot be opened. Linux
    // has no such devices: always nullptr.
    virtual std::unique_ptr<IDevice> OpenDevice(const DeviceOpenRequest& request) = 0;
    // Linux: the fixed disks in the kernel's naming order, at most 16.
    // Windows: empty (its disks are reached through OpenDevice).
    virtual std::vector<KernelDisk> ListFixedDisks() = 0;
};

}  // namespace platform
