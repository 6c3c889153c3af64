// Places, mapping and z-order of the GTK windows (see
// gtk_window_placement.h).

#include "platform/linux/windows/gtk_window_placement.h"

#include "platform/linux/windows/gtk_manager_sizing.h"
#include "platform/linux/windows/gtk_window_owners.h"

namespace gtkplatform {

namespace {

// SetWindowPos's HWND_BOTTOM.
const WindowHandle kInsertAfterBottom =
    reinterpret_cast<WindowHandle>(static_cast<std::intptr_t>(1));

// Time for the window manager to carry out a move request; configure events
// for older positions that arrive meanwhile are stale.
constexpr gint64 kMoveSettleMicroseconds = 300000;

}  // namespace

void CGtkWindowPlacement::Connect(GtkWindowRecord& record) {
    GtkWidget* widget = record.widget;
    g_signal_connect(widget, "focus-in-event", G_CALLBACK(&CGtkWindowPlacement::OnFocusChange),
                     &record);
    g_signal_connect(widget, "focus-out-event", G_CALLBACK(&CGtkWindowPlacement::OnFocusChange),
                     &record);
    g_signal_connect(widget, "configure-event", G_CALLBACK(&CGtkWindowPlacement::OnConfigure),
                     &record);
    g_signal_connect(widget, "window-state-event", G_CALLBACK(&CGtkWindowPlacement::OnWindowState),
                     &record);
}

bool CGtkWindowPlacement::IsOffScreen(const GtkWindowRecord& record) const {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) {
        return false;
    }
    const GdkRectangle area{record.x, record.y, record.width > 0 ? record.width : 1,
                            record.height > 0 ? record.height : 1};
    const int monitors = gdk_display_get_n_monitors(display);
    for (int i = 0; i < monitors; ++i) {
        GdkRectangle geometry;
        gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &geometry);
        if (gdk_rectangle_intersect(&area, &geometry, nullptr)) {
            return false;
        }
    }
    return monitors > 0;
}

void CGtkWindowPlacement::Map(GtkWindowRecord& record, bool activate) {
    GtkWindow* window = GTK_WINDOW(record.widget);
    // GTK's own iconify-on-map flag follows its last request and the state
    // events it happened to see (the withdrawal's among them); the window's
    // minimised state, kept as Windows keeps it, decides.
    if (record.minimized) {
        gtk_window_iconify(window);
    } else {
        gtk_window_deiconify(window);
    }
    gtk_window_set_focus_on_map(window, activate || record.activateOnMap);
    record.activateOnMap = false;
    gtk_window_move(window, record.x, record.y);
    gtk_widget_show(record.widget);
    record.mapped = true;
}

void CGtkWindowPlacement::UpdateMapping(GtkWindowRecord& record, bool activate) {
    // A window placed entirely off the screen stays unmapped: a window
    // manager would push it partly into view. It still counts as visible
    // and appears when it is moved onto the screen.
    const bool map = record.visible && !IsOffScreen(record);
    if (!map && record.visible && activate) {
        record.activateOnMap = true;
    }
    if (map && !record.mapped) {
        Map(record, activate);
    } else if (!map && record.mapped) {
        gtk_widget_hide(record.widget);
        record.mapped = false;
    }
}

void CGtkWindowPlacement::NoteMoveRequest(const GtkWindowRecord& record) {
    m_moveRequested[CGtkWindowTable::HandleOf(&record)] = g_get_monotonic_time();
}

void CGtkWindowPlacement::MoveTo(GtkWindowRecord& record, int x, int y, bool notify) {
    const bool changed = x != record.x || y != record.y;
    record.x = x, record.y = y;
    record.placed = true;
    if (record.widget != nullptr) {
        if (record.kind == WindowKind::TopLevel) {
            LeaveManagerSizing(record);
            NoteMoveRequest(record);
            gtk_window_move(GTK_WINDOW(record.widget), x, y);
            UpdateMapping(record, false);
        } else if (GtkWindowRecord* top = m_table.TopLevelOf(&record)) {
            GtkWidget* fixed = gtk_widget_get_parent(record.widget);
            if (fixed != nullptr && GTK_IS_FIXED(fixed)) {
                gtk_fixed_move(GTK_FIXED(fixed), record.widget, x, y);
            }
            m_shapes.Update(*top);
        }
    }
    if (changed && notify) {
        m_delivery.Deliver(
            WindowMessage{CGtkWindowTable::HandleOf(&record), WM_MOVE, 0, MakePointLParam(x, y)},
            false);
    }
}

void CGtkWindowPlacement::Resize(GtkWindowRecord& record, int width, int height) {
    width = width > 0 ? width : 0;
    height = height > 0 ? height : 0;
    if (width == record.width && height == record.height) {
        return;
    }
    record.width = width, record.height = height;
    if (record.widget != nullptr) {
        if (record.kind == WindowKind::TopLevel) {
            LeaveManagerSizing(record);
            gtk_window_resize(GTK_WINDOW(record.widget), width > 0 ? width : 1,
                              height > 0 ? height : 1);
        } else {
            gtk_widget_set_size_request(record.widget, width, height);
        }
    }
    m_painting.Invalidate(record, cairo_rectangle_int_t{0, 0, width, height});
    if (record.kind == WindowKind::TopLevel) {
        UpdateMapping(record, false);
    }
}

void CGtkWindowPlacement::KeepAboveActivating(GtkWindowRecord& record) {
    // A window raised without activation from another layered window's
    // activation is kept above that window from then on (the colour-keyed
    // login window over its skin): the window manager raises a clicked window
    // over everything else, and only transience keeps the pair in order.
    GtkWindowRecord* activating = m_table.Find(m_activating);
    if (activating == nullptr || activating == &record ||
        activating->kind != WindowKind::TopLevel || activating->widget == nullptr ||
        !IsLayered(record) || !IsLayered(*activating)) {
        return;
    }
    GtkWindow* window = GTK_WINDOW(record.widget);
    GtkWindow* other = GTK_WINDOW(activating->widget);
    if (gtk_window_get_transient_for(window) != other &&
        gtk_window_get_transient_for(other) != window) {
        gtk_window_set_transient_for(window, other);
    }
}

void CGtkWindowPlacement::Raise(GtkWindowRecord& record, bool activate) {
    if (record.kind != WindowKind::TopLevel || record.widget == nullptr) {
        return;
    }
    if (!activate) {
        KeepAboveActivating(record);
    }
    if (!record.mapped) {
        record.activateOnMap = record.activateOnMap || activate;
        return;
    }
    if (activate) {
        gtk_window_present(GTK_WINDOW(record.widget));
    } else if (GdkWindow* window = gtk_widget_get_window(record.widget)) {
        gdk_window_raise(window);
    }
}

void CGtkWindowPlacement::PlaceBelow(GtkWindowRecord& record, const GtkWindowRecord& sibling) {
    // Directly below that window, never raised above the others.
    if (record.mapped && sibling.mapped && record.widget != nullptr && sibling.widget != nullptr &&
        sibling.kind == WindowKind::TopLevel) {
        gdk_window_restack(gtk_widget_get_window(record.widget),
                           gtk_widget_get_window(sibling.widget), FALSE);
    }
}

void CGtkWindowPlacement::Restack(GtkWindowRecord& record, WindowHandle insertAfter,
                                  std::uint32_t flags) {
    GtkWindowRecord* sibling =
        insertAfter != InsertAfterTop() ? m_table.Find(insertAfter) : nullptr;
    if (insertAfter == kInsertAfterBottom) {
        if (record.mapped && record.widget != nullptr) {
            gdk_window_lower(gtk_widget_get_window(record.widget));
        }
    } else if (sibling != nullptr && sibling != &record) {
        PlaceBelow(record, *sibling);
    } else if ((flags & SWP_SHOWWINDOW) == 0 || record.visible) {
        Raise(record, (flags & SWP_NOACTIVATE) == 0);
    }
}

void CGtkWindowPlacement::Configured(GtkWindowRecord& record) {
    GdkWindow* window = gtk_widget_get_window(record.widget);
    const WindowHandle handle = CGtkWindowTable::HandleOf(&record);
    if (window == nullptr || !record.mapped || record.owners->drag.Window() == handle) {
        return;
    }
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    gint64& requested = m_moveRequested[handle];
    if (x == record.x && y == record.y) {
        requested = 0;
        return;
    }
    // Configure events still on their way from before the last move request
    // report older positions.
    if (requested != 0 && g_get_monotonic_time() - requested < kMoveSettleMicroseconds) {
        return;
    }
    requested = 0;
    record.x = x, record.y = y;
    m_delivery.Deliver(WindowMessage{handle, WM_MOVE, 0, MakePointLParam(x, y)}, false);
}

gboolean CGtkWindowPlacement::OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer data) {
    auto* record = static_cast<GtkWindowRecord*>(data);
    record->owners->placement.Configured(*record);
    return FALSE;
}

gboolean CGtkWindowPlacement::OnFocusChange(GtkWidget*, GdkEventFocus* event, gpointer data) {
    auto* record = static_cast<GtkWindowRecord*>(data);
    CGtkWindowPlacement& self = record->owners->placement;
    const WindowHandle handle = CGtkWindowTable::HandleOf(record);
    const bool active = event->in != 0;
    const WindowHandle outer = self.m_activating;
    if (active) {
        self.m_activating = handle;
    }
    self.m_delivery.Deliver(WindowMessage{handle, WM_ACTIVATE, active ? 1u : 0u, 0}, false);
    self.m_activating = outer;
    return FALSE;
}

gboolean CGtkWindowPlacement::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    // The window manager minimised or restored the window (the taskbar).
    // Only while the program shows the window: hiding it withdraws it, and
    // what the window manager reports then says nothing of minimising.
    auto* record = static_cast<GtkWindowRecord*>(data);
    if (record->mapped && (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) != 0 &&
        (event->new_window_state & GDK_WINDOW_STATE_WITHDRAWN) == 0) {
        record->minimized = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    }
    return FALSE;
}

}  // namespace gtkplatform
