#pragma once

#include "platform/processor_control.h"

namespace win32platform {

// The current process's affinity and priority class, and CPUID.
class CWin32ProcessorControl : public platform::IProcessorControl {
public:
    bool GetAffinityMasks(std::uintptr_t& processMask, std::uintptr_t& systemMask) override;
    bool SetAffinityMask(std::uintptr_t mask) override;
    void YieldTimeSlice() override;
    bool ReadCpuId(std::uint32_t leaf, platform::CpuIdRegisters& out) override;
    bool SetPriorityClass(std::uint32_t priorityClass) override;
};

}  // namespace win32platform
