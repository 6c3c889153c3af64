#pragma once
// The scratch record of one hardware-text computation: the affinity masks
// read before the processor is pinned and the disk serials found so far.
// (The current process it acts on is the processor-control interface's.)

#include <cstdint>
#include <string>

inline constexpr int kMaxDiskSerials = 32;
// A serial slot holds 63 characters; longer decoded texts are cut there.
inline constexpr std::size_t kDiskSerialCapacity = 63;

struct CHardwareProbe {
    std::uintptr_t processMask = 0;
    std::uintptr_t systemMask = 0;
    std::uint32_t nextProcessorBit = 0;
    std::int32_t serialCount = 0;
    std::wstring serials[kMaxDiskSerials];
};

// Puts text (cut to the slot size) into the next serial slot; false, adding
// nothing, once all 32 slots are used.
bool AddDiskSerial(CHardwareProbe& probe, const std::wstring& text);
