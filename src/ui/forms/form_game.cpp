#include "ui/forms/form_game.h"

#include "resource_ids.h"
#include "ui/forms/link_pages.h"
#include "ui/forms/private_messages.h"
#include "ui/toolkit/work_area_placement.h"

namespace {

// Window style: caption, frame and maximise box removed; system menu and
// minimise box kept, so the taskbar can minimise and close the window.
constexpr std::uint32_t kGameStyleKeep = 0xFF3AFFFF;
constexpr std::uint32_t kGameStyleSet = 0x000A0000;
constexpr ColorRef kTitleColor = 0x00FFFF;  // yellow
constexpr wchar_t kGameTitle[] = L"Tarvolen";
constexpr WindowRect kBrowserCreatedAt{308, 170, 910, 547};
constexpr wchar_t kReturnLoginMarker[] = L"wd_returnlogin=1";
// The gaps of the title bar's button row.
constexpr int kSettingsGap = 20;
constexpr int kLinkGap = 5;
constexpr int kLinkTop = 5;

WindowRect Sized(int left, int top, int width, int height) {
    return WindowRect{left, top, left + width, top + height};
}

}  // namespace

CFormGame::CFormGame(platform::Platform& platform, IWindowHost& host)
    : CZRForm(platform),
      m_host(host),
      m_titleBar(platform),
      m_btnClose(platform),
      m_btnMinimize(platform),
      m_btnMaximize(platform),
      m_btnTray(platform),
      m_btnSettings(platform),
      m_btnForum(platform),
      m_btnOfficial(platform),
      m_btnRecharge(platform),
      m_btnService(platform),
      m_logo(platform),
      m_title(platform),
      m_browser(platform.browsers) {
    m_name = L"CFormGame";
}

CFormGame::~CFormGame() = default;

void CFormGame::LoadImage(CZRImage& image, int bitmapId) {
    platform::IGraphics& graphics = m_platform.graphics;
    image.m_bitmap = platform::LoadOwnedBitmap(graphics, m_host.Instance(), bitmapId);
    graphics.GetBitmapSize(image.GetBitmap(), image.m_imageWidth, image.m_imageHeight);
    image.m_transparent = true;
    AddControl(&image);
}

void CFormGame::SetUpButton(CZRButton& button, int normalId, int hoverId) {
    button.LoadBitmaps(m_host.Instance(), normalId, hoverId, hoverId);
    button.SetCursor(m_platform.windows.LoadStandardCursor(kCursorHand));
    button.m_transparent = true;
    AddControl(&button);
}

bool CFormGame::Initialize(const std::wstring& gameUrl) {
    if (!Create(m_host.WindowClassName(), m_host.WindowTitle(), m_host.Instance())) {
        return false;
    }
    ChangeStyle(kGameStyleKeep, kGameStyleSet);
    // The browser first: the game page's request leaves while the title
    // bar's artwork is still being loaded.
    m_browser.Create(L"about:blank", kBrowserCreatedAt, m_hWnd);
    m_browser.m_notify.Subscribe(this, &CFormGame::OnWebNotify);
    m_browser.Navigate(gameUrl);

    LoadImage(m_titleBar, IDB_GAME_TITLE_BAR);

    SetUpButton(m_btnMinimize, IDB_GAME_MINIMIZE, IDB_GAME_MINIMIZE_HOVER);
    SetUpButton(m_btnClose, IDB_GAME_CLOSE, IDB_GAME_CLOSE_HOVER);
    SetUpButton(m_btnMaximize, IDB_GAME_RESTORE, IDB_GAME_RESTORE_HOVER);
    platform::IGraphics& graphics = m_platform.graphics;
    m_btnMaximize.m_altNormal =
        platform::LoadOwnedBitmap(graphics, m_host.Instance(), IDB_GAME_MAXIMIZE);
    m_btnMaximize.m_altHover =
        platform::LoadOwnedBitmap(graphics, m_host.Instance(), IDB_GAME_MAXIMIZE_HOVER);
    m_btnMaximize.m_altPressed =
        platform::LoadOwnedBitmap(graphics, m_host.Instance(), IDB_GAME_MAXIMIZE_HOVER);
    if (m_btnMaximize.m_useAlternate) {
        m_btnMaximize.m_useAlternate = false;
        m_btnMaximize.SetState(STATE_REFRESH);
    }
    SetUpButton(m_btnTray, IDB_GAME_TRAY, IDB_GAME_TRAY_HOVER);
    SetUpButton(m_btnSettings, IDB_GAME_SETTINGS, IDB_GAME_SETTINGS_HOVER);
    SetUpButton(m_btnForum, IDB_GAME_FORUM, IDB_GAME_FORUM_HOVER);
    SetUpButton(m_btnOfficial, IDB_GAME_OFFICIAL, IDB_GAME_OFFICIAL_HOVER);
    SetUpButton(m_btnRecharge, IDB_GAME_RECHARGE, IDB_GAME_RECHARGE_HOVER);
    SetUpButton(m_btnService, IDB_GAME_SERVICE, IDB_GAME_SERVICE_HOVER);

    LoadImage(m_logo, IDB_GAME_LOGO);

    m_title.SetParentWnd(m_hWnd);
    m_title.SetText(kGameTitle, true);
    m_title.SetTextColor(kTitleColor, true);
    AddControl(&m_title);

    return true;
}

bool CFormGame::Maximize() {
    if (m_hWnd == nullptr) {
        return false;
    }
    platform::IWindowSystem& windows = m_platform.windows;
    // The work area of the monitor the window is on.
    const WindowRect fill = FillingWorkArea(windows.GetMonitorArea(m_hWnd));
    windows.SetPosition(m_hWnd, InsertAfterTop(), fill.left, fill.top, fill.right, fill.bottom,
                        SWP_SHOWWINDOW);
    LayoutTitleBar();
    windows.Show(m_hWnd, SW_SHOWNORMAL);
    windows.Update(m_hWnd);
    m_maximized = true;
    return true;
}

bool CFormGame::Restore() {
    if (m_hWnd == nullptr) {
        return false;
    }
    platform::IWindowSystem& windows = m_platform.windows;
    const int width = m_bounds.right - m_bounds.left;
    const int height = m_bounds.bottom - m_bounds.top;
    const WindowPoint corner = CentredOnWorkArea(windows.GetMonitorArea(m_hWnd), width, height);
    windows.SetPosition(m_hWnd, InsertAfterTop(), corner.x, corner.y, width, height,
                        SWP_SHOWWINDOW);
    LayoutTitleBar();
    windows.Show(m_hWnd, SW_SHOWNORMAL);
    windows.Update(m_hWnd);
    m_maximized = false;
    return true;
}

void CFormGame::ToggleMaximized() {
    if (m_btnMaximize.m_useAlternate != m_maximized) {
        m_btnMaximize.m_useAlternate = m_maximized;
        m_btnMaximize.SetState(STATE_REFRESH);
    }
    if (m_maximized) {
        Restore();
    } else {
        Maximize();
    }
}

void CFormGame::LayoutTitleBar() {
    const WindowRect client = m_platform.windows.GetClientRect(m_hWnd);
    const int width = client.right - client.left;
    const int barHeight = m_titleBar.GetImageHeight();
    m_titleBar.SetBounds(WindowRect{0, 0, width, barHeight});

    int x = width;
    for (CZRButton* button : {&m_btnClose, &m_btnMaximize, &m_btnMinimize, &m_btnTray}) {
        x -= button->GetImageWidth();
        button->SetBounds(Sized(x, 0, button->GetImageWidth(), button->GetImageHeight()));
    }
    x -= kSettingsGap + m_btnSettings.GetImageWidth();
    m_btnSettings.SetBounds(
        Sized(x, kLinkTop, m_btnSettings.GetImageWidth(), m_btnSettings.GetImageHeight()));
    for (CZRButton* button : {&m_btnService, &m_btnForum, &m_btnOfficial, &m_btnRecharge}) {
        x -= kLinkGap + button->GetImageWidth();
        button->SetBounds(Sized(x, kLinkTop, button->GetImageWidth(), button->GetImageHeight()));
    }

    m_logo.SetBounds(WindowRect{5, 2, 5 + m_logo.GetImageWidth(), m_logo.GetImageHeight()});
    const int titleLeft = m_logo.GetBounds().right + 10;
    m_title.SetBounds(WindowRect{titleLeft, 3, titleLeft + 300, 23});

    // The browser window is a child that the engine places (MoveWindow):
    // it stays shown from its creation on. In full screen it covers the
    // title bar too.
    if (m_fullScreen) {
        m_browser.MoveWindow(0, 0, client.right, client.bottom, true);
    } else {
        m_browser.MoveWindow(0, barHeight, client.right, client.bottom - barHeight, true);
    }
}

void CFormGame::EnterFullScreen() {
    if (m_hWnd == nullptr || m_fullScreen) {
        return;
    }
    m_fullScreen = true;
    m_platform.windows.SetFullScreen(m_hWnd, true);
    LayoutTitleBar();
}

void CFormGame::LeaveFullScreen() {
    if (m_hWnd == nullptr || !m_fullScreen) {
        return;
    }
    m_fullScreen = false;
    m_platform.windows.SetFullScreen(m_hWnd, false);
    if (m_maximized) {
        Maximize();
    } else {
        Restore();
    }
}

bool CFormGame::IsDragControl(const CZRBaseControl* control) const {
    return control == &m_titleBar || control == &m_title;
}

bool CFormGame::OnLButtonDown(WParam keys, WindowPoint point) {
    CZRBaseControl* control = ControlFromPoint(point);
    if (control == nullptr) {
        return false;
    }
    if (IsDragControl(control)) {
        if (!m_maximized) {
            StartMouseMove(kMoveByMouse);
        }
        return true;
    }
    return control->OnLButtonDown(keys, point);
}

bool CFormGame::OnLButtonDblClk(WParam, WindowPoint point) {
    if (!IsDragControl(ControlFromPoint(point))) {
        return false;
    }
    ToggleMaximized();
    return true;
}

bool CFormGame::OnLButtonUp(WParam keys, WindowPoint point) {
    CZRBaseControl* control = ControlFromPoint(point);
    if (control == nullptr) {
        return false;
    }
    control->OnLButtonUp(keys, point);
    platform::IShell& shell = m_platform.shell;
    if (control == &m_btnMinimize) {
        m_platform.windows.Show(m_hWnd, SW_MINIMIZE);
    } else if (control == &m_btnMaximize) {
        ToggleMaximized();
    } else if (control == &m_btnClose) {
        if (AskYesNo(kGameCloseQuestion, kNoticeCaption)) {
            Close();
        }
    } else if (control == &m_btnService) {
        shell.OpenUrlInBrowser(CustomerServicePageUrl());
    } else if (control == &m_btnRecharge) {
        shell.OpenUrlInBrowser(m_host.GetPayUrl());
    } else if (control == &m_btnOfficial) {
        shell.OpenUrlInBrowser(OfficialSitePageUrl());
    } else if (control == &m_btnForum) {
        shell.OpenUrlInBrowser(ForumPageUrl());
    } else if (control == &m_btnSettings) {
        ShowSettingsMenu();
    } else if (control == &m_btnTray) {
        HideToTray();
    }
    return true;
}

bool CFormGame::CanClose() {
    return AskYesNo(kGameCloseQuestion, kNoticeCaption);
}

LResult CFormGame::WindowProc(WindowHandle window, MessageId message, WParam wParam,
                              LParam lParam) {
    if (HandleFormMessage(window, message, wParam, lParam)) {
        return 0;
    }
    switch (message) {
        case WM_DESTROY:
            RemoveTrayIcon();
            // The window is gone: a later Close or Maximize finds no window
            // rather than a handle the system may give to another one.
            m_hWnd = nullptr;
            return 0;
        case WM_LBUTTONDBLCLK:
            OnLButtonDblClk(wParam, PointFromLParam(lParam));
            return 0;
        case WM_TRAY_NOTIFY:
            OnTrayNotify(lParam);
            return 0;
        case WM_TIMER:
            if (wParam == kGamePageCrashTimer) {
                OnCrashSpanEnded();
                return 0;
            }
            return m_platform.windows.DefaultProcedure(window, message, wParam, lParam);
        default:
            return m_platform.windows.DefaultProcedure(window, message, wParam, lParam);
    }
}

bool CFormGame::PreTranslateMessage(WindowMessage& message) {
    const bool keyboard = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
    const bool mouse = message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST;
    if (keyboard || mouse) {
        return m_browser.PreTranslateMessage(message);
    }
    return false;
}

void CFormGame::OnWebNotify(UINT id, NotifyWParam wparam, NotifyParam lparam) {
    if (id == WN_BEFORE_NAVIGATE) {
        if (m_browser.GetUrl().find(kReturnLoginMarker) != std::wstring::npos) {
            Close();
        }
    } else if (id == WN_TITLE_CHANGE) {
        const auto* title = reinterpret_cast<const wchar_t*>(lparam);
        m_title.SetText(title != nullptr ? title : L"", true);
    } else if (id == WN_PROCESS_TERMINATED) {
        OnPageProcessTerminated();
    } else if (id == WN_FULL_SCREEN) {
        if (wparam == 0) {
            LeaveFullScreen();
        } else if (m_hWnd != nullptr) {
            m_browser.m_acceptFullScreen = true;
            EnterFullScreen();
        }
    }
}
