#pragma once
// The processors the program runs on: affinity, scheduling class and the
// processor's identification instruction.

#include <cstdint>

namespace platform {

// Scheduling classes, with their Windows values.
inline constexpr std::uint32_t kNormalPriorityClass = 0x20;
inline constexpr std::uint32_t kRealtimePriorityClass = 0x100;

struct CpuIdRegisters {
    std::uint32_t eax = 0;
    std::uint32_t ebx = 0;
    std::uint32_t ecx = 0;
    std::uint32_t edx = 0;
};

class IProcessorControl {
public:
    virtual ~IProcessorControl() = default;
    // Bit n stands for processor n. processMask: the processors the process
    // may run on (Linux: the calling thread); systemMask: the processors the
    // system has. False, leaving both untouched, when they cannot be read.
    virtual bool GetAffinityMasks(std::uintptr_t& processMask, std::uintptr_t& systemMask) = 0;
    // Restricts the process (Linux: the calling thread) to the processors of
    // mask. Setting the process mask last read puts back exactly the affinity
    // that was read.
    virtual bool SetAffinityMask(std::uintptr_t mask) = 0;
    // Gives up the rest of the time slice, so that a thread an affinity change
    // moved runs on its new processor before it goes on.
    virtual void YieldTimeSlice() = 0;
    // The CPUID instruction with leaf in EAX; false where the processor has no
    // such instruction or leaf.
    virtual bool ReadCpuId(std::uint32_t leaf, CpuIdRegisters& out) = 0;
    // Sets the scheduling class of the process.
    virtual bool SetPriorityClass(std::uint32_t priorityClass) = 0;
};

}  // namespace platform
