#pragma once
// A virtual display of the test program's own (Xvfb with openbox), so
// window tests neither share the pointer and focus with other tests nor
// depend on the caller's display. Started by the program's main before GTK.

#include <sys/types.h>

class PrivateDisplay {
public:
    PrivateDisplay() = default;
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Starts the server and the window manager and points DISPLAY at them.
    bool Start();

private:
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
};
