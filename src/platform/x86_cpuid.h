#pragma once
// The CPUID instruction, for the backends (GCC and MinGW on x86).

#include "platform/processor_control.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace platform {

// False where the processor has no CPUID or not this leaf.
inline bool ExecuteCpuId(std::uint32_t leaf, CpuIdRegisters& out) {
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (__get_cpuid(leaf, &eax, &ebx, &ecx, &edx) == 0) {
        return false;
    }
    out = CpuIdRegisters{eax, ebx, ecx, edx};
    return true;
#else
    (void)leaf;
    (void)out;
    return false;
#endif
}

}  // namespace platform
