// The window system's pointer and keyboard calls: cursors, the key and
// button state, the pointer position, hover and leave tracking, and the
// handler every GDK event of the process passes on its way to GTK.

#include "platform/linux/windows/gtk_input_translation.h"
#include "platform/linux/windows/gtk_window_system.h"

namespace gtkplatform {

bool CGtkWindowSystem::ReleaseMouseCapture() {
    // The program takes no capture of its own; the pointer grab of a press
    // ends with its release, and a move drag takes the pointer over.
    return true;
}

CursorHandle CGtkWindowSystem::LoadStandardCursor(int id) {
    const int key = id == kCursorHand ? kCursorHand : kCursorArrow;
    auto found = m_cursors.find(key);
    if (found == m_cursors.end()) {
        GdkDisplay* display = EnsureToolkit() ? gdk_display_get_default() : nullptr;
        if (display == nullptr) {
            return nullptr;
        }
        GdkCursor* cursor =
            gdk_cursor_new_from_name(display, key == kCursorHand ? "pointer" : "default");
        if (cursor == nullptr) {
            cursor =
                gdk_cursor_new_for_display(display, key == kCursorHand ? GDK_HAND2 : GDK_LEFT_PTR);
        }
        found = m_cursors.emplace(key, CObjectRef<GdkCursor>(cursor)).first;
    }
    return reinterpret_cast<CursorHandle>(found->second.Get());
}

CursorHandle CGtkWindowSystem::SetCursor(CursorHandle cursor) {
    return reinterpret_cast<CursorHandle>(
        m_owners.input.SetCursor(reinterpret_cast<GdkCursor*>(cursor)));
}

std::int16_t CGtkWindowSystem::GetKeyState(int virtualKey) {
    // The state of the input event being handled, with the event's own
    // button or modifier key folded in (GDK reports the state before it).
    return KeyStateFromModifiers(m_owners.input.EventState(), virtualKey);
}

bool CGtkWindowSystem::IsMouseButtonDown(int virtualKey) {
    GdkDisplay* display = m_toolkitReady ? gdk_display_get_default() : nullptr;
    GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr) {
        return false;
    }
    // Asks the display server, not the event being handled.
    GdkModifierType mask = static_cast<GdkModifierType>(0);
    gdk_device_get_state(pointer, gdk_get_default_root_window(), nullptr, &mask);
    return (mask & (virtualKey == VK_RBUTTON ? GDK_BUTTON3_MASK : GDK_BUTTON1_MASK)) != 0;
}

bool CGtkWindowSystem::GetCursorPosition(WindowPoint& point) {
    GdkDisplay* display = m_toolkitReady ? gdk_display_get_default() : nullptr;
    GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr) {
        return false;
    }
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    point = WindowPoint{x, y};
    return true;
}

bool CGtkWindowSystem::TrackMouse(WindowHandle window, std::uint32_t flags, int hoverTime) {
    if (Find(window) == nullptr) {
        return false;
    }
    m_owners.tracking.Track(window, flags, hoverTime);
    return true;
}

void CGtkWindowSystem::OnGdkEvent(GdkEvent* event, gpointer data) {
    // Every event of the process comes here before GTK sees it, so input of
    // a window is translated before any widget in it (the browser's
    // included) takes it.
    auto* self = static_cast<CGtkWindowSystem*>(data);
    if (!self->m_owners.input.Translate(event)) {
        gtk_main_do_event(event);
    }
}

}  // namespace gtkplatform
