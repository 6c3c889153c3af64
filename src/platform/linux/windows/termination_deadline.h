#pragma once
// Should anything still hold the main thread after a termination request
// (SIGTERM, SIGINT), the process ends by itself after a short wait.

#include <chrono>

namespace gtkplatform {

// How long the program may take to end after a termination request.
inline constexpr std::chrono::milliseconds kTerminationDeadline{800};

// Ends the process with 0 once the deadline has passed, unless it ended
// before; from the first call on, later calls change nothing.
void StartTerminationDeadline(std::chrono::milliseconds deadline = kTerminationDeadline);

}  // namespace gtkplatform
