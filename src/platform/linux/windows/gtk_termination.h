#pragma once
// A helper of CGtkWindowSystem: a termination request (SIGTERM, SIGINT) ends
// the program promptly whatever is open: the loop's own quit closes message
// boxes and menus, the other dialogs of the process (a page's print dialog, a
// file chooser) are closed here, and should anything still hold the main
// thread the process ends by itself after a short wait.

#include <chrono>

namespace gtkplatform {

// How long the program may take to end after a termination request.
inline constexpr std::chrono::milliseconds kTerminationDeadline{800};

// Answers every open GTK dialog of the process as closed by the window
// manager, which ends the loop each one runs. Main thread only.
void CloseOpenDialogs();

// Ends the process with 0 once the deadline has passed, unless it ended
// before; from the first call on, later calls change nothing.
void StartTerminationDeadline(std::chrono::milliseconds deadline = kTerminationDeadline);

}  // namespace gtkplatform
