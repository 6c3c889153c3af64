#pragma once
// A helper of CGtkWindowSystem, one of the owners it delegates to.
// The move drag of SC_MOVE (WM_SYSCOMMAND 0xF011 / 0xF012): the program
// moves the window itself while the button is held, with the pointer
// grabbed, and sends WM_MOVE at every step, so a window that follows this one
// on WM_MOVE moves along during the drag. A window manager's own move would
// report the new position only at the drop. Escape puts the window back.

#include <gtk/gtk.h>

#include "platform/linux/windows/gtk_pointer_tracking.h"
#include "platform/linux/windows/gtk_window_placement.h"
#include "platform/linux/windows/gtk_window_record.h"

namespace gtkplatform {

class CGtkMoveDrag {
public:
    CGtkMoveDrag(CGtkWindowTable& table, CGtkWindowPlacement& placement,
                 CGtkPointerTracking& tracking)
        : m_table(table), m_placement(placement), m_tracking(tracking) {}

    // The window being dragged; null without a drag.
    WindowHandle Window() const { return m_window; }
    // Starts a drag of a mapped top-level window while a button is held.
    bool Start(GtkWindowRecord& record);
    // An event during the drag; true when the drag took it.
    bool Continue(GdkEvent* event);
    void End();

private:
    WindowPoint DraggedTo(GdkEvent* event) const;

    CGtkWindowTable& m_table;
    CGtkWindowPlacement& m_placement;
    CGtkPointerTracking& m_tracking;
    WindowHandle m_window = nullptr;
    WindowPoint m_startPointer;
    WindowPoint m_startWindow;
    GdkSeat* m_seat = nullptr;
};

}  // namespace gtkplatform
