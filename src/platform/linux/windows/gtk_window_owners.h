#pragma once
// A helper of CGtkWindowSystem.
// The owners the GTK window system delegates to, each of one concern, made
// together so each can reach the ones it works with. A window's GTK signal
// handlers reach them from the window's record.

#include "platform/linux/windows/gtk_full_screen.h"
#include "platform/linux/windows/gtk_move_drag.h"
#include "platform/linux/windows/gtk_pointer_tracking.h"
#include "platform/linux/windows/gtk_window_delivery.h"
#include "platform/linux/windows/gtk_window_input.h"
#include "platform/linux/windows/gtk_window_painting.h"
#include "platform/linux/windows/gtk_window_placement.h"
#include "platform/linux/windows/gtk_window_record.h"
#include "platform/linux/windows/gtk_window_shape.h"
#include "platform/linux/windows/gtk_window_timers.h"

namespace gtkplatform {

class CGtkWindowSystem;

struct GtkWindowOwners {
    explicit GtkWindowOwners(IGtkWindowDelivery& windowDelivery)
        : delivery(windowDelivery),
          timers(windowDelivery),
          painting(table, [this](GtkWindowRecord& record) { shapes.Update(record); }),
          shapes(table, painting),
          tracking(windowDelivery),
          placement(table, painting, shapes, windowDelivery),
          drag(table, placement, tracking),
          fullScreen(placement),
          input(table, windowDelivery, drag, tracking) {}
    GtkWindowOwners(const GtkWindowOwners&) = delete;
    GtkWindowOwners& operator=(const GtkWindowOwners&) = delete;

    // Every owner lets go of what it kept for the window, whose handle may
    // name another window from now on.
    void Forget(WindowHandle window) {
        timers.KillAllOf(window);
        painting.Forget(window);
        shapes.Forget(window);
        tracking.Forget(window);
        placement.Forget(window);
        fullScreen.Forget(window);
        input.Forget(window);
    }

    CGtkWindowSystem* system = nullptr;  // for the handlers of registered children
    IGtkWindowDelivery& delivery;
    CGtkWindowTable table;
    CGtkWindowTimers timers;
    CGtkWindowPainting painting;
    CGtkWindowShapes shapes;
    CGtkPointerTracking tracking;
    CGtkWindowPlacement placement;
    CGtkMoveDrag drag;
    CGtkFullScreen fullScreen;
    CGtkWindowInput input;
};

}  // namespace gtkplatform
