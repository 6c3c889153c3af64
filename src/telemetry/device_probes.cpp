/*
 * Asks the disks for their serial numbers in four ways and appends the decoded texts to the shared
 * probe record. Each probe builds its request as raw bytes, sends it to an opened device through a
 * control call and decodes the serial from the answer. The first three walk numbered device names
 * and pass over those that do not open or answer, while the last asks a single driver about eight
 * drives at once. Serials are kept in the order found, so the order of the loops decides which one
 * ends up first.
 */
#include "telemetry/device_probes.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "telemetry/serial_text.h"

using namespace device_records;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kDevicesPerProbe = 16;

// Stores the low byte first, so 512 becomes 00 02 00 00. The four bytes from offset must already
// exist, as nothing here grows the vector.
void PutU32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    }
}

std::uint32_t GetU32(const Bytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    // Goes from the highest byte down, so that each shift makes room for the next lower one and
    // the first byte ends up lowest.
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
    }
    return value;
}

platform::DeviceOpenRequest OpenRequest(const std::wstring& path, std::uint32_t access) {
    platform::DeviceOpenRequest request;
    request.path = path;
    request.access = access;
    // Sharing both ways lets the open succeed while the system or other programs hold the disk
    // open.
    request.share = platform::kFileShareRead | platform::kFileShareWrite;
    request.disposition = platform::kOpenExisting;
    return request;
}

std::wstring PhysicalDrivePath(int drive) {
    return L"\\\\.\\PhysicalDrive" + std::to_wstring(drive);
}

constexpr std::uint32_t kReadWrite = platform::kGenericRead | platform::kGenericWrite;

// The size of output is the room offered to the device, so callers must size it before the call;
// an empty vector offers none.
bool Control(platform::IDevice& device, std::uint32_t code, const Bytes& input, Bytes& output) {
    return device.Control(code, input, output, static_cast<std::uint32_t>(output.size()));
}

// The zero-terminated text that starts at offset, kept within the answer: a
// device that names an offset outside its answer has no text there.
std::string_view TextAt(const Bytes& answer, std::size_t offset) {
    if (offset >= answer.size()) {
        return std::string_view();
    }
    // The view runs to the end of the answer and not to the zero, so the decoder that receives it
    // has to find the terminator.
    return std::string_view(reinterpret_cast<const char*>(answer.data()) + offset,
                            answer.size() - offset);
}

// A storage-query text counts only when it starts with a letter or digit.
bool AddCheckedSerial(CHardwareProbe& probe, const std::wstring& text) {
    // The check comes first so that a rejected text does not use up a serial slot.
    return StartsWithLetterOrDigit(text) && AddDiskSerial(probe, text);
}

}  // namespace

bool ReadSerialsBySmart(CHardwareProbe& probe, platform::IDiskIdentification& disks) {
    bool found = false;
    for (int drive = 0; drive < kDevicesPerProbe; ++drive) {
        const auto device = disks.OpenDevice(OpenRequest(PhysicalDrivePath(drive), kReadWrite));
        if (!device) {
            continue;
        }
        Bytes version(kGetVersionSize, 0);
        // An answer with an empty device map names no IDE device, so the drive is skipped without
        // sending it a command.
        if (!Control(*device, kSmartGetVersion, Bytes(), version) ||
            version[kGetVersionDeviceMap] == 0) {
            continue;
        }
        const unsigned deviceMap = version[kGetVersionDeviceMap];
        // Bits 4 to 7 of the map mark ATAPI devices, which answer only the
        // IDENTIFY PACKET DEVICE command.
        const bool atapi = ((deviceMap >> (drive + 4)) & 1U) != 0;

        Bytes command(kSendCmdInSize, 0);
        PutU32(command, kSendCmdBufferSize, kIdentifySize);
        command[kRegSectorCount] = 1;
        // Even drives are addressed as the master of their channel (0xA0), odd ones as the slave
        // (0xB0).
        command[kRegDriveHead] = drive % 2 == 0 ? 0xA0 : 0xB0;
        command[kRegCommand] = atapi ? 0xA1 : 0xEC;
        command[kSendCmdDriveNumber] = static_cast<std::uint8_t>(drive);

        // Room for 16 header bytes and 512 bytes of IDENTIFY data, 528 in all; the decoder is
        // pointed past the header.
        Bytes answer(kSendCmdOutHeaderSize + kIdentifySize, 0);
        if (Control(*device, kSmartRcvDriveData, command, answer) &&
            AddDiskSerial(probe, IdentifySerialText(answer.data() + kSendCmdOutHeaderSize))) {
            found = true;
        }
    }
    return found;
}

bool ReadSerialsByScsiMiniport(CHardwareProbe& probe, platform::IDiskIdentification& disks) {
    constexpr std::size_t kInputSize = kSrbSize + kSendCmdInSize;
    // 28 + 16 + 1 + 512 = 557 bytes, with the IDENTIFY data starting at byte 44. The request needs
    // only the first 28 + 32 = 60 of them.
    constexpr std::size_t kBufferSize = kSrbSize + kSendCmdOutHeaderSize + 1 + kIdentifySize;
    constexpr std::size_t kIdentify = kSrbSize + kSendCmdOutHeaderSize;
    bool found = false;
    for (int port = 0; port < kDevicesPerProbe; ++port) {
        const auto device = disks.OpenDevice(
            OpenRequest(L"\\\\.\\Scsi" + std::to_wstring(port) + L":", kReadWrite));
        if (!device) {
            continue;
        }
        for (int drive = 0; drive < 2; ++drive) {
            // A fresh buffer for each drive, because the answer overwrites the request and must
            // not leak into the next drive's.
            Bytes buffer(kBufferSize, 0);
            PutU32(buffer, kSrbHeaderLength, kSrbSize);
            // Exactly eight characters without a terminator: the signature fills bytes 4 to 11 and
            // the timeout follows at 12.
            std::memcpy(buffer.data() + kSrbSignature, "SCSIDISK", 8);
            PutU32(buffer, kSrbTimeout, 10000);
            PutU32(buffer, kSrbControlCode, kIoctlScsiMiniportIdentify);
            PutU32(buffer, kSrbReturnCode, 0);
            // Counts only what follows the SRB header: 16 + 1 + 512 = 529.
            PutU32(buffer, kSrbLength, kSendCmdOutHeaderSize + 1 + kIdentifySize);
            // The command block sits behind the SRB header, so its offsets shift by 28: the
            // command goes to byte 38 and the drive number to byte 40.
            buffer[kSrbSize + kRegCommand] = 0xEC;
            buffer[kSrbSize + kSendCmdDriveNumber] = static_cast<std::uint8_t>(drive);

            // The request is copied out first because buffer also receives the answer.
            const Bytes input(buffer.begin(), buffer.begin() + kInputSize);
            if (Control(*device, kIoctlScsiMiniport, input, buffer) &&
                buffer[kIdentify + kIdentifyModelNumber] != 0 &&
                AddDiskSerial(probe, IdentifySerialText(buffer.data() + kIdentify))) {
                found = true;
            }
        }
    }
    return found;
}

bool ReadSerialsByStorageQuery(CHardwareProbe& probe, platform::IDiskIdentification& disks) {
    bool found = false;
    for (int drive = 0; drive < kDevicesPerProbe; ++drive) {
        // No access rights: this is the probe that still answers where read
        // and write access to the disk are refused.
        const auto device = disks.OpenDevice(OpenRequest(PhysicalDrivePath(drive), 0));
        if (!device) {
            continue;
        }
        bool added = false;
        // StorageDeviceProperty, PropertyStandardQuery: all zero.
        const Bytes query(12, 0);
        Bytes descriptor(kStorageAnswerSize, 0);
        if (Control(*device, kIoctlStorageQueryProperty, query, descriptor)) {
            // The offset comes from the device, so it is used only through TextAt, which checks it
            // against the answer's size.
            const std::uint32_t offset = GetU32(descriptor, kDescriptorSerialOffset);
            added = AddCheckedSerial(probe, HexSerialToText(TextAt(descriptor, offset)));
        }
        // Reached when the query failed as well as when its text was rejected, so an unusable
        // descriptor serial still leaves the media serial to try.
        if (!added) {
            Bytes media(kStorageAnswerSize, 0);
            if (Control(*device, kIoctlStorageGetMediaSerialNumber, Bytes(), media)) {
                added = AddCheckedSerial(probe, MediaSerialToText(TextAt(media, kMediaSerialData)));
            }
        }
        found = found || added;
    }
    return found;
}

bool ReadSerialsByIdeVxd(CHardwareProbe& probe, platform::IDiskIdentification& disks,
                         platform::IProcessorControl& processor) {
    processor.SetPriorityClass(platform::kRealtimePriorityClass);
    bool opened = false;
    platform::DeviceOpenRequest request;
    // The form of the call that loads a dynamic driver.
    request.path = L"\\\\.\\IDE21201.VXD";
    request.flags = platform::kFileFlagDeleteOnClose;
    auto device = disks.OpenDevice(request);
    if (device) {
        opened = true;
        Bytes record(kVxdRecordSize, 0);
        // The driver fills the whole record whatever size it is told.
        device->Control(kIdeVxdGetIdentify, Bytes(), record, 4);
        // Closing the handle unloads the driver, as the delete-on-close flag asks; the record is a
        // local copy and stays readable.
        device.reset();
        for (std::size_t drive = 0; drive < 8; ++drive) {
            // Two drives share one controller flag. Drive 5 checks controller byte 2 and drive
            // byte 4 + 5 = 9, and its data starts at 12 + 512 * 5 = 2572.
            if (record[drive / 2] != 0 && record[kVxdDrives + drive] != 0) {
                AddDiskSerial(probe,
                              IdentifySerialText(record.data() + kVxdIdentify + 512 * drive));
            }
        }
    }
    processor.SetPriorityClass(platform::kNormalPriorityClass);
    // Tells whether the driver opened, not whether a serial was added, so the caller stops
    // retrying even when no drive was present.
    return opened;
}
