// The game window's commands besides the game: the settings menu, hiding
// into the notification area and the icon's menu.

#include "resource_ids.h"
#include "ui/forms/autorun.h"
#include "ui/forms/form_game.h"
#include "ui/forms/private_messages.h"
#include "ui/forms/url_cache_clearing.h"

namespace {

constexpr std::uint32_t kMenuFlags = TPM_RETURNCMD | TPM_RIGHTBUTTON;
constexpr std::uint32_t kTrayIconId = 156;
constexpr std::uint32_t kTrayIconFlags =
    platform::kNotifyIconMessage | platform::kNotifyIconIcon | platform::kNotifyIconTip;
constexpr wchar_t kTrayTip[] = L"Tarvolen";

}  // namespace

bool LoadFirstPopup(platform::IResources& resources, int menuId,
                    std::vector<platform::MenuItem>& popup) {
    std::vector<platform::MenuItem> menu;
    if (!resources.LoadMenuItems(menuId, menu)) {
        return false;
    }
    if (menu.empty() || menu.front().kind != platform::MenuItem::Kind::Popup) {
        return false;
    }
    popup = std::move(menu.front().items);
    return true;
}

bool CFormGame::ShowSettingsMenu() {
    std::vector<platform::MenuItem> popup;
    if (!LoadFirstPopup(m_platform.resources, IDR_SETTINGS_MENU, popup)) {
        return false;
    }
    const WindowRect bounds = m_btnSettings.GetBounds();
    WindowPoint anchor{bounds.left, bounds.bottom};
    m_platform.windows.ClientToScreen(m_hWnd, anchor);
    const bool enabled = IsAutorunEnabled(m_platform);
    for (platform::MenuItem& item : popup) {
        if (item.kind == platform::MenuItem::Kind::Command && item.commandId == ID_AUTORUN) {
            item.checked = enabled;
        }
    }
    const int command =
        m_platform.windows.TrackPopupMenu(popup, kMenuFlags, anchor.x, anchor.y, m_hWnd);
    switch (command) {
        case ID_REFRESH:
            m_browser.Refresh();
            return true;
        case ID_AUTORUN:
            SetAutorun(m_platform, !enabled);
            return true;
        case ID_CLEAR_CACHE:
            ClearUrlCache(m_platform);
            m_platform.windows.ShowMessageBox(m_hWnd, kCacheClearedText, kNoticeCaption, MB_OK);
            return true;
        default:
            return false;
    }
}

void CFormGame::HideToTray() {
    AddTrayIcon(m_platform.tray.LoadIcon(m_host.Instance(), IDI_APP_ICON));
    // A hidden window without an icon would be out of the player's reach:
    // it has no taskbar entry either. Minimised, it keeps its entry.
    m_platform.windows.Show(m_hWnd, m_trayIconShown ? SW_HIDE : SW_MINIMIZE);
}

void CFormGame::AddTrayIcon(platform::IconHandle icon) {
    m_trayIcon.window = m_hWnd;
    m_trayIcon.id = kTrayIconId;
    m_trayIcon.flags = kTrayIconFlags;
    m_trayIcon.callbackMessage = WM_TRAY_NOTIFY;
    m_trayIcon.icon = icon;
    m_trayIcon.tip = kTrayTip;
    m_trayIconShown = m_platform.tray.AddIcon(m_trayIcon);
}

bool CFormGame::RemoveTrayIcon() {
    if (!m_trayIconShown) {
        return false;
    }
    m_trayIcon.flags = 0;
    return m_platform.tray.DeleteIcon(m_trayIcon);
}

void CFormGame::ComeBackFromTray(int showCommand) {
    m_platform.windows.Show(m_hWnd, showCommand);
    RemoveTrayIcon();
}

void CFormGame::ComeForward() {
    platform::IWindowSystem& windows = m_platform.windows;
    if (!windows.IsVisible(m_hWnd)) {
        ComeBackFromTray(SW_SHOW);
    } else {
        windows.Show(m_hWnd, SW_RESTORE);
    }
    windows.SetForeground(m_hWnd);
}

void CFormGame::OnTrayNotify(LParam mouseMessage) {
    switch (static_cast<MessageId>(mouseMessage)) {
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
            ComeBackFromTray(SW_SHOW);
            break;
        case WM_RBUTTONUP:
            ShowTrayMenu();
            break;
        default:
            break;
    }
}

bool CFormGame::ShowTrayMenu() {
    std::vector<platform::MenuItem> popup;
    if (!LoadFirstPopup(m_platform.resources, IDR_TRAY_MENU, popup)) {
        return false;
    }
    WindowPoint cursor;
    m_platform.windows.GetCursorPosition(cursor);
    const int command =
        m_platform.windows.TrackPopupMenu(popup, kMenuFlags, cursor.x, cursor.y, m_hWnd);
    switch (command) {
        case ID_TRAY_OPEN:
            ComeBackFromTray(SW_SHOWNORMAL);
            return true;
        case ID_TRAY_EXIT:
            if (!AskYesNo(kConfirmQuitText, kNoticeCaption)) {
                return false;
            }
            RemoveTrayIcon();
            Close();
            return true;
        default:
            return false;
    }
}
