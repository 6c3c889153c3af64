// Window timers on GLib timeout sources (see gtk_window_timers.h).

#include "platform/linux/windows/gtk_window_timers.h"

namespace gtkplatform {

// Data of one timeout source. The source owns it: the destroy callback passed in Set deletes it
// when the source is removed.
struct CGtkWindowTimers::Timer {
    IGtkWindowDelivery* delivery = nullptr;
    WindowHandle window = nullptr;
    std::uintptr_t id = 0;
};

gboolean CGtkWindowTimers::OnTimer(gpointer data) {
    const Timer* timer = static_cast<const Timer*>(data);
    timer->delivery->PostMessage(
        WindowMessage{timer->window, WM_TIMER, static_cast<WParam>(timer->id), 0});
    // Keeps the source alive so the timer repeats until Kill, and the source id stored in m_timers
    // stays valid.
    return G_SOURCE_CONTINUE;
}

void CGtkWindowTimers::Set(WindowHandle window, std::uintptr_t id, std::uint32_t elapse) {
    // Without this, a second Set for the same window and id would overwrite the stored source id
    // and leave the old source ticking.
    Kill(window, id);
    auto* timer = new Timer{&m_delivery, window, id};
    m_timers[{window, id}] = g_timeout_add_full(
        G_PRIORITY_DEFAULT, elapse, &CGtkWindowTimers::OnTimer, timer,
        +[](gpointer data) { delete static_cast<Timer*>(data); });
}

bool CGtkWindowTimers::Kill(WindowHandle window, std::uintptr_t id) {
    const auto found = m_timers.find({window, id});
    if (found == m_timers.end()) {
        return false;
    }
    g_source_remove(found->second);
    m_timers.erase(found);
    return true;
}

void CGtkWindowTimers::KillAllOf(WindowHandle window) {
    for (auto entry = m_timers.begin(); entry != m_timers.end();) {
        if (window == nullptr || entry->first.first == window) {
            g_source_remove(entry->second);
            // Erasing returns the following entry, so the walk goes on without touching the
            // removed one.
            entry = m_timers.erase(entry);
        } else {
            ++entry;
        }
    }
}

}  // namespace gtkplatform
