// The entry point of the program's screen module (see screen_parts.h). The
// module carries its own copy of the diagnostic channel, which reports to
// the program's sink from here on, and reads the program's built-in
// resources through the lookups below instead of a copy of its own.

#include "base/diagnostics.h"
#include "platform/linux/screen_parts.h"
#include "platform/linux/windows/embedded_resources.h"

namespace {

// The host's lookups, kept for the run.
gtkplatform::ScreenHost g_host;

}  // namespace

namespace gtkplatform {

const EmbeddedResource* FindEmbeddedResource(int id, const char* type) {
    return g_host.findResource(id, type);
}

const EmbeddedString* FindEmbeddedString(int id) {
    return g_host.findString(id);
}

std::size_t FindEmbeddedMenu(int id, const EmbeddedMenuEntry** first) {
    return g_host.findMenu(id, first);
}

}  // namespace gtkplatform

extern "C" __attribute__((visibility("default"))) gtkplatform::IScreenParts*
tarvolen_screen_parts_v2(const gtkplatform::ScreenHost* host) {
    InstallDiagnosticSink(host->diagnostics);
    g_host = *host;
    return gtkplatform::NewGtkScreenParts(*host);
}
