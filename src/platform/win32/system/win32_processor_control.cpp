#include "platform/win32/system/win32_processor_control.h"

#include <windows.h>

#include "platform/x86_cpuid.h"

namespace win32platform {

bool CWin32ProcessorControl::GetAffinityMasks(std::uintptr_t& processMask,
                                              std::uintptr_t& systemMask) {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) {
        return false;
    }
    processMask = process;
    systemMask = system;
    return true;
}

bool CWin32ProcessorControl::SetAffinityMask(std::uintptr_t mask) {
    return SetProcessAffinityMask(GetCurrentProcess(), mask) != FALSE;
}

void CWin32ProcessorControl::YieldTimeSlice() {
    Sleep(0);
}

bool CWin32ProcessorControl::ReadCpuId(std::uint32_t leaf, platform::CpuIdRegisters& out) {
    return platform::ExecuteCpuId(leaf, out);
}

bool CWin32ProcessorControl::SetPriorityClass(std::uint32_t priorityClass) {
    return ::SetPriorityClass(GetCurrentProcess(), priorityClass) != FALSE;
}

}  // namespace win32platform
