#include "platform/linux/windows/draw_text_rules.h"

#include "platform/device_context.h"

namespace gtkplatform {

namespace {

// What GDI draws for a control character it does not lay out: the font's
// missing-glyph box, one character wide.
constexpr wchar_t kMissingGlyph = 0x25AF;  // WHITE VERTICAL RECTANGLE

bool IsLineBreak(wchar_t c) {
    return c == L'\r' || c == L'\n';
}

bool IsControl(wchar_t c) {
    return c < 0x20 || c == 0x7F;
}

}  // namespace

DrawTextRun PrepareDrawText(const std::wstring& text, std::uint32_t format) {
    DrawTextRun run;
    run.textVisible = (format & DT_PREFIXONLY) == 0;
    const bool prefixes = (format & DT_NOPREFIX) == 0;
    const bool underline = (format & DT_HIDEPREFIX) == 0;
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    bool lineHasPrefix = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        bool prefixed = false;
        if (prefixes && c == L'&' && i + 1 < text.size()) {
            c = text[++i];
            prefixed = c != L'&';
        }
        if (!singleLine && IsLineBreak(c)) {
            // CR LF and LF CR are one break, as a lone CR or LF.
            if (i + 1 < text.size() && IsLineBreak(text[i + 1]) && text[i + 1] != c) {
                ++i;
            }
            run.shown.push_back(L'\n');
            lineHasPrefix = false;
            continue;
        }
        if (IsControl(c) && !(c == L'\t' && (format & DT_EXPANDTABS) != 0)) {
            c = kMissingGlyph;
        }
        if (prefixed && underline) {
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
