// The window tests' main: GTK on a display and a session bus of the
// program's own.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "private_display.h"
#include "private_session_bus.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    // The accessibility bridge would look for its own bus on the session bus.
    setenv("NO_AT_BRIDGE", "1", 1);
    PrivateSessionBus bus;
    if (!bus.Start()) {
        std::fprintf(stderr, "no private session bus: dbus-daemon missing\n");
        return 1;
    }
    PrivateDisplay display;
    if (!display.Start()) {
        std::fprintf(stderr, "no private display: Xvfb or openbox missing\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
