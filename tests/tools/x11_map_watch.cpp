// Prints one line for every window mapped on the display, children of the
// root and, through a reparenting window manager, their frames. Runs until
// killed; the checks count its lines to tell that no window became visible.

#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <ctime>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void Stop(int) {
    g_stop = 1;
}
// A window may be gone before the watcher selects its events; that is no
// reason to stop watching.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}
}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11_map_watch: no display\n");
        return 2;
    }
    XSetErrorHandler(&IgnoreErrors);
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    while (!g_stop) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify) {
                std::printf("mapped 0x%lx\n", event.xmap.window);
                std::fflush(stdout);
            } else if (event.type == CreateNotify) {
                // Mapping of windows inside new frames is reported there.
                XSelectInput(display, event.xcreatewindow.window, SubstructureNotifyMask);
            }
        }
        struct timespec pause = {0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    XCloseDisplay(display);
    return 0;
}
