// The Windows window system's forwarders with real windows, beyond its
// contract suite: the default procedure sees the system's creation record,
// placement and client
// coordinates, a redraw with RDW_UPDATENOW paints before it returns,
// layered windows take their pictures and colour keys, mouse tracking
// reports hover and leave, standard cursors load and swap, and the cursor
// position is read in screen coordinates; a window as the insert-after
// window places another directly below it, and the button state read while
// a click's press is handled is the live one.

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/win32/windows/win32_window_system.h"
#include "win32_test_windows.h"

namespace {

using win32platform::ToHandle;
using win32platform::ToHwnd;

using wintest::Pump;
using wintest::Windows;

struct SeenMessage {
    WindowHandle window;
    MessageId message;
    LParam lParam;
};
// Filled by the window procedure, a free function without access to the fixture. Tests clear it
// just before the event they wait for, so that an earlier message cannot satisfy the wait.
std::vector<SeenMessage> g_seen;
int g_paints = 0;
// The live and the queued state of the left button while a press was handled.
bool g_pressLive = false;
bool g_pressQueued = false;

// Notes the messages the tests ask about. Creation, hover and leave messages still go on to the
// default procedure; WM_NCCREATE has to, since answering it with 0 would make the window's
// creation fail. The press and the paint end here.
LResult TestProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_NCCREATE:
        case WM_CREATE:
        case WM_MOUSELEAVE:
        case WM_MOUSEHOVER:
            g_seen.push_back({window, message, lParam});
            break;
        case WM_LBUTTONDOWN:
            g_seen.push_back({window, message, lParam});
            g_pressLive = Windows().IsMouseButtonDown(VK_LBUTTON);
            // GetKeyState follows the messages this thread has taken from its queue, not the
            // button itself; the high bit means down. The cast keeps the sign of the 16-bit state
            // out of the test.
            g_pressQueued =
                (static_cast<std::uint16_t>(Windows().GetKeyState(VK_LBUTTON)) & 0x8000) != 0;
            return 0;
        case WM_PAINT: {
            ++g_paints;
            // Beginning the paint validates the update region. Otherwise Windows would go on
            // producing WM_PAINT and Pump would never run out of messages.
            auto paint = platform::GetPlatform().graphics.BeginPaint(window);
            return 0;
        }
        default:
            break;
    }
    return Windows().DefaultProcedure(window, message, wParam, lParam);
}

// Registers one class with TestProcedure for its windows and keeps every window made through
// Create, so that TearDown can destroy them even when an assertion ends a test early.
class Win32WindowSystem : public ::testing::Test {
protected:
    void SetUp() override {
        Windows().InitializeUiThread();
        platform::WindowClassInfo info;
        info.procedure = &TestProcedure;
        info.instance = GetModuleHandleW(nullptr);
        info.className = kClassName;
        Windows().RegisterSharedClass(info);
        g_seen.clear();
        g_paints = 0;
    }
    void TearDown() override {
        // Newest first, so a child goes before its parent. Destroying the parent first would take
        // the child with it and leave a dead handle in the list.
        for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
            Windows().DestroyNativeWindow(*it);
        }
        // Messages still waiting are run while the thread is set up, so they do not carry over
        // into the next test.
        Pump();
        Windows().UninitializeUiThread();
    }

    // A failed creation returns null and is not kept; the test has to check the handle itself.
    WindowHandle Create(std::uint32_t exStyle, std::uint32_t style, int x, int y, int width,
                        int height, WindowHandle parent = nullptr, void* parameter = nullptr) {
        WindowHandle window =
            Windows().CreateNativeWindow(exStyle, kClassName, L"Tarvolen", style, x, y, width,
                                         height, parent, GetModuleHandleW(nullptr), parameter);
        if (window != nullptr) {
            m_windows.push_back(window);
        }
        return window;
    }

    static constexpr const wchar_t* kClassName = L"TarvolenWin32WindowTest";
    std::vector<WindowHandle> m_windows;
};

// Where the creation parameter goes is in the window system's contract
// suite (contract/window_system_contract.cpp); this is Windows' own.
TEST_F(Win32WindowSystem, DefaultProcedureSeesTheSystemsCreationRecord) {
    int owner = 0;
    WindowHandle top = Create(0, WS_POPUP, 0, 0, 50, 40, nullptr, &owner);
    ASSERT_NE(top, nullptr);
    // The default procedure got the system's creation record for
    // WM_NCCREATE: it set the title from it.
    wchar_t title[32] = {};
    GetWindowTextW(ToHwnd(top), title, 32);
    EXPECT_STREQ(title, L"Tarvolen");

    int childOwner = 0;
    WindowHandle child = Create(0, WS_CHILD, 1, 1, 10, 10, top, &childOwner);
    ASSERT_NE(child, nullptr);
    // The parent is asked of user32 directly, to show that the parent handle passed to Create
    // reached the system.
    EXPECT_EQ(ToHandle(GetParent(ToHwnd(child))), top);
}

TEST_F(Win32WindowSystem, PlacementWorkAreaAndClientCoordinates) {
    const WindowRect work = Windows().GetWorkArea();
    EXPECT_GT(work.right - work.left, 0);
    EXPECT_GT(work.bottom - work.top, 0);
    EXPECT_LE(work.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(work.bottom, GetSystemMetrics(SM_CYSCREEN));

    WindowHandle window = Create(0, WS_POPUP, 0, 0, 120, 80);
    ASSERT_NE(window, nullptr);
    // SWP_NOSIZE makes the two zero sizes ignored, so the window moves to (100, 50) and stays 120
    // by 80.
    ASSERT_TRUE(Windows().SetPosition(window, InsertAfterTop(), 100, 50, 0, 0,
                                      SWP_NOSIZE | SWP_NOACTIVATE));
    const WindowRect client = Windows().GetClientRect(window);
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, 120);
    EXPECT_EQ(client.bottom, 80);
    // A bare popup has no frame, so its client origin is the window's corner, and the later point
    // (5, 7) maps to (100 + 5, 50 + 7) = (105, 57).
    WindowPoint origin{0, 0};
    ASSERT_TRUE(Windows().ClientToScreen(window, origin));
    EXPECT_EQ(origin.x, 100);
    EXPECT_EQ(origin.y, 50);
    WindowPoint inside{5, 7};
    ASSERT_TRUE(Windows().ClientToScreen(window, inside));
    EXPECT_EQ(inside.x, 105);
    EXPECT_EQ(inside.y, 57);
    // The handle stands for no window of this test; the failure has to come back as false.
    WindowPoint unknown{0, 0};
    EXPECT_FALSE(Windows().ClientToScreen(reinterpret_cast<WindowHandle>(0x7FFF0), unknown));

    // One monitor here: the primary one, at the origin, whose work area is
    // SPI_GETWORKAREA's, for no window and for the window on it.
    for (WindowHandle on : {static_cast<WindowHandle>(nullptr), window}) {
        const MonitorArea area = Windows().GetMonitorArea(on);
        EXPECT_EQ(area.monitor.left, 0);
        EXPECT_EQ(area.monitor.top, 0);
        EXPECT_EQ(area.monitor.right, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_EQ(area.monitor.bottom, GetSystemMetrics(SM_CYSCREEN));
        EXPECT_EQ(area.work.left, work.left);
        EXPECT_EQ(area.work.top, work.top);
        EXPECT_EQ(area.work.right, work.right);
        EXPECT_EQ(area.work.bottom, work.bottom);
    }
}

TEST_F(Win32WindowSystem, RedrawWithUpdateNowPaintsBeforeItReturns) {
    WindowHandle window = Create(WS_EX_TOOLWINDOW, WS_POPUP, 10, 10, 60, 40);
    ASSERT_NE(window, nullptr);
    Windows().Show(window, SW_SHOWNOACTIVATE);
    // Gets the first paint after showing out of the way, so the count below starts from a window
    // with nothing left to paint.
    ASSERT_TRUE(Windows().Update(window));
    Pump();
    g_paints = 0;

    const WindowRect area{5, 5, 20, 20};
    ASSERT_TRUE(Windows().RedrawWindow(window, &area, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW));
    // No messages are pumped between the call and this check, so the paint can only have come from
    // inside RedrawWindow.
    EXPECT_EQ(g_paints, 1);
    EXPECT_FALSE(GetUpdateRect(ToHwnd(window), nullptr, FALSE));

    // Without RDW_UPDATENOW the paint waits for the loop.
    ASSERT_TRUE(Windows().RedrawWindow(window, nullptr, RDW_INVALIDATE));
    EXPECT_EQ(g_paints, 1);
    EXPECT_TRUE(GetUpdateRect(ToHwnd(window), nullptr, FALSE));
    Pump();
    EXPECT_EQ(g_paints, 2);
}

TEST_F(Win32WindowSystem, LayeredWindowsTakeTheirPictureAndColourKey) {
    platform::IGraphics& graphics = platform::GetPlatform().graphics;
    platform::PixelImage picture;
    picture.width = 8;
    picture.height = 6;
    // Eight pixels of four bytes make a row of 32 bytes, and six rows make 192. With every byte
    // 128, no colour exceeds its alpha, as premultiplied pixels require.
    picture.pitch = 32;
    picture.bytes.assign(8 * 6 * 4, 128);
    BitmapHandle bitmap = graphics.CreateAlphaBitmap(picture);
    ASSERT_NE(bitmap, nullptr);
    auto memory = graphics.CreateMemoryContext(nullptr);
    BitmapHandle previous = memory->SelectBitmap(bitmap);
    // The constant alpha of 255 leaves the picture's own per-pixel alpha as the only transparency.
    const platform::BlendFunction blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

    WindowHandle skin = Create(WS_EX_LAYERED | WS_EX_TOOLWINDOW, WS_POPUP, 0, 0, 8, 6);
    ASSERT_NE(skin, nullptr);
    const WindowPoint position{100, 50};
    // The window was created at (0, 0); this one call both moves and fills it, so its rectangle
    // must become 100 to 108 by 50 to 56.
    EXPECT_TRUE(graphics.UpdateLayeredWindow(skin, &position, WindowSize{8, 6}, *memory,
                                             WindowPoint{0, 0}, blend));
    RECT placed{};
    GetWindowRect(ToHwnd(skin), &placed);
    EXPECT_EQ(placed.left, 100);
    EXPECT_EQ(placed.top, 50);
    EXPECT_EQ(placed.right, 108);
    EXPECT_EQ(placed.bottom, 56);

    // A window without the layered style takes no picture.
    WindowHandle plain = Create(WS_EX_TOOLWINDOW, WS_POPUP, 0, 0, 8, 6);
    EXPECT_FALSE(graphics.UpdateLayeredWindow(plain, &position, WindowSize{8, 6}, *memory,
                                              WindowPoint{0, 0}, blend));
    // GDI does not delete a bitmap that is still selected into a context, so the previous one goes
    // back first.
    memory->SelectBitmap(previous);
    graphics.DeleteBitmap(bitmap);

    // A separate window, because the attributes read back below exist only for a window set up
    // through them, not for one given a picture.
    WindowHandle keyed = Create(WS_EX_LAYERED | WS_EX_TOOLWINDOW, WS_POPUP, 0, 0, 8, 6);
    ASSERT_TRUE(graphics.SetLayeredAttributes(keyed, kKeyColor, 255, LWA_COLORKEY));
    COLORREF key = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(ToHwnd(keyed), &key, nullptr, &flags));
    EXPECT_EQ(key, kKeyColor);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY));
}

// Runs the thread's messages until one of the kind arrives, for at most
// two seconds.
bool PumpUntil(MessageId message) {
    return wintest::PumpUntil(
        [message] {
            return std::any_of(g_seen.begin(), g_seen.end(), [message](const SeenMessage& seen) {
                return seen.message == message;
            });
        },
        2000);
}

TEST_F(Win32WindowSystem, TrackingReportsHoverAfterRestThenLeave) {
    // Topmost, so that another window does not cover the spot where the cursor rests.
    WindowHandle window = Create(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WS_POPUP, 10, 10, 60, 40);
    ASSERT_NE(window, nullptr);
    Windows().Show(window, SW_SHOWNOACTIVATE);
    SetCursorPos(30, 30);
    Pump();
    g_seen.clear();
    ASSERT_TRUE(Windows().TrackMouse(window, TME_HOVER | TME_LEAVE, 100));
    ASSERT_TRUE(PumpUntil(WM_MOUSEHOVER));
    EXPECT_EQ(g_seen[0].window, window);
    // The message carries client coordinates: the cursor at (30, 30) less the window's corner at
    // (10, 10) is (20, 20).
    EXPECT_EQ(g_seen[0].lParam, MakePointLParam(20, 20));

    // Far outside the window, which covers 10 to 70 by 10 to 50. The leave part of the single
    // request above is still outstanding after the hover, so tracking is not asked for again.
    SetCursorPos(600, 500);
    ASSERT_TRUE(PumpUntil(WM_MOUSELEAVE));
    EXPECT_EQ(g_seen.back().window, window);
}

TEST_F(Win32WindowSystem, StandardCursorsLoadAndSwap) {
    CursorHandle arrow = Windows().LoadStandardCursor(kCursorArrow);
    CursorHandle hand = Windows().LoadStandardCursor(kCursorHand);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(hand, nullptr);
    EXPECT_NE(arrow, hand);
    // Loading a system cursor returns a shared handle, so user32 and the window system must give
    // the same one.
    EXPECT_EQ(arrow, reinterpret_cast<CursorHandle>(LoadCursorW(nullptr, IDC_ARROW)));
    // SetCursor returns the cursor it replaces. This first result depends on what was set before
    // the test and is ignored; the next two calls must return the hand and then the arrow.
    Windows().SetCursor(hand);
    EXPECT_EQ(Windows().SetCursor(arrow), hand);
    EXPECT_EQ(Windows().SetCursor(arrow), arrow);
}

TEST_F(Win32WindowSystem, CursorPositionIsReadInScreenCoordinates) {
    // Two places, so a fixed answer cannot pass, and a start of (-1, -1), so a point left
    // unwritten is noticed. The screen must be larger than 700 by 610, since Windows keeps the
    // cursor within it.
    for (const WindowPoint& where : {WindowPoint{123, 45}, WindowPoint{700, 610}}) {
        ASSERT_TRUE(SetCursorPos(where.x, where.y));
        WindowPoint point{-1, -1};
        ASSERT_TRUE(Windows().GetCursorPosition(point));
        EXPECT_EQ(point.x, where.x);
        EXPECT_EQ(point.y, where.y);
    }
}

// Walks down the z-order from just below the upper window. It says nothing about adjacency, and a
// window is not above itself.
bool IsAbove(WindowHandle upper, WindowHandle lower) {
    for (HWND next = GetWindow(ToHwnd(upper), GW_HWNDNEXT); next != nullptr;
         next = GetWindow(next, GW_HWNDNEXT)) {
        if (next == ToHwnd(lower)) {
            return true;
        }
    }
    return false;
}

TEST_F(Win32WindowSystem, AWindowAsInsertAfterPlacesAnotherDirectlyBelowItWithoutRaisingIt) {
    const std::uint32_t style = WS_POPUP | WS_VISIBLE;
    WindowHandle skin = Create(WS_EX_APPWINDOW, style, 100, 100, 300, 200);
    WindowHandle login = Create(WS_EX_TOOLWINDOW, style, 100, 100, 300, 200);
    WindowHandle other = Create(WS_EX_APPWINDOW, style, 150, 150, 300, 200);
    ASSERT_TRUE(skin && login && other);
    const std::uint32_t keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    // The flags in keep make the zero coordinates and sizes ignored, so only the z-order changes.
    // Raising skin and then other gives, from the top, other, skin, login.
    Windows().SetPosition(skin, InsertAfterTop(), 0, 0, 0, 0, keep);
    Windows().SetPosition(other, InsertAfterTop(), 0, 0, 0, 0, keep);
    ASSERT_TRUE(IsAbove(other, skin));
    ASSERT_TRUE(IsAbove(skin, login));

    // Moves skin from above login to just below it, giving other, login, skin. That other stays
    // above login shows the call did not raise the pair.
    Windows().SetPosition(skin, login, 0, 0, 0, 0, keep);
    EXPECT_TRUE(IsAbove(other, login));
    EXPECT_TRUE(IsAbove(login, skin));
    // IsAbove would accept windows in between; the direct neighbour is checked here.
    EXPECT_EQ(GetWindow(ToHwnd(login), GW_HWNDNEXT), ToHwnd(skin));
    Pump();
}

TEST_F(Win32WindowSystem, AClickWithoutPressTimeIsUpAgainWhileItsPressIsHandled) {
    // Covers 200 to 400 both ways, so the clicks at (300, 300) land in its middle, and being
    // topmost keeps ordinary windows from catching them.
    WindowHandle window = Create(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, 200, 200, 200, 200);
    ASSERT_NE(window, nullptr);
    SetForegroundWindow(ToHwnd(window));
    Pump();
    auto mouse = [](DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        // Absolute input runs from 0 to 65535 across the primary screen, whatever its size. On a
        // screen 1920 wide, 300 becomes 300 * 65535 / 1919, rounded to 10245.
        input.mi.dx = MulDiv(300, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(300, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
        return input;
    };
    // Injected input reaches the queue a little later, so this pumps up to 100 times with 10 ms
    // pauses, about a second. It looks through all of g_seen, which is why the list is cleared
    // before each press.
    auto pressHandled = [&] {
        for (int i = 0; i < 100; ++i) {
            Pump();
            for (const SeenMessage& seen : g_seen) {
                if (seen.message == WM_LBUTTONDOWN) {
                    return true;
                }
            }
            Sleep(10);
        }
        return false;
    };
    // A press that is held: down while its message is handled.
    g_seen.clear();
    INPUT down = mouse(MOUSEEVENTF_LEFTDOWN);
    SendInput(1, &down, sizeof(INPUT));
    ASSERT_TRUE(pressHandled());
    EXPECT_TRUE(g_pressLive);
    INPUT up = mouse(MOUSEEVENTF_LEFTUP);
    SendInput(1, &up, sizeof(INPUT));
    // Takes the release from the queue, so that it is not mistaken for part of the next click.
    Pump();
    EXPECT_FALSE(Windows().IsMouseButtonDown(VK_LBUTTON));

    // Press and release at once: the queued state still says down, the
    // live one is up.
    Sleep(600);  // no double click
    g_seen.clear();
    INPUT click[2] = {mouse(MOUSEEVENTF_LEFTDOWN), mouse(MOUSEEVENTF_LEFTUP)};
    // Both events go in with one call, before any message is pumped. When the press is handled its
    // release has already happened but still waits in the queue, which is what makes the two
    // states differ.
    SendInput(2, click, sizeof(INPUT));
    ASSERT_TRUE(pressHandled());
    EXPECT_TRUE(g_pressQueued);
    EXPECT_FALSE(g_pressLive);
}

}  // namespace
