// The entry point of the program's screen module (see screen_parts.h). The
// module carries its own copy of the diagnostic channel, which reports to
// the program's sink from here on.

#include "base/diagnostics.h"
#include "platform/linux/screen_parts.h"

extern "C" __attribute__((visibility("default"))) gtkplatform::IScreenParts*
tarvolen_screen_parts_v1(const gtkplatform::ScreenHost* host) {
    InstallDiagnosticSink(host->diagnostics);
    return gtkplatform::NewGtkScreenParts(*host);
}
