// Popup menus on Windows for real: the popup built from the entries as
// user32 reports it (order, texts, separators, nested popups, check marks),
// and the modal TrackPopupMenu of the window system driven by keyboard and
// mouse input that work handed to the main thread sends while the menu is
// open: the popup menu's contract suite over it, and the owner in the
// foreground and woken afterwards.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/menu_items.h"
#include "contract/popup_menu_contract.h"
#include "platform/platform.h"
#include "platform/win32/windows/win32_popup_menu.h"
#include "platform/win32/windows/win32_window_system.h"
#include "win32_test_windows.h"

namespace {

using menuitems::SampleMenu;
using win32platform::ToHwnd;
using wintest::Windows;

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
        m_owner = wintest::CreateTestWindow(&OwnerProcedure, L"TarvolenPopupMenuTest", 100, 100,
                                            300, 200);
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

// The keyboard's commands (a nested popup's too), dismissal, the clicks and
// the place of the menu are in the popup menu's contract suite
// (contract/popup_menu_contract.cpp), run below.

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

TEST_F(Win32PopupMenuTracking, WakesTheForegroundOwner) {
    TakeWaitingNull(ToHwnd(m_owner));
    const int chosen = Track(160, 140, [] { SendKey(VK_ESCAPE); });
    EXPECT_FALSE(g_menuTimedOut);
    EXPECT_EQ(chosen, 0);
    ASSERT_NE(m_menuWindow, nullptr);
    EXPECT_EQ(GetForegroundWindow(), ToHwnd(m_owner));
    EXPECT_TRUE(TakeWaitingNull(ToHwnd(m_owner)));
}

// The real window system's menus for the popup menu's contract suite: the
// owner a window of the test's class, the open menu read through user32,
// keys and right clicks sent as input.
std::vector<WParam> g_commands;
WindowHandle g_contractOwner = nullptr;

LResult ContractOwnerProcedure(WindowHandle window, MessageId message, WParam wParam,
                               LParam lParam) {
    if (message == WM_COMMAND && window == g_contractOwner) {
        g_commands.push_back(wParam);
        return 0;
    }
    return Windows().DefaultProcedure(window, message, wParam, lParam);
}

class Win32Menus : public PopupMenuSubject {
public:
    Win32Menus() {
        Windows().InitializeUiThread();
        m_owner = wintest::CreateTestWindow(&ContractOwnerProcedure, L"TarvolenPopupMenuContract",
                                            100, 100, 400, 300);
        EXPECT_NE(m_owner, nullptr);
        Windows().Show(m_owner, SW_SHOWNORMAL);
        g_contractOwner = m_owner;
        g_commands.clear();
    }
    ~Win32Menus() override {
        Windows().DestroyNativeWindow(m_owner);
        g_contractOwner = nullptr;
        Windows().UninitializeUiThread();
    }
    platform::IWindowSystem& Windows() override { return wintest::Windows(); }
    WindowHandle Owner() override { return m_owner; }
    void HideOwner() override { Windows().Show(m_owner, SW_HIDE); }
    bool MenuOnScreen() override { return OpenMenuWindow() != nullptr; }
    MenuView ReadMenu() override {
        MenuView shown;
        const HWND window = OpenMenuWindow();
        RECT rect{};
        if (window == nullptr || !GetWindowRect(window, &rect)) {
            return shown;
        }
        shown.x = rect.left;
        shown.y = rect.top;
        const HMENU menu = OpenMenu();
        for (int i = 0; menu != nullptr && i < GetMenuItemCount(menu); ++i) {
            MenuEntryView entry;
            const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            entry.separator = (state & MF_SEPARATOR) != 0;
            entry.checked = (state & MF_CHECKED) != 0;
            entry.text = MenuText(menu, static_cast<UINT>(i));
            shown.entries.push_back(entry);
        }
        return shown;
    }
    void ClickEntry(std::size_t index) override {
        RECT entry{};
        const HMENU menu = OpenMenu();
        if (menu != nullptr && GetMenuItemRect(nullptr, menu, static_cast<UINT>(index), &entry)) {
            RightClickAt(POINT{(entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2});
        }
    }
    void ClickElsewhere() override { RightClickAt(POINT{20, 20}); }
    void PressKeys(const std::vector<MenuKey>& keys) override {
        for (MenuKey key : keys) {
            switch (key) {
                case MenuKey::Up:
                    SendKey(VK_UP);
                    break;
                case MenuKey::Down:
                    SendKey(VK_DOWN);
                    break;
                case MenuKey::Right:
                    SendKey(VK_RIGHT);
                    break;
                case MenuKey::Return:
                    SendKey(VK_RETURN);
                    break;
                case MenuKey::Escape:
                    SendKey(VK_ESCAPE);
                    break;
            }
        }
    }
    bool PumpUntil(const std::function<bool()>& condition, int milliseconds) override {
        return wintest::PumpUntil(condition, static_cast<DWORD>(milliseconds));
    }
    std::vector<WParam> Commands() override { return g_commands; }
    void ArmStuckMenuGuard() override {
        g_menuTimedOut = false;
        if (m_timer != 0) {
            KillTimer(nullptr, m_timer);
        }
        m_timer = SetTimer(nullptr, 0, 5000, &EndStuckMenu);
    }
    bool StuckMenuGuardFired() override {
        if (m_timer != 0) {
            KillTimer(nullptr, m_timer);
            m_timer = 0;
        }
        return g_menuTimedOut;
    }

private:
    static HMENU OpenMenu() {
        const HWND window = OpenMenuWindow();
        return window != nullptr ? reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0))
                                 : nullptr;
    }

    WindowHandle m_owner = nullptr;
    UINT_PTR m_timer = 0;
};

}  // namespace

TARVOLEN_CONTRACT(PopupMenuContract, Win32, [] { return std::make_unique<Win32Menus>(); });
