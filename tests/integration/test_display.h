#pragma once
// GTK on the test run's shared virtual display. Many test processes connect
// to it at once; under load a connection is now and then refused, so the
// opening is tried again for a few seconds before a test gives up.

#include <gtk/gtk.h>

#include <chrono>
#include <thread>

inline bool OpenTestDisplay() {
    for (int attempt = 0; attempt < 25; ++attempt) {
        if (gtk_init_check(nullptr, nullptr)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}
