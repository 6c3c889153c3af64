// Prints "SECONDS WINDOW NAME" for every top-level window mapped on the
// display, SECONDS on the monotonic clock (the clock of Python's
// time.monotonic), WINDOW the window's id in decimal, NAME the title of the
// window or, for a window manager's frame, of the client inside it. Prints
// "ready" once it watches; runs until terminated. With --inside-frames the
// windows mapped inside new windows (the clients inside a reparenting window
// manager's frames) are reported too. The login screen benchmark times its
// lines; the program checks count them to tell that no window became
// visible.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void Stop(int) {
    g_stop = 1;
}

// A window may be gone before it is asked about.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

std::string TitleOf(Display* display, Window window) {
    static const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    static const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name != nullptr) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

// The title of the window or of the first titled window below it, two
// levels deep (a frame holds the client, sometimes inside one more window).
std::string FindTitle(Display* display, Window window, int depth) {
    std::string title = TitleOf(display, window);
    if (!title.empty() || depth == 0) {
        return title;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return title;
    }
    for (unsigned int i = 0; i < count && title.empty(); ++i) {
        title = FindTitle(display, children[i], depth - 1);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return title;
}

double Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    const bool insideFrames = argc > 1 && std::strcmp(argv[1], "--inside-frames") == 0;
    if (argc > 2 || (argc == 2 && !insideFrames)) {
        std::fprintf(stderr, "usage: x11_map_watch [--inside-frames]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11_map_watch: no display\n");
        return 2;
    }
    XSetErrorHandler(&IgnoreErrors);
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    const int fd = ConnectionNumber(display);
    while (!g_stop) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify) {
                const double when = Now();
                const std::string title = FindTitle(display, event.xmap.window, 2);
                std::printf("%.6f %lu %s\n", when, event.xmap.window, title.c_str());
                std::fflush(stdout);
            } else if (event.type == CreateNotify && insideFrames) {
                XSelectInput(display, event.xcreatewindow.window, SubstructureNotifyMask);
            }
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{0, 200000};
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    XCloseDisplay(display);
    return 0;
}
