#pragma once
// A helper of the GTK toolkit's start: how the launcher's GTK reaches the
// screen, always through its X11 backend, on an X server or on a Wayland
// session's XWayland. GTK's Wayland backend, which it would pick whenever
// WAYLAND_DISPLAY is set, lets no program place its own windows, and the login
// screen is two windows placed over each other (see docs/wayland.md).
//
// Cannot: run on a Wayland session without XWayland: the launcher then ends
// with kNoX11DisplayExitCode.

namespace gtkplatform {

// The exit code of a run that needs the screen and finds no X display.
constexpr int kNoX11DisplayExitCode = 1;

// The class part of WM_CLASS of every window (as the desktop entry's
// StartupWMClass names it, so docks know the windows as the launcher's).
const char* WindowClassName();

// Starts GTK on the X11 backend with the windows' class; false when no X
// display can be opened.
bool StartToolkitOnX11();

// Says on the diagnostic channel that the launcher needs an X11 display or
// XWayland, and ends the process with kNoX11DisplayExitCode.
[[noreturn]] void EndForWantOfX11Display();

}  // namespace gtkplatform
