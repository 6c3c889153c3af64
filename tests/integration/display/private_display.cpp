/*
 * Starts an X server and then a window manager as child processes, and reports success only once
 * both can be used. The server picks a free display number itself and writes it to a pipe, so
 * reading the pipe is also the wait for the server. DISPLAY has to be set before the window
 * manager is forked, which inherits it. The window manager reports nothing back, so a root window
 * property is polled instead. The destructor stops both, the window manager first while its
 * display still exists.
 */
#include "private_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

pid_t Spawn(const char* const arguments[], int keepDescriptor) {
    const pid_t child = fork();
    if (child == 0) {
        // The display goes with the test program, also when it crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        (void)keepDescriptor;
        execvp(arguments[0], const_cast<char* const*>(arguments));
        _exit(127);
    }
    return child;
}

// A missing property also gives Success, with a count of 0, so only the count tells that a window
// manager has announced itself.
bool WindowManagerReady(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool ready =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        count == 1;
    if (data != nullptr) {
        XFree(data);
    }
    return ready;
}

}  // namespace

PrivateDisplay::~PrivateDisplay() {
    for (pid_t process : {m_windowManager, m_server}) {
        if (process > 0) {
            kill(process, SIGTERM);
            waitpid(process, nullptr, 0);
        }
    }
}

bool PrivateDisplay::Start() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return false;
    }
    const std::string descriptor = std::to_string(pipeEnds[1]);
    const char* server[] = {"Xvfb",      "-displayfd", descriptor.c_str(),
                            "-screen",   "0",          "1280x1024x24",
                            "-nolisten", "tcp",        nullptr};
    m_server = Spawn(server, pipeEnds[1]);
    // The parent's copy of the write end has to go, or the read below would never see end of file
    // when Xvfb exits without a number.
    close(pipeEnds[1]);
    char number[32] = {};
    ssize_t length = 0;
    for (;;) {
        const ssize_t got = read(pipeEnds[0], number + length, sizeof(number) - 1 - length);
        if (got <= 0) {
            break;
        }
        length += got;
        if (number[length - 1] == '\n') {
            break;
        }
    }
    close(pipeEnds[0]);
    if (length <= 0) {
        std::fprintf(stderr, "private display: Xvfb did not start\n");
        return false;
    }
    // A report of "99" and a newline has length 3 and gives ":99".
    const std::string name =
        ":" + std::string(number, number[length - 1] == '\n' ? length - 1 : length);
    setenv("DISPLAY", name.c_str(), 1);
    const char* manager[] = {"openbox", nullptr};
    m_windowManager = Spawn(manager, -1);
    Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr) {
        return false;
    }
    bool ready = false;
    // At most 200 tries 25 ms apart, about 5 seconds.
    for (int attempt = 0; attempt < 200 && !ready; ++attempt) {
        ready = WindowManagerReady(display);
        if (!ready) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
    XCloseDisplay(display);
    return ready;
}
