// Window manager states the program never asks for. GNOME's window manager
// makes an undecorated window that covers a whole monitor fullscreen and
// maximised by itself (as it does for old full-screen games), and then
// refuses the window's own moves and sizes: the game window filling a
// monitor without panels could no longer be restored or moved. The program
// places its windows itself, as on Windows, so a placement first takes the
// window out of those states, and goes again once the window manager has
// put the window back where it had it before.

#include "platform/linux/windows/gtk_manager_sizing.h"

namespace gtkplatform {

namespace {

constexpr GdkWindowState kManagerSizing =
    static_cast<GdkWindowState>(GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_MAXIMIZED);

// The placement the program asked for while the states held.
struct PendingPlacement {
    int x = 0, y = 0, width = 1, height = 1;
};

void Place(GtkWindow* window, const PendingPlacement& placement) {
    gtk_window_resize(window, placement.width, placement.height);
    gtk_window_move(window, placement.x, placement.y);
}

// GNOME's window manager may put the window back at the place it kept a
// moment after it has reported the states gone, over the placement asked
// for then: the placement is asked for again shortly after.
struct LatePlacement {
    GtkWidget* widget;
    PendingPlacement placement;
};

gboolean PlaceAgain(gpointer data) {
    auto* late = static_cast<LatePlacement*>(data);
    if (late->widget != nullptr) {
        g_object_remove_weak_pointer(G_OBJECT(late->widget),
                                     reinterpret_cast<gpointer*>(&late->widget));
        Place(GTK_WINDOW(late->widget), late->placement);
    }
    delete late;
    return G_SOURCE_REMOVE;
}

gboolean OnManagerSizingLeft(GtkWidget* widget, GdkEventWindowState* event, gpointer data) {
    if ((event->new_window_state & kManagerSizing) != 0) {
        return FALSE;
    }
    const PendingPlacement placement = *static_cast<PendingPlacement*>(data);
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(&OnManagerSizingLeft),
                                         data);
    Place(GTK_WINDOW(widget), placement);
    for (const guint delay : {150u, 500u}) {
        auto* late = new LatePlacement{widget, placement};
        g_object_add_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&late->widget));
        g_timeout_add(delay, &PlaceAgain, late);
    }
    return FALSE;
}

}  // namespace

void LeaveManagerSizing(const GtkWindowRecord& record) {
    if (record.kind != WindowKind::TopLevel || record.widget == nullptr) {
        return;
    }
    GdkWindow* window = gtk_widget_get_window(record.widget);
    const GdkWindowState state =
        window != nullptr ? gdk_window_get_state(window) : static_cast<GdkWindowState>(0);
    if ((state & kManagerSizing) == 0) {
        return;
    }
    // The latest placement replaces one still waiting.
    g_signal_handlers_disconnect_matched(record.widget, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                         reinterpret_cast<gpointer>(&OnManagerSizingLeft), nullptr);
    auto* placement = new PendingPlacement{record.x, record.y, record.width > 0 ? record.width : 1,
                                           record.height > 0 ? record.height : 1};
    g_signal_connect_data(
        record.widget, "window-state-event", G_CALLBACK(&OnManagerSizingLeft), placement,
        +[](gpointer data, GClosure*) { delete static_cast<PendingPlacement*>(data); },
        static_cast<GConnectFlags>(0));
    if ((state & GDK_WINDOW_STATE_FULLSCREEN) != 0) {
        gtk_window_unfullscreen(GTK_WINDOW(record.widget));
    }
    if ((state & GDK_WINDOW_STATE_MAXIMIZED) != 0) {
        gtk_window_unmaximize(GTK_WINDOW(record.widget));
    }
}

}  // namespace gtkplatform
