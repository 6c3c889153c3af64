// The window tests' main: GTK on a display of the program's own.

#include <gtest/gtest.h>

#include <cstring>

#include "private_display.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    PrivateDisplay display;
    if (!display.Start()) {
        std::fprintf(stderr, "no private display: Xvfb or openbox missing\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
