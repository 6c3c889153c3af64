// Popup menus on Windows for real: the popup built from the entries as
// user32 reports it (order, texts, separators, nested popups, check marks),
// and the modal TrackPopupMenu of the window system driven by keyboard and
// mouse input that work handed to the main thread sends while the menu is
// open: the chosen command id, 0 when dismissed, the menu at the point, the
// owner in the foreground and woken afterwards.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/windows/win32_popup_menu.h"
#include "platform/win32/windows/win32_window_system.h"

namespace {

using platform::MenuItem;
using win32platform::ToHwnd;

platform::IWindowSystem& Windows() {
    return platform::GetPlatform().windows;
}

MenuItem Command(int id, const std::wstring& text, bool checked = false) {
    MenuItem item;
    item.commandId = id;
    item.text = text;
    item.checked = checked;
    return item;
}

MenuItem Separator() {
    MenuItem item;
    item.kind = MenuItem::Kind::Separator;
    return item;
}

MenuItem Popup(const std::wstring& text, std::vector<MenuItem> items) {
    MenuItem item;
    item.kind = MenuItem::Kind::Popup;
    item.text = text;
    item.items = std::move(items);
    return item;
}

// The settings menu's commands, a separator and a nested popup.
std::vector<MenuItem> SampleMenu() {
    return {Command(32774, L"刷新"), Command(32778, L"清理缓存"), Separator(),
            Command(32776, L"开机启动", true),
            Popup(L"More", {Command(7, L"Seven", true), Command(8, L"Eight")})};
}

std::wstring MenuText(HMENU menu, UINT position) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
    return text;
}

TEST(Win32PopupMenu, BuildsEntriesInOrderWithCheckMarksAndNestedPopups) {
    const win32platform::CMenu menu = win32platform::BuildPopupMenu(SampleMenu());
    ASSERT_TRUE(menu);
    ASSERT_EQ(GetMenuItemCount(menu.Get()), 5);
    EXPECT_EQ(GetMenuItemID(menu.Get(), 0), 32774u);
    EXPECT_EQ(GetMenuItemID(menu.Get(), 1), 32778u);
    EXPECT_EQ(GetMenuItemID(menu.Get(), 3), 32776u);
    EXPECT_EQ(MenuText(menu.Get(), 0), L"刷新");
    EXPECT_EQ(MenuText(menu.Get(), 1), L"清理缓存");
    EXPECT_EQ(MenuText(menu.Get(), 3), L"开机启动");
    EXPECT_EQ(MenuText(menu.Get(), 4), L"More");
    EXPECT_NE(GetMenuState(menu.Get(), 2, MF_BYPOSITION) & MF_SEPARATOR, 0u);

    EXPECT_EQ(GetMenuState(menu.Get(), 32774, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(menu.Get(), 32778, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_NE(GetMenuState(menu.Get(), 32776, MF_BYCOMMAND) & MF_CHECKED, 0u);

    const HMENU nested = GetSubMenu(menu.Get(), 4);
    ASSERT_NE(nested, nullptr);
    ASSERT_EQ(GetMenuItemCount(nested), 2);
    EXPECT_EQ(GetMenuItemID(nested, 0), 7u);
    EXPECT_EQ(MenuText(nested, 1), L"Eight");
    EXPECT_NE(GetMenuState(nested, 7, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(nested, 8, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST(Win32PopupMenu, EmptyListGivesAnEmptyPopup) {
    const win32platform::CMenu menu = win32platform::BuildPopupMenu({});
    ASSERT_TRUE(menu);
    EXPECT_EQ(GetMenuItemCount(menu.Get()), 0);
}

LResult OwnerProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    return Windows().DefaultProcedure(window, message, wParam, lParam);
}

// Ends a menu that the test's input did not end, so a fault fails the test
// instead of hanging it.
bool g_menuTimedOut = false;
void CALLBACK EndStuckMenu(HWND, UINT, UINT_PTR, DWORD) {
    g_menuTimedOut = true;
    EndMenu();
}

void SendKey(WORD key) {
    INPUT input[2] = {};
    input[0].type = INPUT_KEYBOARD;
    input[0].ki.wVk = key;
    input[1] = input[0];
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

void RightClickAt(POINT point) {
    INPUT input[3] = {};
    for (INPUT& one : input) {
        one.type = INPUT_MOUSE;
        one.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        one.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input[1].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_ABSOLUTE;
    input[2].mi.dwFlags = MOUSEEVENTF_RIGHTUP | MOUSEEVENTF_ABSOLUTE;
    SendInput(3, input, sizeof(INPUT));
}

// The open popup menu's window.
HWND OpenMenuWindow() {
    HWND menu = FindWindowW(L"#32768", nullptr);
    return menu != nullptr && IsWindowVisible(menu) ? menu : nullptr;
}

class Win32PopupMenuTracking : public ::testing::Test {
protected:
    void SetUp() override {
        Windows().InitializeUiThread();
        platform::WindowClassInfo info;
        info.procedure = &OwnerProcedure;
        info.instance = GetModuleHandleW(nullptr);
        info.className = L"TarvolenPopupMenuTest";
        Windows().RegisterSharedClass(info);
        m_owner = Windows().CreateNativeWindow(0, info.className, L"Tarvolen", WS_POPUP, 100, 100,
                                               300, 200, nullptr, info.instance, nullptr);
        ASSERT_NE(m_owner, nullptr);
        Windows().Show(m_owner, SW_SHOWNORMAL);
        g_menuTimedOut = false;
    }
    void TearDown() override {
        Windows().DestroyNativeWindow(m_owner);
        Windows().UninitializeUiThread();
    }

    // Opens the sample menu at the point with the launcher's flags; the
    // action runs from the menu's own loop once the menu is on screen.
    int Track(int x, int y, std::function<void()> action) {
        Windows().RunOnUiThread([this, action] { WaitForMenuThen(action, 200); });
        const UINT_PTR timer = SetTimer(nullptr, 0, 5000, &EndStuckMenu);
        const int chosen =
            Windows().TrackPopupMenu(SampleMenu(), TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, m_owner);
        KillTimer(nullptr, timer);
        return chosen;
    }

    // The work runs inside the menu's loop, but the menu window may appear a
    // moment later: the work hands itself over again, a few times, until it
    // is there.
    void WaitForMenuThen(std::function<void()> action, int triesLeft) {
        if (OpenMenuWindow() == nullptr && triesLeft > 0) {
            Sleep(10);
            Windows().RunOnUiThread(
                [this, action, triesLeft] { WaitForMenuThen(action, triesLeft - 1); });
            return;
        }
        m_menuWindow = OpenMenuWindow();
        if (m_menuWindow != nullptr) {
            GetWindowRect(m_menuWindow, &m_menuRect);
        }
        action();
    }

    WindowHandle m_owner = nullptr;
    HWND m_menuWindow = nullptr;
    RECT m_menuRect{};
};

TEST_F(Win32PopupMenuTracking, KeyboardChoosesACommandOrDismissesTheMenu) {
    struct Case {
        const char* name;
        std::vector<WORD> keys;
        int expected;
    };
    const Case cases[] = {
        {"first command", {VK_DOWN, VK_RETURN}, 32774},
        {"past the separator, checked", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 32776},
        {"inside the nested popup", {VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}, 8},
        {"escape", {VK_ESCAPE}, 0},
        {"escape after moving", {VK_DOWN, VK_DOWN, VK_ESCAPE}, 0},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        const int chosen = Track(150, 120, [&] {
            for (WORD key : one.keys) {
                SendKey(key);
            }
        });
        EXPECT_FALSE(g_menuTimedOut);
        EXPECT_EQ(chosen, one.expected);
        EXPECT_EQ(OpenMenuWindow(), nullptr);
    }
}

// Whether a WM_NULL waits for the window; the other messages are dispatched.
// (A message filter of 0 to 0 would take every message, so none is used.)
bool TakeWaitingNull(HWND window) {
    bool found = false;
    MSG message{};
    for (int count = 0; count < 100 && PeekMessageW(&message, window, 0, 0, PM_REMOVE); ++count) {
        if (message.message == WM_NULL) {
            found = true;
        } else {
            DispatchMessageW(&message);
        }
    }
    return found;
}

TEST_F(Win32PopupMenuTracking, OpensAtThePointAndWakesTheForegroundOwner) {
    TakeWaitingNull(ToHwnd(m_owner));
    const int chosen = Track(160, 140, [] { SendKey(VK_ESCAPE); });
    EXPECT_FALSE(g_menuTimedOut);
    EXPECT_EQ(chosen, 0);
    ASSERT_NE(m_menuWindow, nullptr);
    EXPECT_EQ(m_menuRect.left, 160);
    EXPECT_EQ(m_menuRect.top, 140);
    EXPECT_EQ(GetForegroundWindow(), ToHwnd(m_owner));
    EXPECT_TRUE(TakeWaitingNull(ToHwnd(m_owner)));
}

TEST_F(Win32PopupMenuTracking, RightClickOnAnEntryChoosesItAndOutsideDismisses) {
    // The second entry, found on screen through the open menu's own popup.
    const int chosen = Track(200, 150, [this] {
        const auto menu = reinterpret_cast<HMENU>(SendMessageW(m_menuWindow, MN_GETHMENU, 0, 0));
        RECT entry{};
        if (menu != nullptr && GetMenuItemRect(nullptr, menu, 1, &entry)) {
            RightClickAt(POINT{(entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2});
        }
    });
    EXPECT_FALSE(g_menuTimedOut);
    EXPECT_EQ(chosen, 32778);

    const int dismissed = Track(200, 150, [] { RightClickAt(POINT{20, 20}); });
    EXPECT_FALSE(g_menuTimedOut);
    EXPECT_EQ(dismissed, 0);
}

}  // namespace
