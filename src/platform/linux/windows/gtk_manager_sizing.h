#pragma once
// A helper of CGtkWindowSystem, one of the owners it delegates to.
// Takes a top-level window out of the full-screen and maximised states that
// the window manager gave it by itself, so the program's own placement holds
// (see gtk_manager_sizing.cpp).

#include "platform/linux/windows/gtk_window_record.h"

namespace gtkplatform {

void LeaveManagerSizing(const GtkWindowRecord& record);

}  // namespace gtkplatform
