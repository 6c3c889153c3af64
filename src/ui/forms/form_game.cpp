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
// The logo's and the title text's places in the title bar.
constexpr int kLogoLeft = 5;
constexpr int kLogoTop = 2;
constexpr int kTitleGap = 10;
constexpr int kTitleTop = 3;
constexpr int kTitleWidth = 300;
constexpr int kTitleBottom = 23;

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

const SFormButton<CFormGame> CFormGame::kButtons[] = {
    {"minimize",
     &CFormGame::m_btnMinimize,
     {IDB_GAME_MINIMIZE, IDB_GAME_MINIMIZE_HOVER, IDB_GAME_MINIMIZE_HOVER},
     {},
     ELinkPage::None,
     &CFormGame::MinimizeWindow,
     {}},
    {"close",
     &CFormGame::m_btnClose,
     {IDB_GAME_CLOSE, IDB_GAME_CLOSE_HOVER, IDB_GAME_CLOSE_HOVER},
     {},
     ELinkPage::None,
     &CFormGame::ConfirmClose,
     {}},
    // The restore picture first: the window opens filling the work area.
    {"maximize",
     &CFormGame::m_btnMaximize,
     {IDB_GAME_RESTORE, IDB_GAME_RESTORE_HOVER, IDB_GAME_RESTORE_HOVER},
     {},
     ELinkPage::None,
     &CFormGame::SwitchFilling,
     ButtonBitmaps{IDB_GAME_MAXIMIZE, IDB_GAME_MAXIMIZE_HOVER, IDB_GAME_MAXIMIZE_HOVER}},
    {"tray",
     &CFormGame::m_btnTray,
     {IDB_GAME_TRAY, IDB_GAME_TRAY_HOVER, IDB_GAME_TRAY_HOVER},
     {},
     ELinkPage::None,
     &CFormGame::HideIntoTray,
     {}},
    {"settings",
     &CFormGame::m_btnSettings,
     {IDB_GAME_SETTINGS, IDB_GAME_SETTINGS_HOVER, IDB_GAME_SETTINGS_HOVER},
     {},
     ELinkPage::None,
     &CFormGame::ShowSettingsMenu,
     {}},
    {"forum",
     &CFormGame::m_btnForum,
     {IDB_GAME_FORUM, IDB_GAME_FORUM_HOVER, IDB_GAME_FORUM_HOVER},
     {},
     ELinkPage::Forum,
     nullptr,
     {}},
    {"official",
     &CFormGame::m_btnOfficial,
     {IDB_GAME_OFFICIAL, IDB_GAME_OFFICIAL_HOVER, IDB_GAME_OFFICIAL_HOVER},
     {},
     ELinkPage::OfficialSite,
     nullptr,
     {}},
    {"recharge",
     &CFormGame::m_btnRecharge,
     {IDB_GAME_RECHARGE, IDB_GAME_RECHARGE_HOVER, IDB_GAME_RECHARGE_HOVER},
     {},
     ELinkPage::Payment,
     nullptr,
     {}},
    {"service",
     &CFormGame::m_btnService,
     {IDB_GAME_SERVICE, IDB_GAME_SERVICE_HOVER, IDB_GAME_SERVICE_HOVER},
     {},
     ELinkPage::CustomerService,
     nullptr,
     {}},
};

// The window buttons at the top edge, the settings button after a wider
// gap, then the link buttons.
const CFormGame::STitleBarSlot CFormGame::kTitleBarRow[] = {
    {&CFormGame::m_btnClose, 0, 0},
    {&CFormGame::m_btnMaximize, 0, 0},
    {&CFormGame::m_btnMinimize, 0, 0},
    {&CFormGame::m_btnTray, 0, 0},
    {&CFormGame::m_btnSettings, kSettingsGap, kLinkTop},
    {&CFormGame::m_btnService, kLinkGap, kLinkTop},
    {&CFormGame::m_btnForum, kLinkGap, kLinkTop},
    {&CFormGame::m_btnOfficial, kLinkGap, kLinkTop},
    {&CFormGame::m_btnRecharge, kLinkGap, kLinkTop},
};

std::span<const SFormButton<CFormGame>> CFormGame::Buttons() {
    return kButtons;
}

namespace {

// The index of the button's row in the table.
std::size_t RowOf(std::span<const SFormButton<CFormGame>> table, CZRButton CFormGame::*button) {
    std::size_t index = 0;
    while (index < table.size() && table[index].field != button) {
        ++index;
    }
    return index;
}

}  // namespace

STitleBarPlaces CFormGame::PlaceTitleBar(const WindowRect& client, bool fullScreen,
                                         const STitleBarMeasures& measures) {
    STitleBarPlaces places;
    const int width = client.right - client.left;
    const int barHeight = measures.bar.height;
    places.bar = WindowRect{0, 0, width, barHeight};
    places.buttons.resize(std::size(kButtons));
    int x = width;
    for (const STitleBarSlot& slot : kTitleBarRow) {
        const std::size_t row = RowOf(kButtons, slot.button);
        const SImageSize size =
            row < measures.buttons.size() ? measures.buttons[row] : SImageSize{};
        x -= slot.gap + size.width;
        places.buttons[row] = Sized(x, slot.top, size.width, size.height);
    }
    places.logo =
        WindowRect{kLogoLeft, kLogoTop, kLogoLeft + measures.logo.width, measures.logo.height};
    const int titleLeft = places.logo.right + kTitleGap;
    places.title = WindowRect{titleLeft, kTitleTop, titleLeft + kTitleWidth, kTitleBottom};
    // In full screen the page covers the title bar too.
    places.browser = fullScreen ? WindowRect{0, 0, client.right, client.bottom}
                                : WindowRect{0, barHeight, client.right, client.bottom};
    return places;
}

void CFormGame::PrepareTitleText(platform::Platform& platform) {
    // A label as Initialize makes the title, drawn into a bitmap of its size.
    CZRLabel title(platform);
    title.SetText(kGameTitle, false);
    title.SetTextColor(kTitleColor, false);
    title.SetBounds(WindowRect{0, 0, kTitleWidth, kTitleBottom - kTitleTop});
    platform::IGraphics& graphics = platform.graphics;
    std::unique_ptr<platform::IDeviceContext> memory = graphics.CreateMemoryContext(nullptr);
    if (!memory) {
        return;
    }
    platform::OwnedBitmap picture(
        graphics, graphics.CreateCompatibleBitmap(*memory, kTitleWidth, kTitleBottom - kTitleTop));
    if (!picture) {
        return;
    }
    const BitmapHandle previous = memory->SelectBitmap(picture.Get());
    title.Draw(*memory);
    // Released while no context holds it.
    memory->SelectBitmap(previous);
}

void CFormGame::LoadImage(CZRImage& image, int bitmapId) {
    platform::IGraphics& graphics = m_platform.graphics;
    image.m_bitmap = platform::LoadOwnedBitmap(graphics, m_host.Instance(), bitmapId);
    graphics.GetBitmapSize(image.GetBitmap(), image.m_imageWidth, image.m_imageHeight);
    image.m_transparent = true;
    AddControl(&image);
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

    for (const SFormButton<CFormGame>& row : kButtons) {
        CZRButton& button = this->*row.field;
        AddHandButton(button, m_host.Instance(), row.bitmaps, row.bounds);
        if (row.alternate.has_value()) {
            button.LoadAlternateBitmaps(m_host.Instance(), *row.alternate);
        }
    }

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
    STitleBarMeasures measures;
    measures.bar = SImageSize{m_titleBar.GetImageWidth(), m_titleBar.GetImageHeight()};
    measures.logo = SImageSize{m_logo.GetImageWidth(), m_logo.GetImageHeight()};
    for (const SFormButton<CFormGame>& row : kButtons) {
        const CZRButton& button = this->*row.field;
        measures.buttons.push_back(SImageSize{button.GetImageWidth(), button.GetImageHeight()});
    }
    const STitleBarPlaces places = PlaceTitleBar(client, m_fullScreen, measures);

    m_titleBar.SetBounds(places.bar);
    for (const STitleBarSlot& slot : kTitleBarRow) {
        (this->*slot.button).SetBounds(places.buttons[RowOf(kButtons, slot.button)]);
    }
    m_logo.SetBounds(places.logo);
    m_title.SetBounds(places.title);

    // The browser window is a child that the engine places (MoveWindow):
    // it stays shown from its creation on.
    const WindowRect& page = places.browser;
    m_browser.MoveWindow(page.left, page.top, page.right - page.left, page.bottom - page.top, true);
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
    // The answer does not depend on the action: the inherited procedure
    // ignores it.
    if (const SFormButton<CFormGame>* button = FindFormButton(Buttons(), *this, control)) {
        RunFormButton(*this, *button, m_platform.shell, m_host);
    }
    return true;
}

bool CFormGame::MinimizeWindow() {
    m_platform.windows.Show(m_hWnd, SW_MINIMIZE);
    return true;
}

bool CFormGame::SwitchFilling() {
    ToggleMaximized();
    return true;
}

bool CFormGame::ConfirmClose() {
    if (AskYesNo(kGameCloseQuestion, kNoticeCaption)) {
        Close();
    }
    return true;
}

bool CFormGame::HideIntoTray() {
    HideToTray();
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
