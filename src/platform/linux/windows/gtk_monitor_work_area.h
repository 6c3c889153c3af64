#pragma once
// Which monitor a window is on, as Windows' MonitorFromWindow decides with
// MONITOR_DEFAULTTONEAREST: the monitor sharing the most of the window's
// rectangle, or, where none does, the one nearest to it. Pure geometry: the
// monitors' rectangles are the caller's to get from GDK.

#include <cstddef>
#include <vector>

#include "platform/window_types.h"

namespace gtkplatform {

// The index into monitors (which must not be empty). A window of no size
// counts as its top-left pixel.
std::size_t MonitorOfRectangle(const std::vector<WindowRect>& monitors, const WindowRect& window);

}  // namespace gtkplatform
