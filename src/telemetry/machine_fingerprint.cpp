#include "telemetry/machine_fingerprint.h"

#include <cstdint>

#include "base/code_page.h"
#include "base/md5_digest.h"
#include "base/text_helpers.h"
#include "telemetry/disk_serial.h"
#include "telemetry/hardware_probe.h"
#include "telemetry/mac_address_text.h"

namespace {

constexpr std::size_t kHardwareTextCapacity = 127;

}  // namespace

HardwareParts ReadHardwareParts(const MachineAccess& machine, CCpuTextCache& cache) {
    HardwareParts parts;
    // One record serves both the CPU and the disk step and lasts only for this call.
    CHardwareProbe probe;
    parts.hasCpu = GetCpuIdText(probe, machine.processor, parts.cpu, cache);
    parts.hasDisk = GetDiskSerial(probe, machine.os, machine.disks, machine.processor, parts.disk);
    parts.hasMac = GetMacAddressText(machine, parts.mac);
    return parts;
}

std::wstring JoinHardwareText(const HardwareParts& parts) {
    std::wstring text;
    if (parts.hasCpu) {
        text += parts.cpu;
    }
    if (parts.hasDisk) {
        text += parts.disk;
    }
    if (parts.hasMac) {
        text += parts.mac;
    }
    // The cut takes characters from the end, so an overlong text loses part of the MAC address
    // first.
    if (text.size() > kHardwareTextCapacity) {
        text.resize(kHardwareTextCapacity);
    }
    return text;
}

std::wstring BuildHardwareText(const MachineAccess& machine, CCpuTextCache& cache) {
    return JoinHardwareText(ReadHardwareParts(machine, cache));
}

std::wstring MachineUidOfText(const std::wstring& hardwareText, const MachineAccess& machine) {
    std::string bytes;
    WideToAnsi(machine.codec, hardwareText.c_str(), bytes);
    std::uint8_t digest[16] = {};
    if (!machine.md5.Digest(bytes, digest)) {
        // A system that refuses MD5 (a FIPS mode) still has a machine: the
        // same digest comes from the program's own MD5.
        Md5Digest(bytes, digest);
    }
    return DigestToHex(digest);
}

std::wstring GetMachineUid(const std::wstring& machineUid, const MachineAccess& machine,
                           CCpuTextCache& cache) {
    // A known identifier is returned before anything is probed, so no device is opened for it.
    if (!machineUid.empty()) {
        return machineUid;
    }
    return MachineUidOfText(BuildHardwareText(machine, cache), machine);
}

MachineAccess MachineAccess::Of(platform::Platform& machine) {
    return MachineAccess{machine.processor, machine.disks, machine.adapters, machine.registry,
                         machine.os,        machine.md5,   machine.codec};
}

std::wstring GetMachineUid(const std::wstring& machineUid, platform::Platform& machine,
                           CCpuTextCache& cache) {
    return GetMachineUid(machineUid, MachineAccess::Of(machine), cache);
}
