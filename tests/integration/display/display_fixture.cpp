/*
 * Drives real windows on an X display and checks them from outside. Messages come in through one
 * static procedure, which finds the running test through s_current, records each message and then
 * lets a test's handler, the fill colour or the default procedure answer it. GTK works over its
 * own connection, while the checks and the simulated input go through a second one, so they show
 * what the server has and not what the toolkit believes. Neither side advances unless the main
 * context runs, so tests pump after an action before they look at its result.
 */
#include "display_fixture.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <thread>

DisplayTest* DisplayTest::s_current = nullptr;

void DisplayTest::SetUp() {
    // Set before any window exists, because Procedure uses s_current without a null check.
    s_current = this;
    windows.InitializeUiThread();
    // These tests look at the windows on the display from their creation on.
    ASSERT_TRUE(windows.EnsureToolkit());
    ASSERT_NE(gdk_display_get_default(), nullptr);
    platform::WindowClassInfo info;
    info.style = CS_DBLCLKS;
    info.procedure = &DisplayTest::Procedure;
    info.className = L"XqVantel";
    ASSERT_TRUE(windows.RegisterSharedClass(info));
    input = XOpenDisplay(nullptr);
    ASSERT_NE(input, nullptr);
}

void DisplayTest::TearDown() {
    windows.UninitializeUiThread();
    // Lets work still queued by the window system run while s_current is set, since a late message
    // would still go through Procedure.
    Pump(50);
    // Null when SetUp stopped at an earlier assertion; GoogleTest calls TearDown even then.
    if (input != nullptr) {
        XCloseDisplay(input);
    }
    s_current = nullptr;
}

LResult DisplayTest::Procedure(WindowHandle window, MessageId message, WParam wParam,
                               LParam lParam) {
    DisplayTest* self = s_current;
    const WindowMessage record{window, message, wParam, lParam};
    // Recorded before any handler runs, so a message is kept even when its handler destroys the
    // window.
    self->received.push_back(record);
    const auto handler = self->handlers.find(message);
    if (handler != self->handlers.end()) {
        // A handler replaces both the painting and the default procedure, and its result goes back
        // to the sender.
        return handler->second(record);
    }
    if (message == WM_PAINT && self->fill.count(window) != 0) {
        auto context = self->graphics.BeginPaint(window);
        // A 1 x 1 bitmap of the colour, stretched over the window.
        const std::uint32_t colour = self->fill[window];
        platform::BitmapPixels pixels;
        pixels.width = 1, pixels.height = 1;
        // Lowest byte first: 0x3060A0 becomes A0, 60, 30, which is blue, green, red.
        pixels.bgr = {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                      static_cast<std::uint8_t>(colour >> 16)};
        BitmapHandle bitmap = self->graphics.CreateKeyedBitmap(pixels);
        auto memory = self->graphics.CreateMemoryContext(context.get());
        BitmapHandle old = memory->SelectBitmap(bitmap);
        const WindowRect client = self->windows.GetClientRect(window);
        context->StretchBlt(0, 0, client.right, client.bottom, *memory, 0, 0, 1, 1, SRCCOPY);
        // The bitmap must be out of the memory context before it is deleted, as GDI's rules have
        // it.
        memory->SelectBitmap(old);
        self->graphics.DeleteBitmap(bitmap);
        return 0;
    }
    return self->windows.DefaultProcedure(window, message, wParam, lParam);
}

WindowHandle DisplayTest::CreateWindow(int x, int y, int width, int height, std::uint32_t exStyle,
                                       WindowHandle parent, std::uint32_t style, void* parameter) {
    return windows.CreateNativeWindow(exStyle, L"XqVantel", L"test", style, x, y, width, height,
                                      parent, nullptr, parameter);
}

bool PumpMainContextUntil(const std::function<bool()>& condition, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        // The time is checked only between iterations, so a slow callback can overrun it. A
        // condition that already holds returns true without running the context at all.
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        // Does not block: a change seen only over the second connection would not wake the
        // context, and the deadline could pass unnoticed. The short sleep keeps an idle wait from
        // using a whole processor.
        if (!g_main_context_iteration(nullptr, FALSE)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    return true;
}

bool DisplayTest::PumpUntil(const std::function<bool()>& condition, int milliseconds) {
    return PumpMainContextUntil(condition, milliseconds);
}

void DisplayTest::Pump(int milliseconds) {
    PumpUntil([] { return false; }, milliseconds);
}

::Window DisplayTest::XidOf(WindowHandle window) {
    GtkWidget* widget = windows.WidgetOf(window);
    GdkWindow* gdkWindow = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    // 0 when the handle has no widget, as after its window is destroyed, or when the widget has no
    // GDK window yet.
    return gdkWindow != nullptr ? GDK_WINDOW_XID(gdkWindow) : 0;
}

bool DisplayTest::Viewable(WindowHandle window) {
    XWindowAttributes attributes;
    // IsViewable needs every ancestor to be mapped too, so a mapped child in a hidden parent does
    // not count.
    return XGetWindowAttributes(input, XidOf(window), &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

bool DisplayTest::ScreenOrigin(WindowHandle window, int& x, int& y) {
    ::Window child = 0;
    return XTranslateCoordinates(input, XidOf(window), DefaultRootWindow(input), 0, 0, &x, &y,
                                 &child) != 0;
}

std::vector<XRectangle> DisplayTest::BoundingShape(WindowHandle window) {
    // Requests on two connections have no order between them. Syncing GTK's first makes the server
    // handle its pending shape changes before the question arrives over the other.
    XSync(gdk_x11_display_get_xdisplay(gdk_display_get_default()), False);
    int count = 0, ordering = 0;
    XRectangle* rectangles =
        XShapeGetRectangles(input, XidOf(window), ShapeBounding, &count, &ordering);
    std::vector<XRectangle> result(rectangles, rectangles + count);
    if (rectangles != nullptr) {
        XFree(rectangles);
    }
    return result;
}

std::uint32_t DisplayTest::PixelAt(WindowHandle window, int x, int y) {
    XImage* image = XGetImage(input, XidOf(window), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        // Lies above 0xFFFFFF, so a failed read cannot equal a real colour, which is masked to 24
        // bits below.
        return 0xDEADBEEF;
    }
    const std::uint32_t pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

void DisplayTest::MovePointer(int x, int y) {
    // The coordinates are the screen's, not a window's; -1 means the screen the pointer is on.
    XTestFakeMotionEvent(input, -1, x, y, CurrentTime);
    // Without the flush the request could wait in Xlib's buffer while the test pumps only GTK's
    // connection.
    XFlush(input);
}

void DisplayTest::Button(int button, bool press) {
    XTestFakeButtonEvent(input, static_cast<unsigned>(button), press ? True : False, CurrentTime);
    XFlush(input);
}

void DisplayTest::Key(unsigned keysym, bool press) {
    // XTest presses physical keys, so the keysym is turned into its keycode. No modifier is added:
    // a capital letter's keysym presses the plain key unless Shift is pressed as well.
    XTestFakeKeyEvent(input, XKeysymToKeycode(input, keysym), press ? True : False, CurrentTime);
    XFlush(input);
}

std::vector<WindowMessage> DisplayTest::MessagesOf(MessageId message) {
    std::vector<WindowMessage> result;
    for (const WindowMessage& record : received) {
        if (record.message == message) {
            result.push_back(record);
        }
    }
    return result;
}

std::vector<std::string> WindowStates(Display* display, ::Window window) {
    std::vector<std::string> states;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads at most 64 atoms. A window without the property gives null data and so an empty list.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64,
                           False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        // Xlib returns 32-bit properties as an array of longs, even where a long has 64 bits, so
        // the cast to Atom fits.
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(display, atoms[i]);
            states.push_back(name);
            XFree(name);
        }
        XFree(data);
    }
    return states;
}

bool Has(const std::vector<std::string>& states, const char* state) {
    return std::find(states.begin(), states.end(), state) != states.end();
}
