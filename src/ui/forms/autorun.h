#pragma once
// Starting the launcher when the player logs on: one per-user entry named
// after the game, which runs the program with "/autorun".

#include "platform/platform.h"

// Whether the entry exists, whatever it holds.
bool IsAutorunEnabled(platform::Platform& platform);
// Writes or deletes the entry; whether the change succeeded.
bool SetAutorun(platform::Platform& platform, bool enable);

inline constexpr wchar_t kAutorunEntryName[] = L"Tarvolen";
inline constexpr wchar_t kAutorunSwitch[] = L"/autorun";
