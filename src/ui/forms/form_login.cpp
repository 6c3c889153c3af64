#include "ui/forms/form_login.h"

#include <cwchar>

#include "base/site_addresses.h"
#include "base/text_helpers.h"
#include "resource_ids.h"
#include "ui/forms/form_back.h"
#include "ui/forms/link_pages.h"
#include "ui/forms/private_messages.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 700;
// The browser lies out of sight until the page has answered, and while the
// retry text is shown.
constexpr WindowRect kBrowserHidden{-100, -100, -50, -50};
constexpr ColorRef kRetryTextColor = 0x00FFFF;  // yellow
constexpr int kRetryFontHeight = 26;
// The substring that makes the retry text clickable.
constexpr wchar_t kRetryMarker[] = L"异常";
constexpr wchar_t kEnterGameMarker[] = L"wd_entergame=1";
constexpr wchar_t kUserNameMarker[] = L"wd_username=";

}  // namespace

CFormLogin::CFormLogin(platform::Platform& platform, IWindowHost& host)
    : CZRForm(platform),
      m_host(host),
      m_background(platform),
      m_btnClose(platform),
      m_btnMinimize(platform),
      m_btnGift(platform),
      m_btnService(platform),
      m_btnRecharge(platform),
      m_btnForum(platform),
      m_browser(platform.browsers),
      m_retryLabel(platform) {}

const SFormButton<CFormLogin> CFormLogin::kButtons[] = {
    {"minimize",
     &CFormLogin::m_btnMinimize,
     {IDB_LOGIN_MINIMIZE, IDB_LOGIN_MINIMIZE_HOVER, IDB_LOGIN_MINIMIZE_HOVER},
     WindowRect{877, 242, 917, 282},
     ELinkPage::None,
     &CFormLogin::MinimizeSkinWindow,
     {}},
    {"close",
     &CFormLogin::m_btnClose,
     {IDB_LOGIN_CLOSE, IDB_LOGIN_CLOSE_HOVER, IDB_LOGIN_CLOSE_HOVER},
     WindowRect{831, 231, 876, 274},
     ELinkPage::None,
     &CFormLogin::ConfirmQuit,
     {}},
    {"gift",
     &CFormLogin::m_btnGift,
     {IDB_LOGIN_GIFT, IDB_LOGIN_GIFT_HOVER, IDB_LOGIN_GIFT_HOVER},
     WindowRect{172, 284, 302, 319},
     ELinkPage::GiftPack,
     nullptr,
     {}},
    {"recharge",
     &CFormLogin::m_btnRecharge,
     {IDB_LOGIN_RECHARGE, IDB_LOGIN_RECHARGE_HOVER, IDB_LOGIN_RECHARGE_HOVER},
     WindowRect{302, 283, 440, 318},
     ELinkPage::Payment,
     nullptr,
     {}},
    {"service",
     &CFormLogin::m_btnService,
     {IDB_LOGIN_SERVICE, IDB_LOGIN_SERVICE_HOVER, IDB_LOGIN_SERVICE_HOVER},
     WindowRect{598, 283, 732, 319},
     ELinkPage::CustomerService,
     nullptr,
     {}},
    {"forum",
     &CFormLogin::m_btnForum,
     {IDB_LOGIN_FORUM, IDB_LOGIN_FORUM_HOVER, IDB_LOGIN_FORUM_HOVER},
     WindowRect{732, 283, 867, 319},
     ELinkPage::Forum,
     nullptr,
     {}},
};

std::span<const SFormButton<CFormLogin>> CFormLogin::Buttons() {
    return kButtons;
}

bool CFormLogin::Initialize() {
    Create(m_host.WindowClassName(), m_host.WindowTitle(), m_host.Instance());
    platform::IGraphics& graphics = m_platform.graphics;
    MakeBorderlessLayered(m_host.TopMost() == 1);
    graphics.SetLayeredAttributes(m_hWnd, kKeyColor, 0, LWA_COLORKEY);

    // The page is asked for before anything else is made: the web engine
    // starts its processes and the request while the artwork loads.
    m_browser.Create(L"about:blank", kBrowserHidden, m_hWnd);
    m_browser.m_notify.Subscribe(this, &CFormLogin::OnWebNotify);
    m_browser.Navigate(m_host.GetLoginUrl());
    WatchLoad();
    m_browser.FocusPage();

    // The key-coloured background makes every pixel of the window's own
    // see-through; added first, every other control lies above it.
    m_background.m_bitmap =
        platform::LoadOwnedBitmap(graphics, m_host.Instance(), IDB_LOGIN_BACKGROUND);
    graphics.GetBitmapSize(m_background.GetBitmap(), m_background.m_imageWidth,
                           m_background.m_imageHeight);
    m_background.m_transparent = false;
    m_background.SetBounds(WindowRect{0, 0, kWidth, kHeight});
    AddControl(&m_background);

    for (const SFormButton<CFormLogin>& row : kButtons) {
        AddHandButton(this->*row.field, m_host.Instance(), row.bitmaps, row.bounds);
    }

    m_retryLabel.SetParentWnd(m_hWnd);
    m_retryLabel.SetBounds(kRetryLabelBounds);
    m_retryLabel.SetTextColor(kRetryTextColor, false);
    m_retryLabel.SetUnderline(true, false);
    m_retryLabel.SetFontSize(kRetryFontHeight, nullptr, true);
    m_retryLabel.SetCursor(m_platform.windows.LoadStandardCursor(kCursorHand));
    AddControl(&m_retryLabel);
    return true;
}

void CFormLogin::ShowLoginWindow(bool error) {
    platform::IWindowSystem& windows = m_platform.windows;
    const bool topMost = m_host.TopMost() == 1;
    ChangeExStyle(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW | (topMost ? WS_EX_TOPMOST : 0));
    const WindowPoint position = CenteredPosition();
    m_errorLayout = error;
    if (error) {
        m_browser.MoveWindow(kBrowserHidden.left, kBrowserHidden.top, 50, 50, false);
        m_retryLabel.SetText(kNetworkErrorText, true);
        m_retryLabel.SetCursor(windows.LoadStandardCursor(kCursorHand));
    } else {
        m_browser.MoveWindow(kLoginBrowserPlace.left, kLoginBrowserPlace.top,
                             kLoginBrowserPlace.right - kLoginBrowserPlace.left,
                             kLoginBrowserPlace.bottom - kLoginBrowserPlace.top, false);
    }
    std::uint32_t flags = SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_NOSIZE;
    if (!m_retryClicked) {
        windows.Show(m_hWnd, SW_HIDE);
    } else {
        flags |= SWP_NOMOVE;
    }
    windows.SetPosition(m_hWnd, topMost ? InsertAfterTopmost() : InsertAfterTop(), position.x,
                        position.y, 0, 0, flags);
    windows.Show(m_hWnd, SW_SHOWNORMAL);
}

void CFormLogin::OnWebNotify(UINT id, NotifyWParam, NotifyParam) {
    switch (id) {
        case WN_BEFORE_NAVIGATE:
            OnBeforeNavigate();
            break;
        case WN_NAVIGATE_COMPLETE:
            OnFirstLoadAnswered(false);
            break;
        case WN_NAVIGATE_ERROR:
            EndLoadWatch();
            OnFirstLoadAnswered(true);
            break;
        case WN_DOCUMENT_COMPLETE:
            EndLoadWatch();
            OnDocumentComplete();
            break;
        case WN_PROCESS_TERMINATED:
            OnPageProcessTerminated();
            break;
        default:
            break;
    }
}

void CFormLogin::OnBeforeNavigate() {
    m_lastUrl = m_browser.GetUrl();
    const std::size_t name = m_lastUrl.find(kUserNameMarker);
    if (name != std::wstring::npos) {
        m_host.SetUserName(m_lastUrl.substr(name + std::wcslen(kUserNameMarker)));
    }
    m_host.SetGameServer(L"");
    if (!Contains(m_lastUrl, kEnterGameMarker)) {
        return;
    }
    const std::wstring server = GetUrlParam(m_lastUrl, L"wd_server");
    if (!server.empty()) {
        m_host.SetGameServer(server);
    }
    // The login browser does not follow; the game window loads the address.
    m_browser.m_cancelNavigation = true;
    m_enterGameUrl = m_lastUrl;
    m_platform.windows.Post(m_hWnd, WM_ENTER_GAME, 0, 0);
}

void CFormLogin::OnFirstLoadAnswered(bool error) {
    if (m_returnedFromGame && !m_errorLayout) {
        return;
    }
    if (error) {
        m_host.WriteSetting(L"Error", L"ErrorUrl", m_browser.GetUrl());
    }
    ShowLoginWindow(error);
    m_host.BackWindow().ShowSkinWindow(m_retryClicked);
    if (!error) {
        // Showing the skin window last made it the active one; the player
        // types into the page, so its window takes the keyboard back.
        m_platform.windows.SetForeground(m_hWnd);
        m_browser.FocusPage();
        m_host.StartUpdateCheck();
    }
}

void CFormLogin::OnDocumentComplete() {
    const std::wstring current = RemoveSubstring(m_browser.GetUrl(), kHttpScheme);
    m_lastUrl = RemoveSubstring(m_lastUrl, kHttpScheme);
    const std::wstring prefix = GameClientPrefix();
    if (!StartsWith(m_lastUrl, prefix)) {
        m_host.ReportUrlSkipOnce(GameClientPageUrl(), current);
    } else if (!StartsWith(current, prefix)) {
        m_host.ReportUrlSkipOnce(m_lastUrl, current);
    }
    m_host.ReportActive();
    if (!m_host.IsActivated()) {
        m_host.MarkActivated();
    }
}

void CFormLogin::ReloadAfterGame() {
    m_returnedFromGame = true;
    m_browser.Navigate(m_host.GetLoginUrl());
}

bool CFormLogin::OnLButtonDown(WParam keys, WindowPoint point) {
    CZRBaseControl* control = ControlFromPoint(point);
    if (control == nullptr) {
        return false;
    }
    if (control == &m_background) {
        // A press on a see-through point drags the window (and the skin
        // window follows it).
        StartMouseMove(kMoveByMouse);
        return true;
    }
    return control->OnLButtonDown(keys, point);
}

bool CFormLogin::OnLButtonUp(WParam keys, WindowPoint point) {
    CZRBaseControl* control = ControlFromPoint(point);
    if (control == nullptr) {
        return false;
    }
    control->OnLButtonUp(keys, point);
    if (control == &m_retryLabel) {
        if (Contains(m_retryLabel.GetText(), kRetryMarker)) {
            m_retryClicked = true;
            m_browser.Navigate(m_host.GetLoginUrl());
            WatchLoad();
            m_retryLabel.SetText(kCheckingNetworkText, true);
            m_retryLabel.SetCursor(m_platform.windows.LoadStandardCursor(kCursorArrow));
        }
        return true;
    }
    const SFormButton<CFormLogin>* button = FindFormButton(Buttons(), *this, control);
    return button != nullptr && RunFormButton(*this, *button, m_platform.shell, m_host);
}

bool CFormLogin::MinimizeSkinWindow() {
    m_platform.windows.Show(m_host.BackWindow().GetHWND(), SW_MINIMIZE);
    return true;
}

bool CFormLogin::ConfirmQuit() {
    if (!AskYesNo(kConfirmQuitText, kNoticeCaption)) {
        return false;
    }
    Close();
    return true;
}

LResult CFormLogin::WindowProc(WindowHandle window, MessageId message, WParam wParam,
                               LParam lParam) {
    if (HandleFormMessage(window, message, wParam, lParam)) {
        return 0;
    }
    switch (message) {
        case WM_DESTROY:
            m_platform.windows.PostQuit(0);
            return 0;
        case WM_QUIT_APP:
            Close();
            return 0;
        case WM_TIMER:
            if (wParam == kLoginLoadTimer) {
                OnLoadTimedOut();
                return 0;
            }
            return m_platform.windows.DefaultProcedure(window, message, wParam, lParam);
        case WM_CONFIRM_QUIT:
            if (!AskYesNo(kConfirmQuitText, kNoticeCaption)) {
                return 0;
            }
            m_platform.windows.PostQuit(0);
            Close();
            return 0;
        default:
            return m_platform.windows.DefaultProcedure(window, message, wParam, lParam);
    }
}

bool CFormLogin::PreTranslateMessage(WindowMessage& message) {
    if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
        if (message.message == WM_KEYUP) {
            return m_browser.PreTranslateMessage(message);
        }
        const WParam key = message.wParam;
        const bool controlDown =
            (static_cast<std::uint16_t>(m_platform.windows.GetKeyState(VK_CONTROL)) & 0x8000) != 0;
        const bool editKey = key == 'C' || key == 'V' || key == 'X' || key == 'Z';
        if ((editKey && controlDown) || key == VK_TAB || key == VK_RETURN || key == VK_DELETE) {
            return m_browser.PreTranslateMessage(message);
        }
        return false;
    }
    if (message.message == WM_LBUTTONDOWN || message.message == WM_RBUTTONDOWN) {
        // Keeps the skin window under this one, raised and active; its
        // activation then puts this window back on top of it.
        WindowPoint origin{0, 0};
        m_platform.windows.ClientToScreen(m_hWnd, origin);
        m_platform.windows.SetPosition(m_host.BackWindow().GetHWND(), InsertAfterTop(), origin.x,
                                       origin.y, 0, 0, SWP_NOSIZE);
    }
    return false;
}
