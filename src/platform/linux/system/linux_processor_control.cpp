#include "platform/linux/system/linux_processor_control.h"

#include <sys/resource.h>
#include <unistd.h>

#include <set>
#include <vector>

#include "platform/linux/system/sysfs_files.h"
#include "platform/x86_cpuid.h"

namespace gtkplatform {

namespace {

constexpr int kMaskBits = static_cast<int>(sizeof(std::uintptr_t) * 8);

std::uintptr_t LowMask(const std::set<int>& cpus) {
    std::uintptr_t mask = 0;
    for (const int cpu : cpus) {
        if (cpu < kMaskBits) {
            mask |= std::uintptr_t{1} << cpu;
        }
    }
    return mask;
}

}  // namespace

CLinuxProcessorControl::CLinuxProcessorControl(std::string sysRoot)
    : m_sysRoot(std::move(sysRoot)) {}

bool CLinuxProcessorControl::GetAffinityMasks(std::uintptr_t& processMask,
                                              std::uintptr_t& systemMask) {
    cpu_set_t threadSet;
    CPU_ZERO(&threadSet);
    if (sched_getaffinity(0, sizeof threadSet, &threadSet) != 0) {
        return false;
    }
    std::set<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &threadSet)) {
            allowed.insert(cpu);
        }
    }
    std::string text;
    std::vector<int> onlineList;
    std::set<int> online;
    if (ReadSmallFile(m_sysRoot + "/devices/system/cpu/online", text) &&
        ParseCpuList(text, onlineList)) {
        online.insert(onlineList.begin(), onlineList.end());
    } else {
        const long count = sysconf(_SC_NPROCESSORS_ONLN);
        for (long cpu = 0; cpu < count; ++cpu) {
            online.insert(static_cast<int>(cpu));
        }
    }

    processMask = LowMask(allowed);
    systemMask = LowMask(online);
    // Sets that differ only beyond the bits of a mask must still read as a
    // restricted thread.
    if (allowed != online && processMask == systemMask) {
        processMask = 0;
    }
    m_haveReadSet = true;
    m_readMask = processMask;
    m_readSet = threadSet;
    return true;
}

bool CLinuxProcessorControl::SetAffinityMask(std::uintptr_t mask) {
    cpu_set_t set;
    if (m_haveReadSet && mask == m_readMask) {
        set = m_readSet;
    } else {
        CPU_ZERO(&set);
        for (int cpu = 0; cpu < kMaskBits; ++cpu) {
            if ((mask >> cpu) & 1U) {
                CPU_SET(cpu, &set);
            }
        }
    }
    if (CPU_COUNT(&set) == 0) {
        return false;
    }
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

void CLinuxProcessorControl::YieldTimeSlice() {
    sched_yield();
}

bool CLinuxProcessorControl::ReadCpuId(std::uint32_t leaf, platform::CpuIdRegisters& out) {
    return platform::ExecuteCpuId(leaf, out);
}

// The nearest nice values: the highest for realtime (granted only with the
// right privilege), 0 for normal.
bool CLinuxProcessorControl::SetPriorityClass(std::uint32_t priorityClass) {
    int nice = 0;
    if (priorityClass == platform::kRealtimePriorityClass) {
        nice = -20;
    } else if (priorityClass != platform::kNormalPriorityClass) {
        return false;
    }
    return setpriority(PRIO_PROCESS, 0, nice) == 0;
}

}  // namespace gtkplatform
