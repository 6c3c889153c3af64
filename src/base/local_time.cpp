/*
 * Expands a small set of strftime codes by hand, from a time passed in or read from the clock. An
 * empty result stands for a failed clock read or a text that is too long, but an empty pattern
 * gives one too.
 */
#include "base/local_time.h"

#include <cwchar>

namespace {

constexpr std::size_t kBufferCapacity = 128;

void AppendNumber(std::wstring& out, int value, int width) {
    wchar_t digits[16];
    // Pads with zeros up to width but does not cut longer numbers: 7 at width 2 gives 07.
    std::swprintf(digits, 16, L"%0*d", width, value);
    out += digits;
}

}  // namespace

std::wstring FormatTime(const platform::LocalTime& time, const std::wstring& pattern) {
    std::wstring out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A lone % at the end is copied as it is, which also keeps the ++i below inside the
        // pattern.
        if (pattern[i] != L'%' || i + 1 == pattern.size()) {
            out.push_back(pattern[i]);
            continue;
        }
        switch (pattern[++i]) {
            case L'Y':
                AppendNumber(out, time.year, 4);
                break;
            case L'm':
                AppendNumber(out, time.month, 2);
                break;
            case L'd':
                AppendNumber(out, time.day, 2);
                break;
            case L'H':
                AppendNumber(out, time.hour, 2);
                break;
            case L'M':
                AppendNumber(out, time.minute, 2);
                break;
            case L'S':
                AppendNumber(out, time.second, 2);
                break;
            case L'%':
                out.push_back(L'%');
                break;
            default:
                // Unknown codes pass through whole: %q stays %q.
                out.push_back(L'%');
                out.push_back(pattern[i]);
                break;
        }
    }
    // strftime gives nothing at all when the text does not fit its buffer.
    if (out.size() >= kBufferCapacity) {
        // The terminating NUL would take one place, so 127 characters fit and 128 do not.
        return std::wstring();
    }
    return out;
}

std::wstring FormatLocalTime(platform::IClock& clock, const std::wstring& pattern) {
    platform::LocalTime now;
    if (!clock.NowLocal(now)) {
        return std::wstring();
    }
    return FormatTime(now, pattern);
}
