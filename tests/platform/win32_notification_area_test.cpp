// The notification area on Windows: the program's icon group found by id,
// the shell's record made from the boundary's one, and, for real, an icon
// added to the shell's notification area, clicked there with the mouse (its
// clicks reach the hidden window as the callback message with the icon's id
// and the mouse message) and deleted again. Under Wine the icons of a
// display without a system tray of its own dock into Wine's standalone tray
// window, where the test finds and clicks them.

#include "platform/win32/desktop/win32_notification_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "contract/notification_area_contract.h"
#include "platform/platform.h"
#include "resource_ids.h"
#include "win32_test_windows.h"

namespace {

// The game window's callback message and icon id.
constexpr MessageId kCallbackMessage = 1228;
constexpr std::uint32_t kIconId = 156;

using wintest::Windows;

struct Callback {
    WParam wParam;
    LParam lParam;
};
std::vector<Callback> g_callbacks;

LResult RecordingProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    if (message == kCallbackMessage) {
        g_callbacks.push_back({wParam, lParam});
        return 0;
    }
    return Windows().DefaultProcedure(window, message, wParam, lParam);
}

// Runs the thread's messages until the callback with the mouse message has
// arrived, for at most two seconds.
bool PumpUntilCallback(LParam mouseMessage) {
    return wintest::PumpUntil(
        [mouseMessage] {
            return std::any_of(
                g_callbacks.begin(), g_callbacks.end(),
                [mouseMessage](const Callback& one) { return one.lParam == mouseMessage; });
        },
        2000);
}

// The shell's notification area may still be starting.
void WaitForShellTray() {
    for (int wait = 0; wait < 100 && FindWindowW(L"Shell_TrayWnd", nullptr) == nullptr; ++wait) {
        Sleep(50);
    }
}

bool RunningUnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Wine's docked icon windows, shown in its standalone tray.
std::vector<HWND> WineTrayIcons() {
    std::vector<HWND> icons;
    const HWND tray = FindWindowW(L"__winex11_standalone_tray", nullptr);
    if (tray == nullptr) {
        return icons;
    }
    for (HWND child = GetWindow(tray, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child)) {
            icons.push_back(child);
        }
    }
    return icons;
}

void ClickAt(POINT point, DWORD down, DWORD up, int clicks) {
    std::vector<INPUT> input;
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    move.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input.push_back(move);
    for (int click = 0; click < clicks; ++click) {
        INPUT button = move;
        button.mi.dwFlags = down | MOUSEEVENTF_ABSOLUTE;
        input.push_back(button);
        button.mi.dwFlags = up | MOUSEEVENTF_ABSOLUTE;
        input.push_back(button);
    }
    SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

POINT CentreOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The same handle each time and none for a missing id are in the
// notification area's contract suite (contract/notification_area_contract.cpp).
TEST(Win32NotificationArea, LoadsTheProgramsIconGroupAsAnIcon) {
    win32platform::CWin32NotificationArea tray;
    const platform::IconHandle icon = tray.LoadIcon(GetModuleHandleW(nullptr), IDI_APP_ICON);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(reinterpret_cast<HICON>(icon), &info));
    EXPECT_TRUE(info.fIcon);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

TEST(Win32NotificationArea, ShellRecordCarriesTheFieldsAndCutsTheTip) {
    platform::NotifyIconRecord record;
    record.window = reinterpret_cast<WindowHandle>(0x1234);
    record.id = kIconId;
    record.flags =
        platform::kNotifyIconMessage | platform::kNotifyIconIcon | platform::kNotifyIconTip;
    record.callbackMessage = kCallbackMessage;
    record.icon = reinterpret_cast<platform::IconHandle>(0x5678);
    record.tip = std::wstring(200, L'x');
    const NOTIFYICONDATAW data = win32platform::ToNotifyIconData(record);
    // The full record of this build (976 bytes for 64-bit code, whatever
    // size the record of the boundary names).
    EXPECT_EQ(data.cbSize, sizeof(NOTIFYICONDATAW));
    EXPECT_EQ(data.hWnd, reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(data.uID, kIconId);
    EXPECT_EQ(data.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(data.uCallbackMessage, kCallbackMessage);
    EXPECT_EQ(data.hIcon, reinterpret_cast<HICON>(0x5678));
    EXPECT_EQ(std::wstring(data.szTip), std::wstring(127, L'x'));

    record.tip = L"Tarvolen";
    EXPECT_EQ(std::wstring(win32platform::ToNotifyIconData(record).szTip), L"Tarvolen");
}

class Win32NotificationAreaIcon : public ::testing::Test {
protected:
    void SetUp() override {
        Windows().InitializeUiThread();
        // Hidden, as the game window is while its icon is shown.
        m_window = wintest::CreateTestWindow(&RecordingProcedure, L"TarvolenNotificationAreaTest",
                                             600, 600, 100, 100);
        ASSERT_NE(m_window, nullptr);
        g_callbacks.clear();
        WaitForShellTray();
        m_record.window = m_window;
        m_record.id = kIconId;
        m_record.flags =
            platform::kNotifyIconMessage | platform::kNotifyIconIcon | platform::kNotifyIconTip;
        m_record.callbackMessage = kCallbackMessage;
        m_record.icon = m_tray.LoadIcon(GetModuleHandleW(nullptr), IDI_APP_ICON);
        m_record.tip = L"Tarvolen";
    }
    void TearDown() override {
        m_tray.DeleteIcon(m_record);
        Windows().DestroyNativeWindow(m_window);
        Windows().UninitializeUiThread();
    }

    win32platform::CWin32NotificationArea m_tray;
    WindowHandle m_window = nullptr;
    platform::NotifyIconRecord m_record;
};

TEST_F(Win32NotificationAreaIcon, AddedIconReportsClicksAndGoesWhenDeleted) {
    ASSERT_NE(FindWindowW(L"Shell_TrayWnd", nullptr), nullptr);
    const std::size_t iconsBefore = WineTrayIcons().size();
    // A second icon of the same window and id, and the delete by window and
    // id, are in the contract suite.
    ASSERT_TRUE(m_tray.AddIcon(m_record));

    if (RunningUnderWine()) {
        const std::vector<HWND> icons = WineTrayIcons();
        ASSERT_EQ(icons.size(), iconsBefore + 1);
        const POINT centre = CentreOf(icons.back());
        struct Case {
            const char* name;
            DWORD down;
            DWORD up;
            int clicks;
            LParam expected;
        };
        const Case cases[] = {
            {"left click", MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 1, WM_LBUTTONUP},
            {"right click", MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 1, WM_RBUTTONUP},
            {"double click", MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 2, WM_LBUTTONDBLCLK},
        };
        for (const Case& one : cases) {
            SCOPED_TRACE(one.name);
            g_callbacks.clear();
            ClickAt(centre, one.down, one.up, one.clicks);
            ASSERT_TRUE(PumpUntilCallback(one.expected));
            for (const Callback& callback : g_callbacks) {
                EXPECT_EQ(callback.wParam, kIconId);
            }
            // Clicks far apart in time, so the next single click is no
            // double click.
            Sleep(static_cast<DWORD>(GetDoubleClickTime()) + 50);
        }
    }

    EXPECT_TRUE(m_tray.DeleteIcon(m_record));
    if (RunningUnderWine()) {
        EXPECT_EQ(WineTrayIcons().size(), iconsBefore);
    }
}

// The shell's notification area (Wine's tray under Wine) for the contract
// suite, with a hidden window of the test's class.
class Win32Tray : public NotificationAreaSubject {
public:
    Win32Tray() {
        Windows().InitializeUiThread();
        m_window = wintest::CreateTestWindow(
            &RecordingProcedure, L"TarvolenNotificationAreaContract", 600, 600, 100, 100);
        EXPECT_NE(m_window, nullptr);
        WaitForShellTray();
    }
    ~Win32Tray() override {
        Windows().DestroyNativeWindow(m_window);
        Windows().UninitializeUiThread();
    }
    platform::INotificationArea& Tray() override { return m_tray; }
    InstanceHandle Instance() override { return GetModuleHandleW(nullptr); }
    WindowHandle Window() override { return m_window; }

private:
    win32platform::CWin32NotificationArea m_tray;
    WindowHandle m_window = nullptr;
};

}  // namespace

TARVOLEN_CONTRACT(NotificationAreaContract, Win32, [] { return std::make_unique<Win32Tray>(); });
