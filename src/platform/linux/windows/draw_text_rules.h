#pragma once
// A helper of CCairoDeviceContext: the text DrawTextW lays out, before any
// drawing: mnemonic prefixes and control characters.
//
// Prefixes (unless DT_NOPREFIX): "&x" shows x, underlined; "&&" shows one "&";
// a "&" that ends the text stays as it is. Only the last prefixed character of
// a line is underlined (earlier ones lose their "&" but keep no underline).
// DT_HIDEPREFIX removes the prefixes and underlines nothing; DT_PREFIXONLY
// keeps the underlines and draws no text. Control characters: without
// DT_SINGLELINE, CR LF, LF CR, CR and LF each break the line once; every other
// one (all of them on a single line, a tab unless DT_EXPANDTABS) shows as GDI
// shows it, as the font's missing-glyph box one character wide.

#include <cstdint>
#include <string>
#include <vector>

namespace gtkplatform {

struct DrawTextRun {
    std::wstring shown;                   // the characters laid out
    std::vector<std::size_t> underlined;  // indexes into shown, at most one per line
    bool textVisible = true;              // false with DT_PREFIXONLY
};

DrawTextRun PrepareDrawText(const std::wstring& text, std::uint32_t format);

}  // namespace gtkplatform
