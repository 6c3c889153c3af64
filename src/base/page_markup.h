#pragma once
// The little a scripted test engine reads from a page's HTML: the document
// title, a meta refresh and the body's background colour. Byte-level and
// forgiving: any input gives a result, unknown or broken markup is skipped.

#include <cstdint>
#include <string>

struct PageMarkup {
    // The text of the first <title> element, UTF-8 decoded, character
    // references of the common kinds resolved, blanks trimmed and runs of
    // blanks made one space.
    bool hasTitle = false;
    std::wstring title;
    // The first <meta http-equiv="refresh" content="SECONDS[;url=ADDRESS]">
    // with a usable delay; an empty address reloads the page itself.
    bool hasRefresh = false;
    double refreshSeconds = 0;
    std::wstring refreshUrl;
    // The first <body>'s bgcolor as 0xRRGGBB, when it is "#RRGGBB" or
    // "RRGGBB".
    bool hasBackground = false;
    std::uint32_t background = 0;
};

PageMarkup ReadPageMarkup(const std::string& html);
