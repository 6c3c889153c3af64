// The monitor a window is on, as MonitorFromWindow with
// MONITOR_DEFAULTTONEAREST picks it.

#include <gtest/gtest.h>

#include "platform/linux/windows/gtk_monitor_work_area.h"

namespace {

TEST(MonitorOfRectangle, MostOfTheWindowElseTheNearestMonitor) {
    // Two monitors side by side, the right one taller, and one below the
    // left one.
    const std::vector<WindowRect> monitors{
        {0, 0, 1600, 900}, {1600, 0, 3520, 1080}, {0, 900, 1600, 1800}};
    struct Case {
        const char* name;
        WindowRect window;
        std::size_t monitor;
    };
    const Case cases[] = {
        {"inside the left one", {100, 100, 1350, 800}, 0},
        {"mostly on the right one", {1000, 100, 2250, 800}, 1},
        {"mostly on the left one", {1000, 100, 2200, 300}, 0},
        {"mostly below", {100, 800, 500, 1300}, 2},
        {"off the left edge", {-900, 100, -100, 400}, 0},
        {"right of everything", {4000, 500, 4100, 600}, 1},
        {"below the right one, nearer to it", {3000, 1200, 3100, 1300}, 1},
        {"no size, at a point of the right one", {2000, 50, 2000, 50}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gtkplatform::MonitorOfRectangle(monitors, c.window), c.monitor) << c.name;
    }
}

}  // namespace
