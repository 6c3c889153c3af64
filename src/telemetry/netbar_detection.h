#pragma once
// Recognises internet-café (netbar) management, billing and game-distribution
// software by its registry keys and process names.

#include <cstdint>
#include <string>

#include "platform/process_list.h"
#include "platform/registry.h"

enum class NetbarCheckKind { Key, Process };

// One row of the detection table: a key under HKEY_LOCAL_MACHINE, passed to
// the registry exactly as written, or the exact, case-sensitive executable
// file name of a running process.
struct NetbarCheck {
    NetbarCheckKind kind;
    const wchar_t* name;
    std::int32_t code;
};

inline constexpr int kNetbarCheckCount = 29;
extern const NetbarCheck kNetbarChecks[kNetbarCheckCount];

// The key can be opened for querying values in the 32-bit view (closed again
// at once).
bool HklmKeyExists(platform::IRegistry& registry, const std::wstring& key);

// The code of the first row of the table that matches, or -1. Nothing is
// cached: every call looks again, with one snapshot of the processes for all
// the process rows of the call.
std::int32_t DetectNetbarSoftware(platform::IRegistry& registry, platform::IProcessList& processes);
