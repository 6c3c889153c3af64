#pragma once
// The CPU part of the hardware text: CPUID leaf 1 of the first processor.

#include <string>

#include "platform/processor_control.h"
#include "telemetry/hardware_probe.h"

// The text of the first successful read, kept for the rest of the process.
struct CCpuTextCache {
    bool cpuTextCached = false;
    std::wstring cpuTextCache;
};

// The process-wide cache. Only the main thread computes the identifier, so it
// takes no lock.
CCpuTextCache& ProcessCpuTextCache();

// EAX, EBX, ECX and EDX of CPUID leaf 1 as "%08X-%08X-%08X-%08X" (35
// characters), read while the process is pinned to processor 0, because EBX
// holds the APIC id of the processor that runs the instruction. False when the
// process may not run on every processor: the CPU part is then left out. True
// otherwise, with out empty when the read failed.
bool GetCpuIdText(CHardwareProbe& probe, platform::IProcessorControl& processor, std::wstring& out,
                  CCpuTextCache& cache = ProcessCpuTextCache());

// The registers in the CPU text form.
std::wstring FormatCpuIdText(const platform::CpuIdRegisters& registers);
