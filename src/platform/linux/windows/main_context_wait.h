#pragma once
// A helper of the tray item and the URL cache: waiting on the main thread for
// an asynchronous call without stopping the program: the default main context
// keeps running, so posted messages, handed-over work, input and redraws go
// on, as in a modal loop.

namespace gtkplatform {

// Runs the default main context until done is true. For calls whose
// callback sets it in any case (a D-Bus call answers or times out).
void RunMainContextUntil(const bool& done);

}  // namespace gtkplatform
