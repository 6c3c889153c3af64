#include "platform/linux/windows/gtk_backend_choice.h"

#include <gtk/gtk.h>

#include <cstdlib>

#include "base/diagnostics.h"
#include "platform/linux/files/utf8.h"

#ifndef TARVOLEN_WINDOW_CLASS
#error "TARVOLEN_WINDOW_CLASS comes from the desktop entry's StartupWMClass (CMake)"
#endif

namespace gtkplatform {

const char* WindowClassName() {
    return TARVOLEN_WINDOW_CLASS;
}

bool StartToolkitOnX11() {
    // Before GTK opens its display.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) {
        return false;
    }
    // After GTK's start, which sets a class of its own from the program's
    // name, and before the first window.
    gdk_set_program_class(WindowClassName());
    return true;
}

void EndForWantOfX11Display() {
    const char* display = g_getenv("DISPLAY");
    const char* wayland = g_getenv("WAYLAND_DISPLAY");
    std::string why = "DISPLAY is ";
    why += display != nullptr && *display != '\0' ? std::string("\"") + display + "\"" : "unset";
    why += ", WAYLAND_DISPLAY is ";
    why += wayland != nullptr && *wayland != '\0' ? std::string("\"") + wayland + "\"" : "unset";
    Diagnose(
        L"opening the screen: the launcher needs an X11 display or XWayland (on a Wayland "
        L"session, install and enable XWayland)",
        DecodeUtf8Lenient(why));
    // At once: the run is in the middle of making its first window, and
    // nothing of it may go on without the screen.
    std::_Exit(kNoX11DisplayExitCode);
}

}  // namespace gtkplatform
