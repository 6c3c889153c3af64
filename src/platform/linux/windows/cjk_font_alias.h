#pragma once
// The Windows face names the program asks for, as fontconfig aliases of the
// CJK font Linux machines have (Noto Sans CJK from fonts-noto-cjk).

namespace gtkplatform {

// Adds the aliases to the process's fontconfig configuration once; call it
// before the first text is laid out.
void AddWindowsFontAliases();

}  // namespace gtkplatform
