#pragma once
// Placing a window on a monitor's work area with the arithmetic the launcher
// has always used on Windows, where the primary monitor starts at 0, 0: the
// work area's right and bottom serve as its size and its own left and top
// are not added (a window may lie partly under a task bar on the left). The
// same arithmetic runs from the monitor's origin, so a monitor elsewhere on
// the desktop gets the window where that monitor is.

#include "platform/window_types.h"

// The top-left corner of a window of that size centred on the work area,
// divided with truncation toward zero.
WindowPoint CentredOnWorkArea(const MonitorArea& area, int width, int height);

// The window that fills the work area: left and top are the corner, right
// and bottom the width and height.
WindowRect FillingWorkArea(const MonitorArea& area);
