// What the game window asks of the Windows window system, with a real
// window made the way the game window makes itself: a popup of the shared
// class (CS_DBLCLKS among its class styles) whose caption, frame and
// maximise box are taken away and whose system menu and minimise box are
// added, holding the WebBrowser control in its host window. It fills the
// work area and is centred again, minimises, hides and shows with its
// browser, gets double clicks as such, is dragged by a press that sends the
// mouse move command 0xF011, and gets WM_CLOSE from Alt+F4.
//
// The input is the system's own (SendInput). The drag runs the system's
// move loop, as on a display without a window manager, where the tests
// run; a window manager moves a Wine window with the X pointer instead,
// which SendInput does not move.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/windows/win32_window_system.h"
#include "win32_test_windows.h"

namespace {

using win32platform::ToHwnd;

using wintest::Pump;
using wintest::Windows;

struct SeenMessage {
    MessageId message;
    WParam wParam;
    LParam lParam;
};
std::vector<SeenMessage> g_seen;
// While set, a left press sends the mouse move command, as a press on the
// game window's title bar does.
bool g_dragOnPress = false;
// Whether WM_CLOSE goes on to the default procedure (which destroys the
// window).
bool g_closeDestroys = false;

LResult GameProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_SYSCOMMAND:
        case WM_DESTROY:
            g_seen.push_back({message, wParam, lParam});
            break;
        case WM_CLOSE:
            g_seen.push_back({message, wParam, lParam});
            if (!g_closeDestroys) {
                return 0;
            }
            break;
        default:
            break;
    }
    if (message == WM_LBUTTONDOWN && g_dragOnPress) {
        Windows().Send(window, WM_SYSCOMMAND, 0xF011, 0);
        return 0;
    }
    return Windows().DefaultProcedure(window, message, wParam, lParam);
}

class CNoBrowserEvents : public platform::IBrowserEvents {
public:
    void OnBeforeNavigate(platform::FrameId, const std::wstring&, bool&) override {}
    void OnNavigateComplete(platform::FrameId, const std::wstring&) override {}
    void OnDocumentComplete(platform::FrameId, const std::wstring&) override {}
    void OnNavigateError(platform::FrameId, const std::wstring&, std::int32_t, bool&) override {}
    void OnTitleChange(const std::wstring&) override {}
    void OnGetExternal(void**) override {}
    void OnProcessTerminated() override {}
};

// Runs the thread's messages until one of the kind arrives, for at most
// two seconds.
bool PumpUntil(MessageId wanted) {
    return wintest::PumpUntil(
        [wanted] {
            return std::any_of(g_seen.begin(), g_seen.end(), [wanted](const SeenMessage& seen) {
                return seen.message == wanted;
            });
        },
        2000);
}

INPUT MouseInput(POINT point, DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    return input;
}

void SendMouse(std::vector<INPUT> input) {
    SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

INPUT KeyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

RECT WindowRectOf(WindowHandle window) {
    RECT rect{};
    GetWindowRect(ToHwnd(window), &rect);
    return rect;
}

void ExpectRect(const RECT& rect, LONG left, LONG top, LONG right, LONG bottom) {
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

constexpr int kWidth = 1250;
constexpr int kHeight = 700;
constexpr int kTitleBarHeight = 27;

class Win32GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Windows().InitializeUiThread();
        platform::WindowClassInfo info;
        info.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
        info.procedure = &GameProcedure;
        info.instance = GetModuleHandleW(nullptr);
        info.className = L"TarvolenGameWindowTest";
        Windows().RegisterSharedClass(info);
        g_seen.clear();
        g_dragOnPress = false;
        g_closeDestroys = false;

        m_window = Windows().CreateNativeWindow(0, info.className, L"Tarvolen", WS_POPUP, 0, 0,
                                                kWidth, kHeight, nullptr, info.instance, nullptr);
        ASSERT_NE(m_window, nullptr);
        const auto style = static_cast<std::uint32_t>(Windows().GetLong(m_window, GWL_STYLE));
        Windows().SetLong(m_window, GWL_STYLE,
                          static_cast<std::int32_t>((style & 0xFF3AFFFFu) | 0x000A0000u));
        m_browser = platform::GetPlatform().browsers.NewEngine();
        m_browserWindow =
            m_browser->Create(L"about:blank", WindowRect{308, 170, 910, 547}, m_window, m_events);
        ASSERT_NE(m_browserWindow, nullptr);
    }
    void TearDown() override {
        if (m_window != nullptr && IsWindow(ToHwnd(m_window))) {
            Windows().DestroyNativeWindow(m_window);
        }
        m_browser.reset();
        Pump();
        Windows().UninitializeUiThread();
    }

    // The game window's two placements, its browser below the title bar.
    void FillWorkArea() {
        const WindowRect work = Windows().GetWorkArea();
        Place(0, 0, work.right, work.bottom);
    }
    void Centre() {
        const WindowRect work = Windows().GetWorkArea();
        Place((work.right - kWidth) / 2, (work.bottom - kHeight) / 2, kWidth, kHeight);
    }
    void Place(int x, int y, int width, int height) {
        ASSERT_TRUE(
            Windows().SetPosition(m_window, InsertAfterTop(), x, y, width, height, SWP_SHOWWINDOW));
        const WindowRect client = Windows().GetClientRect(m_window);
        ASSERT_TRUE(Windows().SetPosition(m_browserWindow, InsertAfterTop(), 0, kTitleBarHeight,
                                          client.right, client.bottom - kTitleBarHeight,
                                          SWP_SHOWWINDOW));
        Windows().Show(m_window, SW_SHOWNORMAL);
        Windows().Update(m_window);
        Pump();
    }

    WindowHandle m_window = nullptr;
    CNoBrowserEvents m_events;
    std::unique_ptr<platform::IBrowserEngine> m_browser;
    WindowHandle m_browserWindow = nullptr;
};

TEST_F(Win32GameWindow, FillsTheWorkAreaAndIsCentredAgainWithItsBrowserBelowTheTitleBar) {
    const auto style = static_cast<std::uint32_t>(Windows().GetLong(m_window, GWL_STYLE));
    EXPECT_EQ(style & (WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX),
              static_cast<std::uint32_t>(WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX));
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX), 0u);
    EXPECT_NE(GetClassLongW(ToHwnd(m_window), GCL_STYLE) & CS_DBLCLKS, 0u);

    const WindowRect work = Windows().GetWorkArea();
    FillWorkArea();
    ExpectRect(WindowRectOf(m_window), 0, 0, work.right, work.bottom);
    // No frame: the client area is the whole window.
    const WindowRect client = Windows().GetClientRect(m_window);
    EXPECT_EQ(client.right, work.right);
    EXPECT_EQ(client.bottom, work.bottom);
    ExpectRect(WindowRectOf(m_browserWindow), 0, kTitleBarHeight, work.right, work.bottom);
    EXPECT_TRUE(IsWindowVisible(ToHwnd(m_browserWindow)));

    Centre();
    const LONG left = (work.right - kWidth) / 2;
    const LONG top = (work.bottom - kHeight) / 2;
    ExpectRect(WindowRectOf(m_window), left, top, left + kWidth, top + kHeight);
    ExpectRect(WindowRectOf(m_browserWindow), left, top + kTitleBarHeight, left + kWidth,
               top + kHeight);
}

TEST_F(Win32GameWindow, MinimisingAndHidingReturnToThePlacementWithTheBrowser) {
    Centre();
    const RECT placed = WindowRectOf(m_window);

    Windows().Show(m_window, SW_MINIMIZE);
    Pump();
    EXPECT_TRUE(IsIconic(ToHwnd(m_window)));
    Windows().Show(m_window, SW_RESTORE);
    Pump();
    EXPECT_FALSE(IsIconic(ToHwnd(m_window)));
    ExpectRect(WindowRectOf(m_window), placed.left, placed.top, placed.right, placed.bottom);

    Windows().Show(m_window, SW_HIDE);
    Pump();
    EXPECT_FALSE(Windows().IsVisible(m_window));
    EXPECT_FALSE(IsWindowVisible(ToHwnd(m_browserWindow)));
    Windows().Show(m_window, SW_SHOW);
    Pump();
    EXPECT_TRUE(Windows().IsVisible(m_window));
    EXPECT_TRUE(IsWindowVisible(ToHwnd(m_browserWindow)));
    ExpectRect(WindowRectOf(m_window), placed.left, placed.top, placed.right, placed.bottom);
}

TEST_F(Win32GameWindow, TwoQuickClicksOnTheTitleBarArriveAsADoubleClick) {
    FillWorkArea();
    Windows().SetForeground(m_window);
    Pump();
    g_seen.clear();
    const POINT point{400, 10};
    SendMouse({MouseInput(point, MOUSEEVENTF_MOVE), MouseInput(point, MOUSEEVENTF_LEFTDOWN),
               MouseInput(point, MOUSEEVENTF_LEFTUP), MouseInput(point, MOUSEEVENTF_LEFTDOWN),
               MouseInput(point, MOUSEEVENTF_LEFTUP)});
    ASSERT_TRUE(PumpUntil(WM_LBUTTONDBLCLK));
    ASSERT_TRUE(PumpUntil(WM_LBUTTONUP));
    std::vector<MessageId> order;
    for (const SeenMessage& seen : g_seen) {
        order.push_back(seen.message);
        EXPECT_EQ(seen.lParam, MakePointLParam(400, 10));
    }
    // The second press is the double click.
    EXPECT_EQ(order, (std::vector<MessageId>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                             WM_LBUTTONUP}));
}

TEST_F(Win32GameWindow, PressThatSendsTheMouseMoveCommandDragsTheWindow) {
    Centre();
    const RECT before = WindowRectOf(m_window);
    const POINT press{before.left + 400, before.top + 10};
    const POINT drop{press.x + 50, press.y + 60};
    // The mouse moves and is released once the main thread is in the move's
    // own loop, as a player's hand would.
    const DWORD mainThread = GetCurrentThreadId();
    std::atomic<bool> sawMoveLoop{false};
    std::thread hand([&] {
        for (int wait = 0; wait < 300; ++wait) {
            GUITHREADINFO info{};
            info.cbSize = sizeof(info);
            if (GetGUIThreadInfo(mainThread, &info) && (info.flags & GUI_INMOVESIZE) != 0) {
                sawMoveLoop = true;
                break;
            }
            Sleep(10);
        }
        SendMouse({MouseInput(drop, MOUSEEVENTF_MOVE)});
        Sleep(100);
        SendMouse({MouseInput(drop, MOUSEEVENTF_LEFTUP)});
    });
    g_dragOnPress = true;
    SendMouse({MouseInput(press, MOUSEEVENTF_MOVE), MouseInput(press, MOUSEEVENTF_LEFTDOWN)});
    const bool pressed = PumpUntil(WM_LBUTTONDOWN);
    hand.join();
    g_dragOnPress = false;
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(sawMoveLoop);
    ExpectRect(WindowRectOf(m_window), before.left + 50, before.top + 60, before.right + 50,
               before.bottom + 60);
    bool moveCommand = false;
    for (const SeenMessage& seen : g_seen) {
        moveCommand = moveCommand || (seen.message == WM_SYSCOMMAND && seen.wParam == 0xF011);
    }
    // The procedure saw the command as it was sent.
    EXPECT_TRUE(moveCommand);
}

TEST_F(Win32GameWindow, AltF4AndWmCloseReachTheWindowsProcedure) {
    Centre();
    Windows().SetForeground(m_window);
    Pump();
    g_seen.clear();
    // Alt+F4 becomes the system close command and then WM_CLOSE, which the
    // procedure may refuse.
    std::vector<INPUT> keys{KeyInput(VK_MENU, false), KeyInput(VK_F4, false), KeyInput(VK_F4, true),
                            KeyInput(VK_MENU, true)};
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
    ASSERT_TRUE(PumpUntil(WM_CLOSE));
    bool closeCommand = false;
    for (const SeenMessage& seen : g_seen) {
        closeCommand =
            closeCommand || (seen.message == WM_SYSCOMMAND && (seen.wParam & 0xFFF0) == SC_CLOSE);
    }
    EXPECT_TRUE(closeCommand);
    EXPECT_TRUE(IsWindow(ToHwnd(m_window)));

    // A close that the procedure lets through destroys the window and its
    // browser.
    g_closeDestroys = true;
    const HWND browser = ToHwnd(m_browserWindow);
    ASSERT_TRUE(Windows().Post(m_window, WM_CLOSE, 0, 0));
    ASSERT_TRUE(PumpUntil(WM_DESTROY));
    EXPECT_FALSE(IsWindow(ToHwnd(m_window)));
    EXPECT_FALSE(IsWindow(browser));
}

}  // namespace
