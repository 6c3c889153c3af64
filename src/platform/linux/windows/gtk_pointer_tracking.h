#pragma once
// A helper of CGtkWindowSystem, one of the owners it delegates to.
// TrackMouseEvent on GTK: WM_MOUSEHOVER once the pointer has rested the
// hover time in a window that asked for it, WM_MOUSELEAVE when it leaves
// one that asked for that. Both go through the loop's filter.

#include <gtk/gtk.h>

#include <map>

#include "platform/linux/windows/gtk_window_delivery.h"
#include "platform/linux/windows/gtk_window_record.h"

namespace gtkplatform {

class CGtkPointerTracking {
public:
    explicit CGtkPointerTracking(IGtkWindowDelivery& delivery) : m_delivery(delivery) {}
    ~CGtkPointerTracking() { ForgetAll(); }
    CGtkPointerTracking(const CGtkPointerTracking&) = delete;
    CGtkPointerTracking& operator=(const CGtkPointerTracking&) = delete;

    void Forget(WindowHandle window);
    void ForgetAll();
    // Connects the leave of a top-level window's widget.
    void Connect(GtkWindowRecord& record);

    // TrackMouseEvent's TME_HOVER, TME_LEAVE and TME_CANCEL.
    void Track(WindowHandle window, std::uint32_t flags, int hoverTime);
    // The pointer moved in the window: the hover time starts again.
    void Moved(WindowHandle window, const WindowPoint& point, guint state);
    // The pointer left the window (WM_MOUSELEAVE when it was tracked).
    void Left(WindowHandle window);
    // No hover while a move drag holds the pointer.
    void StopHover(WindowHandle window);

private:
    struct Tracking {
        CGtkPointerTracking* owner = nullptr;
        WindowHandle window = nullptr;
        bool hover = false;
        bool leave = false;
        guint hoverTimer = 0;
        int hoverTime = 400;
        WindowPoint lastPoint;
        guint lastState = 0;
    };

    Tracking& Of(WindowHandle window);
    static void StopTimer(Tracking& tracking);
    void RestartHoverTimer(Tracking& tracking);
    static gboolean OnHoverTimer(gpointer data);
    static gboolean OnCrossing(GtkWidget* widget, GdkEventCrossing* event, gpointer data);

    IGtkWindowDelivery& m_delivery;
    std::map<WindowHandle, Tracking> m_tracking;
};

}  // namespace gtkplatform
