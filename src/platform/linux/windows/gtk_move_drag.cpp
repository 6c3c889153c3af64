// The move drag of SC_MOVE (WM_SYSCOMMAND 0xF011 / 0xF012): the program
// moves the window itself while the button is held, with the pointer
// grabbed, and sends WM_MOVE at every step, so a window that follows this one
// on WM_MOVE moves along during the drag. A window manager's own move would
// report the new position only at the drop. Escape puts the window back.

#include <gdk/gdkkeysyms.h>

#include "platform/linux/windows/gtk_window_system.h"

namespace gtkplatform {

bool CGtkWindowSystem::StartMoveDrag(NativeWindow& native) {
    if (m_drag.window != nullptr || native.widget == nullptr || !native.mapped) {
        return false;
    }
    GdkWindow* window = gtk_widget_get_window(native.widget);
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr) {
        return false;
    }
    GdkModifierType state = static_cast<GdkModifierType>(0);
    gdk_window_get_device_position(window, pointer, nullptr, nullptr, &state);
    // A move by the mouse lasts while a button is held; without one there is
    // nothing to drag.
    if ((state & (GDK_BUTTON1_MASK | GDK_BUTTON3_MASK)) == 0) {
        return false;
    }
    int pointerX = 0, pointerY = 0;
    gdk_device_get_position(pointer, nullptr, &pointerX, &pointerY);
    m_drag.window = HandleOf(&native);
    m_drag.startPointerX = pointerX, m_drag.startPointerY = pointerY;
    m_drag.startWindowX = native.x, m_drag.startWindowY = native.y;
    m_drag.seat = seat;
    gdk_seat_grab(seat, window, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr,
                  gtk_get_current_event(), nullptr, nullptr);
    native.trackHover = false;
    if (native.hoverTimer != 0) {
        g_source_remove(native.hoverTimer);
        native.hoverTimer = 0;
    }
    return true;
}

bool CGtkWindowSystem::ContinueMoveDrag(GdkEvent* event) {
    NativeWindow* native = Find(m_drag.window);
    if (native == nullptr) {
        EndMoveDrag();
        return false;
    }
    double rootX = 0, rootY = 0;
    switch (event->type) {
        case GDK_MOTION_NOTIFY:
        case GDK_BUTTON_RELEASE: {
            gdk_event_get_root_coords(event, &rootX, &rootY);
            const int x = m_drag.startWindowX + static_cast<int>(rootX) - m_drag.startPointerX;
            const int y = m_drag.startWindowY + static_cast<int>(rootY) - m_drag.startPointerY;
            const bool release = event->type == GDK_BUTTON_RELEASE;
            if (release) {
                EndMoveDrag();
            }
            MoveTo(*native, x, y, true);
            if (GdkDisplay* display = gdk_display_get_default()) {
                gdk_display_flush(display);
            }
            return true;
        }
        case GDK_BUTTON_PRESS:
        case GDK_2BUTTON_PRESS:
        case GDK_3BUTTON_PRESS:
            return true;
        case GDK_KEY_PRESS:
            if (event->key.keyval == GDK_KEY_Escape) {
                const int x = m_drag.startWindowX, y = m_drag.startWindowY;
                EndMoveDrag();
                MoveTo(*native, x, y, true);
            }
            return true;
        case GDK_GRAB_BROKEN:
            EndMoveDrag();
            return false;
        default:
            return false;
    }
}

void CGtkWindowSystem::EndMoveDrag() {
    if (m_drag.seat != nullptr) {
        gdk_seat_ungrab(m_drag.seat);
    }
    m_drag = MoveDrag{};
}

}  // namespace gtkplatform
