// A top-level window in and out of the window manager's full-screen state.

#include "platform/linux/windows/gtk_window_system.h"

namespace gtkplatform {

bool CGtkWindowSystem::SetFullScreen(WindowHandle window, bool fullScreen) {
    NativeWindow* native = Find(window);
    if (native == nullptr || native->kind != Kind::TopLevel) {
        return false;
    }
    GtkWindow* gtkWindow = native->widget != nullptr ? GTK_WINDOW(native->widget) : nullptr;
    if (!fullScreen) {
        GdkWindow* gdkWindow =
            gtkWindow != nullptr ? gtk_widget_get_window(native->widget) : nullptr;
        if (gdkWindow == nullptr ||
            (gdk_window_get_state(gdkWindow) & GDK_WINDOW_STATE_FULLSCREEN) == 0) {
            // No window manager state to wait for.
            native->fullScreen = false;
        }
        if (gtkWindow != nullptr) {
            gtk_window_unfullscreen(gtkWindow);
        }
        return true;
    }
    if (!native->fullScreen) {
        bool another = false;
        for (const auto& entry : m_windows) {
            another = another || entry.second->fullScreen;
        }
        if (!another) {
            m_workAreaOutsideFullScreen = GetWorkArea();
            m_monitorOutsideFullScreen = GetMonitorArea(window);
        }
        native->fullScreen = true;
    }
    // The window's own idea of its place follows at once, so the client
    // area has the monitor's size before the window manager answers.
    const WindowRect& whole = m_monitorOutsideFullScreen.monitor;
    const GdkRectangle screen{whole.left, whole.top, whole.right - whole.left,
                              whole.bottom - whole.top};
    // Only the window's own record: a move or resize asked of the window
    // manager now would become the place it returns the window to when
    // full screen ends.
    const bool moved = native->x != screen.x || native->y != screen.y;
    native->x = screen.x, native->y = screen.y;
    native->width = screen.width, native->height = screen.height;
    cairo_rectangle_int_t area{0, 0, screen.width, screen.height};
    cairo_region_union_rectangle(native->invalid.Get(), &area);
    SetVisible(*native, true, true);
    if (gtkWindow != nullptr) {
        gtk_window_fullscreen(gtkWindow);
    }
    if (moved && Find(window) != nullptr) {
        Send(window, WM_MOVE, 0, MakePointLParam(screen.x, screen.y));
    }
    return true;
}

}  // namespace gtkplatform
