#pragma once
// Implements platform::IProcessorControl on Linux, all five operations. The
// system's processors are the online ones listed under sysRoot. CPUID is
// complete.
//
// Cannot: set the affinity of the whole process: it applies to the calling
// thread, since Linux schedules threads. There is no realtime class: it
// becomes nice -20, granted only with the privilege for it, and classes other
// than normal and realtime are refused.

#include <sched.h>

#include <string>

#include "platform/processor_control.h"

namespace gtkplatform {

// The system's processors are the online ones listed under sysRoot.
class CLinuxProcessorControl : public platform::IProcessorControl {
public:
    explicit CLinuxProcessorControl(std::string sysRoot = "/sys");

    bool GetAffinityMasks(std::uintptr_t& processMask, std::uintptr_t& systemMask) override;
    bool SetAffinityMask(std::uintptr_t mask) override;
    void YieldTimeSlice() override;
    bool ReadCpuId(std::uint32_t leaf, platform::CpuIdRegisters& out) override;
    bool SetPriorityClass(std::uint32_t priorityClass) override;

private:
    std::string m_sysRoot;
    // The thread's whole processor set as last read, which a mask of 64 bits
    // may not hold, so that setting the mask read puts back exactly that set.
    bool m_haveReadSet = false;
    std::uintptr_t m_readMask = 0;
    cpu_set_t m_readSet{};
};

}  // namespace gtkplatform
