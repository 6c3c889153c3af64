#include "base/text_helpers.h"

#include <climits>
#include <cwctype>

#include "platform/file_system.h"

std::wstring AddTrailingBackslash(const std::wstring& text) {
    if (text.empty() || text.back() == platform::kPathSeparator) {
        return text;
    }
    return text + platform::kPathSeparator;
}

std::wstring RemoveSubstring(const std::wstring& text, const std::wstring& pattern) {
    std::wstring result = text;
    // An empty pattern is found at every position and erasing it makes no progress, so the loop
    // below would not end.
    if (pattern.empty()) {
        return result;
    }
    std::size_t position = result.find(pattern);
    while (position != std::wstring::npos) {
        result.erase(position, pattern.size());
        // The search goes on from the cut, not from before it: removing ab from aabb leaves ab.
        position = result.find(pattern, position);
    }
    return result;
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool Contains(const std::wstring& text, const std::wstring& part) {
    return text.find(part) != std::wstring::npos;
}

void SplitString(const std::wstring& delimiter, const std::wstring& text,
                 std::vector<std::wstring>& list) {
    if (delimiter.empty()) {
        if (!text.empty()) {
            list.push_back(text);
        }
        return;
    }
    std::size_t current = 0;
    std::size_t found = text.find(delimiter, current);
    while (found != std::wstring::npos) {
        list.push_back(text.substr(current, found - current));
        current = found + delimiter.size();
        found = text.find(delimiter, current);
    }
    // Text after the last delimiter is the final piece: a,,b, gives a, an empty piece and b. An
    // empty text adds nothing.
    if (current != text.size()) {
        list.push_back(text.substr(current));
    }
}

int StringToInt(const std::wstring& text) {
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    // A sign with no digit directly after it is not a number.
    if (i >= text.size() || text[i] < L'0' || text[i] > L'9') {
        return 0;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        // Stops long before value itself can overflow, yet lets 2147483648 through, because with a
        // minus sign that is INT_MIN. The range test after the loop turns the positive form into
        // 0.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            return 0;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX || value < INT_MIN) {
        return 0;
    }
    return static_cast<int>(value);
}

std::wstring DigestToHex(const std::uint8_t (&bytes)[16]) {
    static const wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring hex;
    hex.reserve(32);
    for (std::uint8_t byte : bytes) {
        // The high half comes first: 0xAF gives af.
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}

std::wstring GetUrlParam(const std::wstring& url, const std::wstring& name) {
    const std::wstring needle = name + L"=";
    const std::size_t found = url.find(needle);
    if (found == std::wstring::npos) {
        return std::wstring();
    }
    std::wstring value = url.substr(found + needle.size());
    const std::size_t ampersand = value.find(L'&');
    if (ampersand != std::wstring::npos) {
        value.resize(ampersand);
    }
    return value;
}
