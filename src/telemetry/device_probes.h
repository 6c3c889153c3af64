#pragma once
// The four disk probes of Windows: device control requests on the physical
// drives, the SCSI ports and the Windows 9x IDE driver. The records they
// exchange are the platform's published structures (packed to one byte),
// written here byte by byte; the Windows backend checks these offsets and
// codes against its own headers.

#include <cstddef>
#include <cstdint>

#include "platform/disk_identification.h"
#include "platform/processor_control.h"
#include "telemetry/hardware_probe.h"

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

// Each probe appends what it finds to probe.serials (up to 32) and is true
// when it added at least one serial; the IDE driver probe is true when its
// driver could be opened. Each device is closed before the next is opened.

// IDENTIFY (or IDENTIFY PACKET) through SMART on "\\.\PhysicalDrive0" to 15.
bool ReadSerialsBySmart(CHardwareProbe& probe, platform::IDiskIdentification& disks);
// IDENTIFY through the miniport of "\\.\Scsi0:" to 15, drives 0 and 1;
// drives whose model number is empty are passed over.
bool ReadSerialsByScsiMiniport(CHardwareProbe& probe, platform::IDiskIdentification& disks);
// The storage descriptor's serial, else the media serial, of
// "\\.\PhysicalDrive0" to 15, opened without read or write rights.
bool ReadSerialsByStorageQuery(CHardwareProbe& probe, platform::IDiskIdentification& disks);
// The Windows 9x driver "\\.\IDE21201.VXD", at realtime priority.
bool ReadSerialsByIdeVxd(CHardwareProbe& probe, platform::IDiskIdentification& disks,
                         platform::IProcessorControl& processor);
