// SetTimer and KillTimer on GLib timeout sources: each elapse posts WM_TIMER
// to the window, so the timer's message goes through the queue and the
// message filter as on Windows.

#include "platform/linux/windows/gtk_window_system.h"

namespace gtkplatform {

struct CGtkWindowSystem::Timer {
    CGtkWindowSystem* owner = nullptr;
    WindowHandle window = nullptr;
    std::uintptr_t id = 0;
};

gboolean CGtkWindowSystem::OnTimer(gpointer data) {
    const Timer* timer = static_cast<const Timer*>(data);
    timer->owner->Post(timer->window, WM_TIMER, static_cast<WParam>(timer->id), 0);
    return G_SOURCE_CONTINUE;
}

bool CGtkWindowSystem::SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapse) {
    if (Find(window) == nullptr) {
        return false;
    }
    KillTimer(window, id);
    auto* timer = new Timer{this, window, id};
    m_timers[{window, id}] = g_timeout_add_full(
        G_PRIORITY_DEFAULT, elapse, &CGtkWindowSystem::OnTimer, timer,
        +[](gpointer data) { delete static_cast<Timer*>(data); });
    return true;
}

bool CGtkWindowSystem::KillTimer(WindowHandle window, std::uintptr_t id) {
    const auto found = m_timers.find({window, id});
    if (found == m_timers.end()) {
        return false;
    }
    g_source_remove(found->second);
    m_timers.erase(found);
    return true;
}

void CGtkWindowSystem::KillTimersOf(WindowHandle window) {
    for (auto entry = m_timers.begin(); entry != m_timers.end();) {
        if (window == nullptr || entry->first.first == window) {
            g_source_remove(entry->second);
            entry = m_timers.erase(entry);
        } else {
            ++entry;
        }
    }
}

}  // namespace gtkplatform
