#pragma once
// How GTK pieces that live inside a top-level window of the window system
// (the browser engine) reach it: the container their widget goes in, and a
// window handle of their own that the window system knows.

#include <gtk/gtk.h>

#include "platform/window_types.h"

namespace gtkplatform {

class IGtkChildHost {
public:
    virtual ~IGtkChildHost() = default;
    // The fixed-position container of the window's client area, in which a
    // child widget is placed at client coordinates (gtk_fixed_put and
    // gtk_fixed_move); null for an unknown window.
    virtual GtkFixed* ChildContainer(WindowHandle parent) = 0;
    // Starts GTK for a child widget made before it goes into the parent's
    // container, so the widget can begin its work (a page's load) before
    // the windows waiting for GTK get their widgets, which ChildContainer
    // then makes. False without a display or for a window that cannot hold
    // a child.
    virtual bool PrepareChild(WindowHandle parent) = 0;
    // Gives a child widget placed in the parent's container a window handle:
    // messages, visibility, IsChild tests and keyboard messages of the
    // focused child then carry it. The handle is released exactly once: when
    // the widget is destroyed, or with the parent. There is no release by
    // handle value: once released, the value may name another window.
    virtual WindowHandle RegisterChild(WindowHandle parent, GtkWidget* child) = 0;
};

}  // namespace gtkplatform
