// Server-suggested download names made safe.

#include "base/safe_file_name.h"

namespace {

constexpr std::size_t kMaxLength = 200;
constexpr wchar_t kFallback[] = L"download";

bool IsControl(wchar_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F) || ch == 0x2028 || ch == 0x2029 ||
           (ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2066 && ch <= 0x2069);
}

bool IsTrimmed(wchar_t ch) {
    return ch == L'.' || ch == L' ';
}

}  // namespace

std::wstring SafeFileName(const std::wstring& suggested) {
    // The last part after any separator: a server names a file, never where
    // it goes.
    const std::size_t separator = suggested.find_last_of(L"/\\");
    const std::wstring last =
        separator == std::wstring::npos ? suggested : suggested.substr(separator + 1);
    std::wstring name;
    for (wchar_t ch : last) {
        if (IsControl(ch)) {
            continue;
        }
        // One dot stands for a run of them, so ".." never appears.
        if (ch == L'.' && !name.empty() && name.back() == L'.') {
            continue;
        }
        name.push_back(ch);
    }
    const std::size_t first = name.find_first_not_of(L". ");
    if (first == std::wstring::npos) {
        return kFallback;
    }
    name.erase(0, first);
    while (!name.empty() && IsTrimmed(name.back())) {
        name.pop_back();
    }
    if (name.size() > kMaxLength) {
        const std::size_t dot = name.rfind(L'.');
        const std::wstring extension =
            dot != std::wstring::npos && name.size() - dot <= 16 ? name.substr(dot) : L"";
        name = name.substr(0, kMaxLength - extension.size()) + extension;
    }
    return name;
}
