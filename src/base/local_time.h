#pragma once
// The current local time as text.

#include <string>

#include "platform/clock.h"

// Formats the time with a pattern of %Y, %m, %d, %H, %M, %S and %% (zero
// padded, as strftime does) in a buffer of 128 characters.
std::wstring FormatTime(const platform::LocalTime& time, const std::wstring& pattern);

// The current local time formatted; empty when it cannot be converted.
std::wstring FormatLocalTime(platform::IClock& clock, const std::wstring& pattern);
