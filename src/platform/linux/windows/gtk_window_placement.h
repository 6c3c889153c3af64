#pragma once
// A helper of CGtkWindowSystem, one of the owners it delegates to.
// Where the GTK windows are: moves and sizes (the program's record first,
// then the window manager asked), mapping (a window placed entirely off the
// screen stays unmapped), z-order and activation, and what the window
// manager reports back (moves, minimising and restoring, focus).

#include <gtk/gtk.h>

#include <map>

#include "platform/linux/windows/gtk_window_delivery.h"
#include "platform/linux/windows/gtk_window_painting.h"
#include "platform/linux/windows/gtk_window_record.h"
#include "platform/linux/windows/gtk_window_shape.h"

namespace gtkplatform {

class CGtkWindowPlacement {
public:
    CGtkWindowPlacement(CGtkWindowTable& table, CGtkWindowPainting& painting,
                        CGtkWindowShapes& shapes, IGtkWindowDelivery& delivery)
        : m_table(table), m_painting(painting), m_shapes(shapes), m_delivery(delivery) {}

    void Forget(WindowHandle window) { m_moveRequested.erase(window); }
    // Connects what the window manager reports of a top-level window.
    void Connect(GtkWindowRecord& record);

    // Maps or unmaps a top-level window as its visibility and place say.
    void UpdateMapping(GtkWindowRecord& record, bool activate);
    // WM_MOVE follows a change when notify is set.
    void MoveTo(GtkWindowRecord& record, int x, int y, bool notify);
    void Resize(GtkWindowRecord& record, int width, int height);
    // SetWindowPos's z-order part: the insert-after value.
    void Restack(GtkWindowRecord& record, WindowHandle insertAfter, std::uint32_t flags);
    // A move or size went to the window manager now: configure events from
    // before it are stale for a while.
    void NoteMoveRequest(const GtkWindowRecord& record);

private:
    bool IsOffScreen(const GtkWindowRecord& record) const;
    void Map(GtkWindowRecord& record, bool activate);
    void PlaceBelow(GtkWindowRecord& record, const GtkWindowRecord& sibling);
    void Raise(GtkWindowRecord& record, bool activate);
    void KeepAboveActivating(GtkWindowRecord& record);
    void Configured(GtkWindowRecord& record);
    static gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer data);
    static gboolean OnFocusChange(GtkWidget* widget, GdkEventFocus* event, gpointer data);
    static gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* event, gpointer data);

    CGtkWindowTable& m_table;
    CGtkWindowPainting& m_painting;
    CGtkWindowShapes& m_shapes;
    IGtkWindowDelivery& m_delivery;
    // When the last move of a window went to the window manager.
    std::map<WindowHandle, gint64> m_moveRequested;
    WindowHandle m_activating = nullptr;  // during the dispatch of WM_ACTIVATE with 1
};

}  // namespace gtkplatform
