#pragma once
// A helper of CGtkWindowSystem.
// How the owners of the GTK window system hand messages to the windows: to
// the procedure (through the message loop's filter first, as input goes), to
// the filter alone, or into the queue.

#include "platform/window_system.h"

namespace gtkplatform {

class IGtkWindowDelivery {
public:
    virtual ~IGtkWindowDelivery() = default;
    // The window's procedure gets the message, after the loop's filter when
    // filtered (the filter may take it); 0 for an unknown window.
    virtual LResult Deliver(const WindowMessage& message, bool filtered) = 0;
    // Only the loop's filter sees the message: input a GTK widget keeps.
    virtual void ShowToFilter(const WindowMessage& message) = 0;
    // Into the queue every loop takes from.
    virtual void PostMessage(const WindowMessage& message) = 0;
};

}  // namespace gtkplatform
