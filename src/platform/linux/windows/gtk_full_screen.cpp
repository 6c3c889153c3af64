// A top-level window in and out of the window manager's full-screen state
// (see gtk_full_screen.h), and the window system's SetFullScreen on it.

#include "platform/linux/windows/gtk_full_screen.h"

#include "platform/linux/windows/gtk_window_system.h"

namespace gtkplatform {

void CGtkFullScreen::Connect(GtkWindowRecord& record) {
    g_signal_connect(record.widget, "window-state-event",
                     G_CALLBACK(&CGtkFullScreen::OnWindowState), &record);
}

void CGtkFullScreen::Leave(const GtkWindowRecord& record) {
    GtkWindow* window = record.widget != nullptr ? GTK_WINDOW(record.widget) : nullptr;
    GdkWindow* gdkWindow = window != nullptr ? gtk_widget_get_window(record.widget) : nullptr;
    if (gdkWindow == nullptr ||
        (gdk_window_get_state(gdkWindow) & GDK_WINDOW_STATE_FULLSCREEN) == 0) {
        // No window manager state to wait for.
        Forget(CGtkWindowTable::HandleOf(&record));
    }
    if (window != nullptr) {
        gtk_window_unfullscreen(window);
    }
}

void CGtkFullScreen::Ended(GtkWindowRecord& record) {
    Forget(CGtkWindowTable::HandleOf(&record));
    // Out of full screen the window manager restores the place it kept,
    // which a resize asked for meanwhile may have changed: the window's
    // own record holds. GTK asks nothing of the window manager for a
    // size it asked for before, so the request goes to the GDK window.
    if (GdkWindow* window = gtk_widget_get_window(record.widget)) {
        m_placement.NoteMoveRequest(record);
        gdk_window_move_resize(window, record.x, record.y, record.width > 0 ? record.width : 1,
                               record.height > 0 ? record.height : 1);
    }
}

gboolean CGtkFullScreen::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    auto* record = static_cast<GtkWindowRecord*>(data);
    CGtkFullScreen& self = record->owners->fullScreen;
    if ((event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) != 0 &&
        (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) == 0 &&
        self.Is(CGtkWindowTable::HandleOf(record)) && record->widget != nullptr) {
        self.Ended(*record);
    }
    return FALSE;
}

bool CGtkWindowSystem::SetFullScreen(WindowHandle window, bool fullScreen) {
    GtkWindowRecord* record = m_owners.table.Find(window);
    if (record == nullptr || record->kind != WindowKind::TopLevel) {
        return false;
    }
    if (!fullScreen) {
        m_owners.fullScreen.Leave(*record);
        return true;
    }
    CGtkFullScreen& full = m_owners.fullScreen;
    if (!full.Is(window)) {
        if (!full.Any()) {
            full.KeepOutsideAreas(GetWorkArea(), GetMonitorArea(window));
        }
        full.Add(window);
    }
    // The window's own idea of its place follows at once, so the client
    // area has the monitor's size before the window manager answers.
    const WindowRect& whole = full.MonitorOutside().monitor;
    const GdkRectangle screen{whole.left, whole.top, whole.right - whole.left,
                              whole.bottom - whole.top};
    // Only the window's own record: a move or resize asked of the window
    // manager now would become the place it returns the window to when
    // full screen ends.
    const bool moved = record->x != screen.x || record->y != screen.y;
    record->x = screen.x, record->y = screen.y;
    record->width = screen.width, record->height = screen.height;
    m_owners.painting.Invalidate(*record, cairo_rectangle_int_t{0, 0, screen.width, screen.height});
    SetVisible(*record, true, true);
    if (record->widget != nullptr) {
        gtk_window_fullscreen(GTK_WINDOW(record->widget));
    }
    if (moved && m_owners.table.Find(window) != nullptr) {
        Send(window, WM_MOVE, 0, MakePointLParam(screen.x, screen.y));
    }
    return true;
}

}  // namespace gtkplatform
