// A top-level window in and out of the window manager's full-screen state.

#include "platform/gtk/gtk_window_system.h"

namespace gtkplatform {

bool CGtkWindowSystem::SetFullScreen(WindowHandle window, bool fullScreen) {
    NativeWindow* native = Find(window);
    if (native == nullptr || native->kind != Kind::TopLevel) {
        return false;
    }
    GtkWindow* gtkWindow = native->widget != nullptr ? GTK_WINDOW(native->widget) : nullptr;
    if (!fullScreen) {
        if (gtkWindow != nullptr) {
            gtk_window_unfullscreen(gtkWindow);
        }
        return true;
    }
    // The window's own idea of its place follows at once, so the client
    // area has the screen's size before the window manager answers.
    GdkRectangle screen{0, 0, native->width, native->height};
    GdkDisplay* display = EnsureToolkit() ? gdk_display_get_default() : nullptr;
    GdkMonitor* monitor = display != nullptr ? gdk_display_get_primary_monitor(display) : nullptr;
    if (monitor == nullptr && display != nullptr && gdk_display_get_n_monitors(display) > 0) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    if (monitor != nullptr) {
        gdk_monitor_get_geometry(monitor, &screen);
    }
    Resize(*native, screen.width, screen.height);
    MoveTo(*native, screen.x, screen.y, true);
    native = Find(window);
    if (native == nullptr) {
        return true;
    }
    SetVisible(*native, true, true);
    if (gtkWindow != nullptr) {
        gtk_window_fullscreen(gtkWindow);
    }
    return true;
}

}  // namespace gtkplatform
