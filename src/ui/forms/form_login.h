#pragma once
// The login window: a borderless, colour-keyed layered window over the skin
// window, carrying the buttons, a retry text and the browser with the login
// page. It watches the page's navigation (player name, game server, entering
// the game), decides when both windows come into view, and confirms
// quitting. In the report and show-desktop modes it is the hidden window
// that receives WM_QUIT_APP.

#include "base/build_settings.h"
#include "ui/browser/browser_view.h"
#include "ui/forms/form_buttons.h"
#include "ui/forms/window_host.h"
#include "ui/forms/window_texts.h"
#include "ui/toolkit/zr_button.h"
#include "ui/toolkit/zr_form.h"
#include "ui/toolkit/zr_image.h"

class CFormLogin : public CZRForm {
public:
    CFormLogin(platform::Platform& platform, IWindowHost& host);

    bool OnLButtonDown(WParam keys, WindowPoint point) override;
    bool OnLButtonUp(WParam keys, WindowPoint point) override;
    LResult WindowProc(WindowHandle window, MessageId message, WParam wParam,
                       LParam lParam) override;
    bool PreTranslateMessage(WindowMessage& message) override;
    // Builds the window, its controls and the browser and starts loading the
    // login page; the window is not shown.
    virtual bool Initialize();

    void OnWebNotify(UINT id, NotifyWParam wparam, NotifyParam lparam);
    std::wstring GetEnterGameUrl() const { return m_enterGameUrl; }
    // Loads the login page again after a game window closed.
    void ReloadAfterGame();

    // Read by tests and the module.
    bool RetryClicked() const { return m_retryClicked; }
    const CZRLabel& RetryLabel() const { return m_retryLabel; }
    CBrowserView& Browser() { return m_browser; }

    // The window's buttons in the order they are added, with their bitmaps,
    // rectangles and actions.
    static std::span<const SFormButton<CFormLogin>> Buttons();

private:
    static const SFormButton<CFormLogin> kButtons[];
    // Brings the window into view centred on the work area (or where it is,
    // after a retry), in the error or the normal layout.
    void ShowLoginWindow(bool error);
    // The actions of the window's own buttons.
    bool MinimizeSkinWindow();
    bool ConfirmQuit();
    // The navigation events of the login page.
    void OnBeforeNavigate();
    void OnFirstLoadAnswered(bool error);
    void OnDocumentComplete();
    // form_login_recovery.cpp: a load the window began that neither
    // completes nor fails within kLoginLoadTimeout is stopped and shown as a
    // load error; a page whose process ended shows the error layout.
    void WatchLoad();
    void EndLoadWatch();
    void OnLoadTimedOut();
    void OnPageProcessTerminated();

    IWindowHost& m_host;
    CZRImage m_background;
    CZRButton m_btnClose;
    CZRButton m_btnMinimize;
    CZRButton m_btnGift;
    CZRButton m_btnService;
    CZRButton m_btnRecharge;
    CZRButton m_btnForum;
    CBrowserView m_browser;
    CZRLabel m_retryLabel;
    bool m_retryClicked = false;
    std::wstring m_enterGameUrl;
    bool m_returnedFromGame = false;
    std::wstring m_lastUrl;
    // A load of the login page is being watched for its time-out.
    bool m_loadWatched = false;
    // The error layout is shown; its retry's answer decides the layout
    // again, also after the return from a game.
    bool m_errorLayout = false;
};

// How long the login page may take to complete or fail, from the start of
// the navigation the window began (30 s; a build setting, so end-to-end
// checks can shorten it).
inline constexpr std::uint32_t kLoginLoadTimeout = kLoginLoadTimeoutMs;
// The login window's timer of that time-out.
inline constexpr std::uintptr_t kLoginLoadTimer = 1;

// The browser's place once the page has answered, and the retry text's, in
// window coordinates.
inline constexpr WindowRect kLoginBrowserPlace{166, 319, 166 + 707, 319 + 279};
inline constexpr WindowRect kRetryLabelBounds{359, 445, 679, 471};

inline constexpr wchar_t kNetworkErrorText[] = L"检测到您的网络异常，点击这里重试！";
inline constexpr wchar_t kCheckingNetworkText[] = L"正在检测您的网络环境，请稍后...";
