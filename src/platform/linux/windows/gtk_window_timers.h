#pragma once
// SetTimer and KillTimer of both Linux window systems (the GTK one, as one of
// the owners it delegates to, and the message-target one) on GLib timeout
// sources: each elapse posts WM_TIMER to the window, so the timer's message
// goes through the queue and the message filter as on Windows.

#include <glib.h>

#include <map>
#include <utility>

#include "platform/linux/windows/gtk_window_delivery.h"

namespace gtkplatform {

class CGtkWindowTimers {
public:
    explicit CGtkWindowTimers(IGtkWindowDelivery& delivery) : m_delivery(delivery) {}
    ~CGtkWindowTimers() { KillAllOf(nullptr); }
    CGtkWindowTimers(const CGtkWindowTimers&) = delete;
    CGtkWindowTimers& operator=(const CGtkWindowTimers&) = delete;

    // Starts the timer, or starts it again with the new elapse.
    void Set(WindowHandle window, std::uintptr_t id, std::uint32_t elapse);
    bool Kill(WindowHandle window, std::uintptr_t id);
    // Every timer of the window; of every window for null.
    void KillAllOf(WindowHandle window);

private:
    struct Timer;
    static gboolean OnTimer(gpointer data);

    IGtkWindowDelivery& m_delivery;
    // The GLib sources by window and id.
    std::map<std::pair<WindowHandle, std::uintptr_t>, guint> m_timers;
};

}  // namespace gtkplatform
