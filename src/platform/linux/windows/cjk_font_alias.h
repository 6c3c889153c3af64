#pragma once
// A helper of CCairoGraphics: the Windows face names the program asks for, as
// fontconfig aliases of the CJK font Linux machines have (Noto Sans CJK from
// fonts-noto-cjk).
//
// Cannot: supply the font itself: without it installed the aliases lead to
// whatever fontconfig falls back on.

namespace gtkplatform {

// Adds the aliases to the process's fontconfig configuration once; call it
// before the first text is laid out.
void AddWindowsFontAliases();

}  // namespace gtkplatform
