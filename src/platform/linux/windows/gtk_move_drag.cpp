// The move drag of SC_MOVE (see gtk_move_drag.h).

#include "platform/linux/windows/gtk_move_drag.h"

#include <gdk/gdkkeysyms.h>

namespace gtkplatform {

// Carries a window along with the pointer from a held button to its release. Start stores where
// the pointer and the window were, grabs the pointer and sets m_window, which blocks a second drag
// until End clears it. Continue then works out each position from that stored pair, not from the
// previous step, so rounding does not add up over a long drag.
bool CGtkMoveDrag::Start(GtkWindowRecord& record) {
    if (m_window != nullptr || record.widget == nullptr || !record.mapped) {
        return false;
    }
    GdkWindow* window = gtk_widget_get_window(record.widget);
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
    m_window = CGtkWindowTable::HandleOf(&record);
    m_startPointer = WindowPoint{pointerX, pointerY};
    m_startWindow = WindowPoint{record.x, record.y};
    m_seat = seat;
    gdk_seat_grab(seat, window, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr,
                  gtk_get_current_event(), nullptr, nullptr);
    m_tracking.StopHover(m_window);
    return true;
}

// Adds the pointer's total travel to the window's starting place. With the window at x 100 and the
// pointer starting at 400, an event at 430.7 is cut to 430 and gives 130.
WindowPoint CGtkMoveDrag::DraggedTo(GdkEvent* event) const {
    double rootX = 0, rootY = 0;
    gdk_event_get_root_coords(event, &rootX, &rootY);
    return WindowPoint{m_startWindow.x + static_cast<int>(rootX) - m_startPointer.x,
                       m_startWindow.y + static_cast<int>(rootY) - m_startPointer.y};
}

bool CGtkMoveDrag::Continue(GdkEvent* event) {
    // Looked up by handle on every event, since the window may be gone before the button is
    // released; the drag then ends and the event is not taken.
    GtkWindowRecord* record = m_table.Find(m_window);
    if (record == nullptr) {
        End();
        return false;
    }
    switch (event->type) {
        case GDK_MOTION_NOTIFY:
        case GDK_BUTTON_RELEASE: {
            const WindowPoint to = DraggedTo(event);
            // The target is already computed here, because End resets the start points it depends
            // on.
            if (event->type == GDK_BUTTON_RELEASE) {
                End();
            }
            m_placement.MoveTo(*record, to.x, to.y, true);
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
                // Copied first, as End clears m_startWindow.
                const WindowPoint back = m_startWindow;
                End();
                m_placement.MoveTo(*record, back.x, back.y, true);
            }
            return true;
        case GDK_GRAB_BROKEN:
            End();
            return false;
        default:
            return false;
    }
}

// May be called without a drag: a null m_seat skips the ungrab.
void CGtkMoveDrag::End() {
    if (m_seat != nullptr) {
        gdk_seat_ungrab(m_seat);
    }
    m_window = nullptr;
    m_startPointer = WindowPoint{};
    m_startWindow = WindowPoint{};
    m_seat = nullptr;
}

}  // namespace gtkplatform
