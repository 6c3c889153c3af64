#pragma once
// The machine identifier: the MD5 of the hardware text (CPU signature, disk
// serial, MAC address), as 32 lower-case hex digits. It stays the same across
// runs and reinstallations on one computer.

#include <string>

#include "platform/platform.h"
#include "telemetry/cpu_id_text.h"
#include "telemetry/machine_access.h"

// The three parts of the hardware text; each is there only when its probe
// succeeded (the disk serial may then still be empty).
struct HardwareParts {
    bool hasCpu = false;
    std::wstring cpu;
    bool hasDisk = false;
    std::wstring disk;
    bool hasMac = false;
    std::wstring mac;
};

// Runs the three probes once, in the order CPU, disk, MAC.
HardwareParts ReadHardwareParts(const MachineAccess& machine,
                                CCpuTextCache& cache = ProcessCpuTextCache());

// The parts present, joined without separators (at most 127 characters).
std::wstring JoinHardwareText(const HardwareParts& parts);

// The hardware text of this machine.
std::wstring BuildHardwareText(const MachineAccess& machine,
                               CCpuTextCache& cache = ProcessCpuTextCache());

// DigestToHex of the MD5 of the text's ANSI bytes: from the system's digest
// service, or from the program's own MD5 when that service refuses, so the
// identifier is never empty.
std::wstring MachineUidOfText(const std::wstring& hardwareText, const MachineAccess& machine);

// machineUid when it is not empty (the identifier kept by its holder), else a
// newly computed identifier, which the caller keeps; never empty.
std::wstring GetMachineUid(const std::wstring& machineUid, const MachineAccess& machine,
                           CCpuTextCache& cache = ProcessCpuTextCache());
std::wstring GetMachineUid(const std::wstring& machineUid, platform::Platform& machine,
                           CCpuTextCache& cache = ProcessCpuTextCache());
