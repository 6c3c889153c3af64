#include "platform/gtk/draw_text_rules.h"

#include "platform/device_context.h"

namespace gtkplatform {

namespace {

bool IsLineBreak(wchar_t c) {
    return c == L'\r' || c == L'\n';
}

// Whether the laid-out text keeps the character: line breaks of a
// multi-line text, expanded tabs and everything that is not a C0 control.
bool Kept(wchar_t c, std::uint32_t format) {
    if (c >= 0x20 && c != 0x7F) {
        return true;
    }
    if (IsLineBreak(c)) {
        return (format & DT_SINGLELINE) == 0;
    }
    return c == L'\t' && (format & DT_EXPANDTABS) != 0;
}

}  // namespace

DrawTextRun PrepareDrawText(const std::wstring& text, std::uint32_t format) {
    DrawTextRun run;
    run.textVisible = (format & DT_PREFIXONLY) == 0;
    const bool prefixes = (format & DT_NOPREFIX) == 0;
    const bool underline = (format & DT_HIDEPREFIX) == 0;
    bool lineHasPrefix = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        bool prefixed = false;
        if (prefixes && c == L'&' && i + 1 < text.size()) {
            c = text[++i];
            prefixed = c != L'&';
        }
        if (!Kept(c, format)) {
            continue;
        }
        if (IsLineBreak(c)) {
            lineHasPrefix = false;
        } else if (prefixed && underline) {
            // The last prefix of a line wins.
            if (lineHasPrefix) {
                run.underlined.pop_back();
            }
            run.underlined.push_back(run.shown.size());
            lineHasPrefix = true;
        }
        run.shown.push_back(c);
    }
    return run;
}

}  // namespace gtkplatform
