#pragma once
// A helper of CGtkWindowSystem: a termination request (SIGTERM, SIGINT) ends
// the program promptly whatever is open: the loop's own quit closes message
// boxes and menus, the other dialogs of the process (a page's print dialog, a
// file chooser) are closed here, and should anything still hold the main
// thread the process ends by itself after a short wait.

#include "platform/linux/windows/termination_deadline.h"

namespace gtkplatform {

// Answers every open GTK dialog of the process as closed by the window
// manager, which ends the loop each one runs. Main thread only.
void CloseOpenDialogs();

}  // namespace gtkplatform
