// Hover and leave tracking of the GTK windows (see gtk_pointer_tracking.h).

#include "platform/linux/windows/gtk_pointer_tracking.h"

#include "platform/linux/windows/gtk_input_translation.h"
#include "platform/linux/windows/gtk_window_owners.h"

namespace gtkplatform {

namespace {

// Turns pointer movement and crossing events into one-shot hover and leave messages. Track records
// what a window asked for in its m_tracking entry, Moved restarts that entry's timeout, and
// OnHoverTimer or Left delivers the message. The request flag is cleared before delivery, so a
// window has to ask again for the next message. A running timer holds the address of its entry, so
// the timer must be stopped before the entry is erased.
constexpr std::uint32_t kCancel = 0x80000000u;  // TME_CANCEL

}  // namespace

// Creates the entry on first use. Map elements keep their address when others are added or erased,
// which lets the timer hold a plain pointer to one.
CGtkPointerTracking::Tracking& CGtkPointerTracking::Of(WindowHandle window) {
    Tracking& tracking = m_tracking[window];
    tracking.owner = this;
    tracking.window = window;
    return tracking;
}

void CGtkPointerTracking::StopTimer(Tracking& tracking) {
    if (tracking.hoverTimer != 0) {
        g_source_remove(tracking.hoverTimer);
        tracking.hoverTimer = 0;
    }
}

void CGtkPointerTracking::Forget(WindowHandle window) {
    const auto found = m_tracking.find(window);
    if (found != m_tracking.end()) {
        StopTimer(found->second);
        m_tracking.erase(found);
    }
}

void CGtkPointerTracking::ForgetAll() {
    for (auto& entry : m_tracking) {
        StopTimer(entry.second);
    }
    m_tracking.clear();
}

void CGtkPointerTracking::Connect(GtkWindowRecord& record) {
    g_signal_connect(record.widget, "leave-notify-event",
                     G_CALLBACK(&CGtkPointerTracking::OnCrossing), &record);
}

void CGtkPointerTracking::Track(WindowHandle window, std::uint32_t flags, int hoverTime) {
    Tracking& tracking = Of(window);
    if ((flags & kCancel) != 0) {
        // Cancelling clears just the named requests: kCancel with TME_LEAVE keeps a pending hover.
        // A timer left running finds hover false and delivers nothing.
        tracking.hover = tracking.hover && (flags & TME_HOVER) == 0;
        tracking.leave = tracking.leave && (flags & TME_LEAVE) == 0;
        return;
    }
    if ((flags & TME_HOVER) != 0) {
        tracking.hover = true;
        // HOVER_DEFAULT and nonsense values take the system's 400 ms.
        tracking.hoverTime = hoverTime > 0 ? hoverTime : 400;
        RestartHoverTimer(tracking);
    }
    // Requests add up, so a later call for hover alone keeps an earlier leave request.
    tracking.leave = tracking.leave || (flags & TME_LEAVE) != 0;
}

// With a hover time of 400 ms, a move 300 ms after the request puts the hover off to 700 ms.
void CGtkPointerTracking::Moved(WindowHandle window, const WindowPoint& point, guint state) {
    Tracking& tracking = Of(window);
    tracking.lastPoint = point;
    tracking.lastState = state;
    if (tracking.hover) {
        RestartHoverTimer(tracking);
    }
}

void CGtkPointerTracking::RestartHoverTimer(Tracking& tracking) {
    StopTimer(tracking);
    if (!tracking.hover) {
        return;
    }
    tracking.hoverTimer = g_timeout_add(static_cast<guint>(tracking.hoverTime),
                                        &CGtkPointerTracking::OnHoverTimer, &tracking);
}

gboolean CGtkPointerTracking::OnHoverTimer(gpointer data) {
    auto* tracking = static_cast<Tracking*>(data);
    // The source goes away when this callback returns, so its id is cleared now; otherwise
    // StopTimer would later remove an id that no longer exists.
    tracking->hoverTimer = 0;
    if (!tracking->hover) {
        return G_SOURCE_REMOVE;
    }
    // Cleared before delivery so that the window can ask for a new hover while handling this one.
    // The entry is not touched after Deliver, as the handler may cause it to be erased.
    tracking->hover = false;
    tracking->owner->m_delivery.Deliver(
        WindowMessage{tracking->window, WM_MOUSEHOVER, MouseKeyState(tracking->lastState),
                      MakePointLParam(tracking->lastPoint.x, tracking->lastPoint.y)},
        true);
    return G_SOURCE_REMOVE;
}

void CGtkPointerTracking::Left(WindowHandle window) {
    const auto found = m_tracking.find(window);
    if (found == m_tracking.end() || !found->second.leave) {
        return;
    }
    // A leave ends all tracking of the request, hover included.
    Tracking& tracking = found->second;
    tracking.leave = false;
    tracking.hover = false;
    StopTimer(tracking);
    m_delivery.Deliver(WindowMessage{window, WM_MOUSELEAVE, 0, 0}, true);
}

// Uses find so that no entry is made for an untracked window; a leave request stays in force.
void CGtkPointerTracking::StopHover(WindowHandle window) {
    const auto found = m_tracking.find(window);
    if (found != m_tracking.end()) {
        found->second.hover = false;
        StopTimer(found->second);
    }
}

gboolean CGtkPointerTracking::OnCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data) {
    auto* record = static_cast<GtkWindowRecord*>(data);
    GtkWindowOwners* owners = record->owners;
    // Moving into a child GDK window, or a crossing caused by a grab, does not count as leaving,
    // nor does any crossing during a move drag.
    if (owners->drag.Window() != nullptr || event->detail == GDK_NOTIFY_INFERIOR ||
        event->mode != GDK_CROSSING_NORMAL) {
        return FALSE;
    }
    owners->tracking.Left(CGtkWindowTable::HandleOf(record));
    return FALSE;
}

}  // namespace gtkplatform
