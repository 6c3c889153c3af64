#pragma once
// The game window: a borderless top-level window with a skinned title bar
// (background, logo, title text, window and link buttons) and the browser
// with the game page below it. It fills the work area or stands centred at
// its stored size, drags by its title bar when it does not fill, hides into
// the notification area, offers the settings menu and closes after a
// question, or at once when the game page asks to return to the login.

#include <string>
#include <vector>

#include "platform/notification_area.h"
#include "platform/resources.h"
#include "ui/browser/browser_view.h"
#include "ui/forms/form_buttons.h"
#include "ui/forms/window_host.h"
#include "ui/forms/window_texts.h"
#include "ui/toolkit/zr_button.h"
#include "ui/toolkit/zr_form.h"
#include "ui/toolkit/zr_image.h"
#include "ui/toolkit/zr_label.h"

// The size of a bitmap.
struct SImageSize {
    int width = 0;
    int height = 0;
};

// The sizes of the title bar's pictures: the bar, the logo, and each button
// of CFormGame::Buttons() in the table's order.
struct STitleBarMeasures {
    SImageSize bar;
    SImageSize logo;
    std::vector<SImageSize> buttons;
};

// Where the title bar puts its controls, in client coordinates; buttons in
// the order of CFormGame::Buttons().
struct STitleBarPlaces {
    WindowRect bar;
    WindowRect logo;
    WindowRect title;
    std::vector<WindowRect> buttons;
    WindowRect browser;
};

class CFormGame : public CZRForm {
public:
    CFormGame(platform::Platform& platform, IWindowHost& host);
    ~CFormGame() override;

    bool OnLButtonDown(WParam keys, WindowPoint point) override;
    bool OnLButtonUp(WParam keys, WindowPoint point) override;
    bool OnLButtonDblClk(WParam keys, WindowPoint point) override;
    bool CanClose() override;
    LResult WindowProc(WindowHandle window, MessageId message, WParam wParam,
                       LParam lParam) override;
    bool PreTranslateMessage(WindowMessage& message) override;
    // Builds the window at the stored bounds, its controls and browser, and
    // starts loading the game address; false when the window cannot be made.
    virtual bool Initialize(const std::wstring& gameUrl);

    // Fills the work area from 0, 0 to its right and bottom edges.
    bool Maximize();
    // Centres the window on the work area at the stored size.
    bool Restore();
    // Switches between the two; the maximise button then shows the picture
    // of the next switch.
    void ToggleMaximized();
    void LayoutTitleBar();
    // The page's element over the whole screen: the window covers the
    // screen, task bar included, and the page covers the title bar.
    void EnterFullScreen();
    // Back to the state before: filling the work area or restored.
    void LeaveFullScreen();
    void OnWebNotify(UINT id, NotifyWParam wparam, NotifyParam lparam);

    // The settings menu under its button; true when a known command was
    // chosen.
    bool ShowSettingsMenu();
    // Puts the icon into the notification area and hides the window there;
    // where no icon can be shown, the window is minimised instead, so the
    // game always stays within the player's reach.
    void HideToTray();
    void AddTrayIcon(platform::IconHandle icon);
    bool RemoveTrayIcon();
    // A later start's request: back from the tray or from the task bar,
    // and to the front.
    void ComeForward();
    // The mouse message over the icon, from WM_TRAY_NOTIFY's lParam.
    void OnTrayNotify(LParam mouseMessage);
    // The icon's menu at the cursor; true when a known command was carried
    // out.
    bool ShowTrayMenu();

    // Read by tests and the module.
    bool IsMaximized() const { return m_maximized; }
    bool IsFullScreen() const { return m_fullScreen; }
    bool TrayIconShown() const { return m_trayIconShown; }
    const CZRImage& TitleBar() const { return m_titleBar; }
    const CZRLabel& Title() const { return m_title; }
    const CZRImage& Logo() const { return m_logo; }
    CZRButton& MaximizeButton() { return m_btnMaximize; }
    CZRButton& CloseButton() { return m_btnClose; }
    CZRButton& MinimizeButton() { return m_btnMinimize; }
    CZRButton& TrayButton() { return m_btnTray; }
    CZRButton& SettingsButton() { return m_btnSettings; }
    CZRButton& ForumButton() { return m_btnForum; }
    CZRButton& OfficialButton() { return m_btnOfficial; }
    CZRButton& RechargeButton() { return m_btnRecharge; }
    CZRButton& ServiceButton() { return m_btnService; }
    CBrowserView& Browser() { return m_browser; }

    // The window's buttons in the order they are added, with their bitmaps
    // and actions; LayoutTitleBar places them.
    static std::span<const SFormButton<CFormGame>> Buttons();
    // Loads the title's font and draws its first text once off screen, so
    // the first game window finds them ready (the system keeps a loaded
    // font and its glyphs); nothing of it is kept here.
    static void PrepareTitleText(platform::Platform& platform);
    // The title bar's layout for a client area, from its pictures' sizes.
    // Nothing limits it: in a narrow window the buttons run over the logo
    // and the title.
    static STitleBarPlaces PlaceTitleBar(const WindowRect& client, bool fullScreen,
                                         const STitleBarMeasures& measures);

private:
    // One place of the title bar's button row, filled from the right edge
    // leftwards: a button lies gap pixels left of the one before, top pixels
    // below the window's top.
    struct STitleBarSlot {
        CZRButton CFormGame::*button;
        int gap;
        int top;
    };
    static const SFormButton<CFormGame> kButtons[];
    static const STitleBarSlot kTitleBarRow[];

    // The actions of the window's own buttons; each answers true.
    bool MinimizeWindow();
    bool SwitchFilling();
    bool ConfirmClose();
    bool HideIntoTray();
    void LoadImage(CZRImage& image, int bitmapId);
    bool IsDragControl(const CZRBaseControl* control) const;
    // Shows the window again and deletes the icon it was hidden with.
    void ComeBackFromTray(int showCommand);
    // form_game_recovery.cpp: the game page's process ended. The page is
    // reloaded once; a second end within kGamePageCrashSpan returns to the
    // login screen as the page's own return would.
    void OnPageProcessTerminated();
    void OnCrashSpanEnded();

    IWindowHost& m_host;
    CZRImage m_titleBar;
    CZRButton m_btnClose;
    CZRButton m_btnMinimize;
    CZRButton m_btnMaximize;
    CZRButton m_btnTray;
    CZRButton m_btnSettings;
    CZRButton m_btnForum;
    CZRButton m_btnOfficial;
    CZRButton m_btnRecharge;
    CZRButton m_btnService;
    CZRImage m_logo;
    CZRLabel m_title;
    CBrowserView m_browser;
    platform::NotifyIconRecord m_trayIcon;
    bool m_trayIconShown = false;
    bool m_maximized = false;
    // The page was reloaded after its process ended less than
    // kGamePageCrashSpan ago.
    bool m_recentlyReloaded = false;

    // The page shows an element full screen; m_maximized keeps the state to
    // return to.
    bool m_fullScreen = false;
};

// The first popup of a menu resource, detached; false when missing. The
// game window's menus are shown this way.
bool LoadFirstPopup(platform::IResources& resources, int menuId,
                    std::vector<platform::MenuItem>& popup);

inline constexpr wchar_t kGameCloseQuestion[] = L"正在游戏中，确认退出？";
inline constexpr wchar_t kCacheClearedText[] = L"缓存清理完毕！";
// The stored size of the restored game window.
inline constexpr int kGameWindowWidth = 1250;
inline constexpr int kGameWindowHeight = 700;
// A second end of the game page's process within this span after the first
// one's reload returns to the login screen.
inline constexpr std::uint32_t kGamePageCrashSpan = 10000;
// The game window's timer of that span.
inline constexpr std::uintptr_t kGamePageCrashTimer = 1;
