/*
 * Opens addresses through GIO and toggles the show-desktop state by talking to the X server
 * directly. Both address methods share LaunchDefaultHandler, which reports a failure only to
 * Diagnose. ToggleDesktop opens its own display connection for each call, checks that a window
 * manager answers and supports the state, then asks it for the opposite of the current one.
 */
#include "platform/linux/desktop/linux_shell.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gio/gio.h>

#include <string>

#include "base/diagnostics.h"
#include "platform/linux/files/utf8.h"

namespace gtkplatform {

namespace {

// An open X display, closed on every path.
class CDisplay {
public:
    // A null name takes the display from the DISPLAY variable; Get returns null when it cannot be
    // opened.
    CDisplay() : m_display(XOpenDisplay(nullptr)) {}
    ~CDisplay() {
        if (m_display != nullptr) {
            XCloseDisplay(m_display);
        }
    }
    CDisplay(const CDisplay&) = delete;
    CDisplay& operator=(const CDisplay&) = delete;
    Display* Get() const { return m_display; }

private:
    Display* m_display;
};

// Reads a 32-bit property of a window; false when it is missing.
bool ReadLongs(Display* display, Window window, Atom property, Atom type,
               std::basic_string<unsigned long>& values) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // Offset and length count 32-bit units, so at most 4096 values are read.
    const int status = XGetWindowProperty(display, window, property, 0, 4096, False, type,
                                          &actualType, &actualFormat, &count, &remaining, &data);
    const bool ok =
        status == Success && actualType == type && actualFormat == 32 && data != nullptr;
    if (ok) {
        // Xlib hands format 32 items over as unsigned long, 8 bytes each on 64-bit Linux, so count
        // is a number of longs. The copy must come before XFree.
        values.assign(reinterpret_cast<unsigned long*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return ok;
}

// True when a window manager that follows EWMH runs: the root's check window
// names itself in the same property.
bool WindowManagerAnswers(Display* display, Window root) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    std::basic_string<unsigned long> rootValue;
    std::basic_string<unsigned long> childValue;
    if (!ReadLongs(display, root, check, XA_WINDOW, rootValue) || rootValue.empty()) {
        return false;
    }
    const Window child = rootValue[0];
    return ReadLongs(display, child, check, XA_WINDOW, childValue) && !childValue.empty() &&
           childValue[0] == child;
}

// The desktop's default handler for the address's scheme (mimeapps.list), as
// gtk_show_uri does; no helper program such as xdg-open is needed.
void LaunchDefaultHandler(const std::wstring& url) {
    const std::string address = EncodeUtf8(url);
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) {
        Diagnose(L"opening " + url, DecodeUtf8Lenient(error != nullptr ? error->message : "?"));
        g_clear_error(&error);
    }
}

}  // namespace

void CLinuxShell::OpenUrlInBrowser(const std::wstring& url) {
    LaunchDefaultHandler(url);
}

void CLinuxShell::OpenMailAddress(const std::wstring& url) {
    LaunchDefaultHandler(url);
}

bool CLinuxShell::ToggleDesktop() {
    CDisplay display;
    if (display.Get() == nullptr) {
        return false;
    }
    Display* x = display.Get();
    const Window root = DefaultRootWindow(x);
    if (!WindowManagerAnswers(x, root)) {
        return false;
    }
    const Atom showingDesktop = XInternAtom(x, "_NET_SHOWING_DESKTOP", False);
    std::basic_string<unsigned long> supported;
    // _NET_SUPPORTED lists the atoms of the hints that the window manager honours; one that lacks
    // this atom would ignore the request.
    if (!ReadLongs(x, root, XInternAtom(x, "_NET_SUPPORTED", False), XA_ATOM, supported) ||
        supported.find(showingDesktop) == std::basic_string<unsigned long>::npos) {
        return false;
    }
    std::basic_string<unsigned long> state;
    // A missing or empty property counts as not showing, so the request then is to show the
    // desktop.
    const bool showing =
        ReadLongs(x, root, showingDesktop, XA_CARDINAL, state) && !state.empty() && state[0] != 0;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = root;
    event.xclient.message_type = showingDesktop;
    event.xclient.format = 32;
    event.xclient.data.l[0] = showing ? 0 : 1;
    // EWMH requests go to the root with these two masks, so that the window manager receives them.
    XSendEvent(x, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Waits until the server has processed the event; true means that the request was sent, not
    // that the window manager has acted on it.
    XSync(x, False);
    return true;
}

}  // namespace gtkplatform
