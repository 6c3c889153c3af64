// The GTK parts linked into the binary, for tests and tools: they share the
// process's diagnostic channel already.

#include "platform/linux/screen_parts.h"

namespace gtkplatform {

std::unique_ptr<IScreenParts> MakeScreenParts(const ScreenHost& host) {
    return std::unique_ptr<IScreenParts>(NewGtkScreenParts(host));
}

}  // namespace gtkplatform
