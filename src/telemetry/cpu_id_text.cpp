/*
 * Builds the CPU text by pinning the process to the lowest processor bit, reading CPUID leaf 1 and
 * restoring the full mask. A successful text goes into the cache, and later calls with that cache
 * return it without touching the probe or the affinity.
 */
#include "telemetry/cpu_id_text.h"

namespace {

void AppendHex8(std::wstring& out, std::uint32_t value) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    // Goes from the top four bits down and keeps leading zeros, so 0x6A9 becomes 000006A9 and each
    // register takes eight characters.
    for (int shift = 28; shift >= 0; shift -= 4) {
        out.push_back(kDigits[(value >> shift) & 0xF]);
    }
}

}  // namespace

CCpuTextCache& ProcessCpuTextCache() {
    static CCpuTextCache cache;
    return cache;
}

std::wstring FormatCpuIdText(const platform::CpuIdRegisters& registers) {
    std::wstring text;
    AppendHex8(text, registers.eax);
    text.push_back(L'-');
    AppendHex8(text, registers.ebx);
    text.push_back(L'-');
    AppendHex8(text, registers.ecx);
    text.push_back(L'-');
    AppendHex8(text, registers.edx);
    return text;
}

bool GetCpuIdText(CHardwareProbe& probe, platform::IProcessorControl& processor, std::wstring& out,
                  CCpuTextCache& cache) {
    if (cache.cpuTextCached) {
        out = cache.cpuTextCache;
        return true;
    }
    // A failed read leaves both masks 0; the read below then fails as well.
    processor.GetAffinityMasks(probe.processMask, probe.systemMask);
    if (probe.processMask != probe.systemMask) {
        return false;
    }

    probe.nextProcessorBit = 1;
    bool readOk = false;
    // With a process mask of 0, bit 1 is greater than the mask, so no CPUID read is tried.
    if (probe.nextProcessorBit == 0 || probe.nextProcessorBit > probe.processMask) {
        processor.SetAffinityMask(probe.processMask);
    } else {
        if ((probe.nextProcessorBit & probe.processMask) != 0 &&
            processor.SetAffinityMask(probe.nextProcessorBit)) {
            // Gives the scheduler a chance to move the thread to the pinned processor before CPUID
            // runs.
            processor.YieldTimeSlice();
        }
        platform::CpuIdRegisters registers;
        readOk = processor.ReadCpuId(1, registers);
        if (readOk) {
            out = FormatCpuIdText(registers);
        } else {
            // A processor without CPUID: the pinning is undone all the same.
            processor.SetAffinityMask(probe.processMask);
        }
        probe.nextProcessorBit <<= 1;
    }

    // The failure paths above have already restored the mask. They cache nothing, so the next call
    // tries the read again.
    if (readOk) {
        processor.SetAffinityMask(probe.processMask);
        cache.cpuTextCached = true;
        cache.cpuTextCache = out;
    }
    return true;
}
