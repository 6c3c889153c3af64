#pragma once
// Implements platform::IProcessorControl on Windows, complete: the current
// process's affinity and priority class, a zero sleep to yield, and CPUID.

#include "platform/processor_control.h"

namespace win32platform {

class CWin32ProcessorControl : public platform::IProcessorControl {
public:
    bool GetAffinityMasks(std::uintptr_t& processMask, std::uintptr_t& systemMask) override;
    bool SetAffinityMask(std::uintptr_t mask) override;
    void YieldTimeSlice() override;
    bool ReadCpuId(std::uint32_t leaf, platform::CpuIdRegisters& out) override;
    bool SetPriorityClass(std::uint32_t priorityClass) override;
};

}  // namespace win32platform
