// The page markup reader of the scripted browser engine on any bytes: it
// ends without a fault, a refresh delay it reports is one it would wait
// for, a colour is a colour, and a title comes trimmed with its blanks
// made single spaces.

#include <string>

#include "base/page_markup.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PageMarkup page = ReadPageMarkup(FuzzBytes(data, size));
    if (page.hasRefresh) {
        FUZZ_CHECK(page.refreshSeconds >= 0 && page.refreshSeconds <= 86400);
    }
    FUZZ_CHECK(page.background <= 0xFFFFFF);
    FUZZ_CHECK(page.hasTitle || page.title.empty());
    if (!page.title.empty()) {
        FUZZ_CHECK(page.title.front() != L' ' && page.title.back() != L' ');
        FUZZ_CHECK(page.title.find(L"  ") == std::wstring::npos);
    }
    for (const wchar_t c : page.title) {
        FUZZ_CHECK(c != L'\t' && c != L'\n' && c != L'\r');
    }
    return 0;
}
