#include "platform/win32/win32_processor_control.h"

#include <windows.h>

#include <cpuid.h>

namespace win32platform {

bool CWin32ProcessorControl::GetAffinityMasks(std::uintptr_t& processMask,
                                              std::uintptr_t& systemMask) {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) {
        return false;
    }
    // Written only after success, so a failure leaves the caller's masks alone.
    processMask = process;
    systemMask = system;
    return true;
}

// Bit n stands for processor n, so 0x5 allows processors 0 and 2. Windows refuses a mask with bits
// outside the system mask that GetAffinityMasks reports.
bool CWin32ProcessorControl::SetAffinityMask(std::uintptr_t mask) {
    return SetProcessAffinityMask(GetCurrentProcess(), mask) != FALSE;
}

void CWin32ProcessorControl::YieldTimeSlice() { Sleep(0); }

bool CWin32ProcessorControl::ReadCpuId(std::uint32_t leaf, platform::CpuIdRegisters& out) {
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (__get_cpuid(leaf, &eax, &ebx, &ecx, &edx) == 0) {
        return false;
    }
    out.eax = eax;
    out.ebx = ebx;
    out.ecx = ecx;
    out.edx = edx;
    return true;
}

bool CWin32ProcessorControl::SetPriorityClass(std::uint32_t priorityClass) {
    // Without the leading :: the name would find this method instead of the Windows function.
    return ::SetPriorityClass(GetCurrentProcess(), priorityClass) != FALSE;
}

}  // namespace win32platform
