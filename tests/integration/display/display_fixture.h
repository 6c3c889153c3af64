#pragma once
// The window system and drawing on the private display, with one recording
// window procedure, helpers to wait for the display and X requests to read
// what the server really has (mapping, position, shape, pixels) and to
// move the pointer and press keys through XTest.

#include <gtest/gtest.h>
// After GoogleTest: Xlib defines macros such as None and Bool.
#include <gdk/gdkx.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/linux/windows/cairo_graphics.h"
#include "platform/linux/windows/gtk_window_system.h"
#include "platform/linux/windows/linux_resources.h"

// Runs the main context until the condition holds or the time is up.
bool PumpMainContextUntil(const std::function<bool()>& condition, int milliseconds);

class DisplayTest : public ::testing::Test {
public:
    // Input through XTest.
    void MovePointer(int x, int y);
    void Button(int button, bool press);
    void Key(unsigned keysym, bool press);

protected:
    void SetUp() override;
    void TearDown() override;

    // A window of the test class (CS_DBLCLKS), top-level when parent is null.
    WindowHandle CreateWindow(int x, int y, int width, int height, std::uint32_t exStyle = 0,
                              WindowHandle parent = nullptr, std::uint32_t style = WS_POPUP,
                              void* parameter = nullptr);

    // Runs the main context until the condition holds or the time is up.
    bool PumpUntil(const std::function<bool()>& condition, int milliseconds = 3000);
    void Pump(int milliseconds);

    // What the X server has for the window.
    ::Window XidOf(WindowHandle window);
    bool Viewable(WindowHandle window);
    bool ScreenOrigin(WindowHandle window, int& x, int& y);
    std::vector<XRectangle> BoundingShape(WindowHandle window);
    std::uint32_t PixelAt(WindowHandle window, int x, int y);  // 0xRRGGBB

    // Messages the procedure received, and handlers tests put in its way.
    std::vector<WindowMessage> MessagesOf(MessageId message);
    static DisplayTest* s_current;
    static LResult Procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

    gtkplatform::CLinuxResources resources;
    gtkplatform::CGtkWindowSystem windows;
    gtkplatform::CCairoGraphics graphics{resources, windows};
    std::vector<WindowMessage> received;
    std::map<MessageId, std::function<LResult(const WindowMessage&)>> handlers;
    // The colour WM_PAINT fills the window with (0xRRGGBB), per window.
    std::map<WindowHandle, std::uint32_t> fill;
    Display* input = nullptr;  // a connection of its own for XTest
};

// The atoms of the window's _NET_WM_STATE, as the window manager set them.
std::vector<std::string> WindowStates(Display* display, ::Window window);
bool Has(const std::vector<std::string>& states, const char* state);

// Messages as (x, y) of their lParam.
inline int PointX(LParam lParam) {
    return static_cast<std::int16_t>(lParam & 0xFFFF);
}
inline int PointY(LParam lParam) {
    return static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
}
