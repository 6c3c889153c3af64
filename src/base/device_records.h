#pragma once
// The records Windows' disk probes exchange with their drivers: the
// platform's published structures (packed to one byte) as codes, sizes and
// offsets. The probes write them byte by byte; the Windows backend checks
// every value here against its own headers.

#include <cstddef>
#include <cstdint>

namespace device_records {

inline constexpr std::uint32_t kSmartGetVersion = 0x00074080;
inline constexpr std::uint32_t kSmartRcvDriveData = 0x0007C088;
inline constexpr std::uint32_t kIoctlScsiMiniport = 0x0004D008;
inline constexpr std::uint32_t kIoctlScsiMiniportIdentify = 0x001B0501;
inline constexpr std::uint32_t kIoctlStorageQueryProperty = 0x002D1400;
inline constexpr std::uint32_t kIoctlStorageGetMediaSerialNumber = 0x002D0C10;
inline constexpr std::uint32_t kIdeVxdGetIdentify = 1;

// GETVERSIONINPARAMS
inline constexpr std::size_t kGetVersionSize = 24;
inline constexpr std::size_t kGetVersionDeviceMap = 3;  // bIDEDeviceMap

// SENDCMDINPARAMS without its one-byte data buffer, and its fields.
inline constexpr std::size_t kSendCmdInSize = 32;
inline constexpr std::size_t kSendCmdBufferSize = 0;  // cBufferSize
inline constexpr std::size_t kSendCmdRegisters = 4;   // IDEREGS
inline constexpr std::size_t kRegSectorCount = kSendCmdRegisters + 1;
inline constexpr std::size_t kRegDriveHead = kSendCmdRegisters + 5;
inline constexpr std::size_t kRegCommand = kSendCmdRegisters + 6;
inline constexpr std::size_t kSendCmdDriveNumber = 12;

// SENDCMDOUTPARAMS: cBufferSize and DRIVERSTATUS, then the data.
inline constexpr std::size_t kSendCmdOutHeaderSize = 16;

// SRB_IO_CONTROL
inline constexpr std::size_t kSrbSize = 28;
inline constexpr std::size_t kSrbHeaderLength = 0;
inline constexpr std::size_t kSrbSignature = 4;
inline constexpr std::size_t kSrbTimeout = 12;
inline constexpr std::size_t kSrbControlCode = 16;
inline constexpr std::size_t kSrbReturnCode = 20;
inline constexpr std::size_t kSrbLength = 24;

// ATA IDENTIFY DEVICE data.
inline constexpr std::size_t kIdentifySize = 512;
inline constexpr std::size_t kIdentifyModelNumber = 54;

// STORAGE_DEVICE_DESCRIPTOR.SerialNumberOffset, MEDIA_SERIAL_NUMBER_DATA.
// SerialNumberData, and the size of both answers.
inline constexpr std::size_t kDescriptorSerialOffset = 24;
inline constexpr std::size_t kMediaSerialData = 16;
inline constexpr std::size_t kStorageAnswerSize = 8192;

// The answer of the IDE21201.VXD driver: controller flags, drive flags, then
// the IDENTIFY data of drives 0 to 7.
inline constexpr std::size_t kVxdRecordSize = 4108;
inline constexpr std::size_t kVxdDrives = 4;
inline constexpr std::size_t kVxdIdentify = 12;

}  // namespace device_records
