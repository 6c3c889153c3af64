// The game window driven through the global module with the scripted
// browser engines: entering from the login page, the title bar's layout,
// filling and restoring, dragging, the buttons, the page's way back to the
// login screen, the routing of its messages, the settings and tray menus,
// the logon start entry and the cache pass.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/global_module.h"
#include "common/menu_items.h"
#include "fakes/fake_platform.h"
#include "resource_ids.h"
#include "ui/forms/autorun.h"
#include "ui/forms/private_messages.h"
#include "ui/forms/url_cache_clearing.h"

namespace {

// The login page is loaded in kTop. kFrame is a second id, used to show that a request from
// another frame of the page counts as well.
constexpr platform::FrameId kTop = 7;
constexpr platform::FrameId kFrame = 8;
// The server named here, S7, has to turn up again in the address the recharge button opens.
const std::wstring kEnterUrl = L"http://127.0.0.1:18080/play?wd_entergame=1&wd_server=S7";

using menuitems::Command;
using menuitems::Popup;

// Every test starts on the login screen, with the module's message loop already run dry. Most then
// call EnterGame(). Actions go in through the scripted engines or through the module's window
// procedure, and results are read from the records the fakes keep, such as window places, opened
// links, message boxes and tray icons.
class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int id : {134, 168, 135, 169, 136, 171, 175, 172, 176, 173, 177, 174, 178}) {
            fake.graphics.bitmapSizes[id] = {40, 40};
        }
        // The expected rectangles in the tests follow from these sizes. The bar's height of 27 is
        // also where the page begins, which gives the placement "0,27,1920,1040" in a filled
        // window.
        fake.graphics.bitmapSizes[IDB_GAME_TITLE_BAR] = {1500, 27};
        fake.graphics.bitmapSizes[IDB_GAME_LOGO] = {120, 25};
        for (int id : {138, 158, 141, 160, 143, 162, 137, 157}) {
            fake.graphics.bitmapSizes[id] = {27, 27};
        }
        // One pixel wider than the other window buttons, which is why the minimise button spans
        // 1838 to 1866 in the layout test.
        fake.graphics.bitmapSizes[142] = fake.graphics.bitmapSizes[161] = {28, 27};
        // The link buttons' pictures: 38 wide and 18 high, as in "1753,5,1791,23".
        for (int id : {147, 165, 139, 159, 144, 163, 145, 167, 146, 164}) {
            fake.graphics.bitmapSizes[id] = {38, 18};
        }
        // The order matters: the settings menu test reads the logon start item by its position, 2.
        fake.resources.menus[IDR_SETTINGS_MENU] = {
            Popup(L"刷新", {Command(ID_REFRESH, L"刷新"), Command(ID_CLEAR_CACHE, L"清理缓存"),
                            Command(ID_AUTORUN, L"开机启动")})};
        fake.resources.menus[IDR_TRAY_MENU] = {
            Popup(L"Mirelund", {Command(ID_TRAY_OPEN, L"打开"), Command(ID_TRAY_EXIT, L"退出")})};
        module = std::make_unique<CGlobalModule>(fake.platform);
        // The loop must stop for want of messages, not because the module quit. A failed assertion
        // here also keeps the test body from running, so no test works on a module that did not
        // start.
        ASSERT_EQ(module->RunEntry(nullptr), FakeWindowSystem::kLoopStarved);
        // The first engine made belongs to the login window. The pointer is kept because
        // EnterGame() adds further engines behind it.
        loginEngine = fake.browsers.engines.at(0);
        loginEngine->NavigateComplete(kTop, module->launch.loginUrl);
        Drain();
    }
    int Drain() { return fake.windows.RunMessageLoop(module.get()); }
    // The login page asks to enter the game; the game window's engine.
    FakeBrowserEngine* EnterGame() {
        // True means that the login browser's own navigation is cancelled. The game window appears
        // only once the queued messages are handled, so the Drain() has to come before the newest
        // engine is looked up. If no window could be made, the engine returned is not a game
        // page's; the test for that case ignores the result.
        EXPECT_TRUE(loginEngine->BeforeNavigate(kTop, kEnterUrl));
        Drain();
        return fake.browsers.engines.back();
    }
    // Valid only while module->gameWindow is set. After a close or a return to the login screen
    // this would dereference null, so tests that need the old handle save it first.
    CFormGame& Game() { return *module->gameWindow; }
    WindowHandle GameHandle() { return module->gameWindow->GetHWND(); }
    FakeWindowSystem::Window* Native(WindowHandle window) { return fake.windows.Find(window); }
    // Calls the window procedure directly, past the queue, so the effect is there on return. The
    // handle is looked up anew at each call and needs a live game window.
    LResult Send(MessageId message, WParam wParam, LParam lParam) {
        return module->MainWindowProc(GameHandle(), message, wParam, lParam);
    }
    // The centre, by integer division. The maximise button at 1866,0,1893,27 gives the point
    // 1879,13.
    static WindowPoint Inside(const CZRBaseControl& control) {
        const WindowRect bounds = control.GetBounds();
        return WindowPoint{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    }
    // The point is worked out once, before the press, so the release lands on the same spot even
    // if handling the press were to move the control. After a click on the close, tray or maximise
    // button, earlier bounds may no longer hold.
    void Click(const CZRBaseControl& control) {
        const WindowPoint point = Inside(control);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(point.x, point.y));
        Send(WM_LBUTTONUP, 0, MakePointLParam(point.x, point.y));
    }
    // Sends the double-click message alone. Windows would send a press and a release before it,
    // which are left out so that only the double-click's own effect is seen.
    void DoubleClick(const CZRBaseControl& control) {
        const WindowPoint point = Inside(control);
        Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MakePointLParam(point.x, point.y));
    }
    // Gives the four edges as text, so that one comparison covers all of them and a failure prints
    // both rectangles. Place() below gives position and size instead.
    static std::string Rect(const WindowRect& rect) {
        return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
               std::to_string(rect.right) + "," + std::to_string(rect.bottom);
    }
    static std::string Place(const FakeWindowSystem::Window& window) {
        return std::to_string(window.x) + "," + std::to_string(window.y) + " " +
               std::to_string(window.width) + "x" + std::to_string(window.height);
    }
    // Counts whole-text matches over everything shown since the fixture was set up, so expected
    // numbers include earlier questions of the same test.
    int MessageBoxesWith(const std::wstring& text) {
        return static_cast<int>(
            std::count(fake.windows.messageBoxes.begin(), fake.windows.messageBoxes.end(), text));
    }

    // Declared before the module so that it outlives it: members are destroyed in reverse order,
    // and the module is built on this fake's platform. The engine pointer below owns nothing.
    FakePlatform fake;
    std::unique_ptr<CGlobalModule> module;
    FakeBrowserEngine* loginEngine = nullptr;
};

TEST_F(GameWindowTest, EnteringOpensTheGamePageOverTheWorkAreaAndHidesTheLoginScreen) {
    FakeBrowserEngine* game = EnterGame();
    ASSERT_TRUE(module->gameWindow);
    // The one navigation is that of the login page itself; the request to enter added none.
    EXPECT_EQ(loginEngine->navigations.size(), 1u) << "the login browser does not follow";
    EXPECT_EQ(game->createdWith, L"about:blank");
    EXPECT_EQ(game->parent, GameHandle());
    EXPECT_EQ(game->navigations, std::vector<std::wstring>{kEnterUrl});
    FakeWindowSystem::Window& window = *Native(GameHandle());
    // The window fills the work area, which is 40 pixels lower than the 1080 of the full screen.
    EXPECT_EQ(Place(window), "0,0 1920x1040");
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.style & (WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX), 0u);
    EXPECT_EQ(window.style & (WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX),
              static_cast<std::uint32_t>(WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX));
    EXPECT_EQ(window.exStyle & (WS_EX_TOOLWINDOW | WS_EX_LAYERED), 0u);
    // In the window's own coordinates: the page starts under the title bar of 27 pixels and
    // reaches the bottom.
    EXPECT_EQ(Rect(game->placement), "0,27,1920,1040");
    EXPECT_TRUE(Game().IsMaximized());
    EXPECT_FALSE(Native(module->loginWindow.GetHWND())->visible);
    EXPECT_FALSE(Native(module->backWindow.GetHWND())->visible);
    EXPECT_EQ(Game().Title().GetText(), L"Tarvolen");
}

TEST_F(GameWindowTest, FullScreenCoversTheScreenWithThePageAndLeavesToThePreviousState) {
    FakeBrowserEngine* game = EnterGame();
    const WindowHandle window = GameHandle();
    // Filling the work area, then restored: each comes back after full screen.
    for (const bool restored : {false, true}) {
        SCOPED_TRACE(restored ? "restored" : "filling the work area");
        if (restored) {
            Game().ToggleMaximized();
        }
        const std::string before = Place(*Native(window));
        const std::string pageBefore = Rect(game->placement);

        ASSERT_TRUE(game->FullScreen(true));
        EXPECT_TRUE(Native(window)->fullScreen);
        EXPECT_TRUE(Game().IsFullScreen());
        EXPECT_EQ(Place(*Native(window)), "0,0 1920x1080");
        // The page covers the title bar.
        EXPECT_EQ(Rect(game->placement), "0,0,1920,1080");
        // A second request changes nothing.
        EXPECT_TRUE(game->FullScreen(true));
        EXPECT_EQ(Rect(game->placement), "0,0,1920,1080");

        // A leave answers false even when it worked, so the state is checked on the window itself.
        // The place, the page's rectangle and the maximised flag must all be back as they were.
        EXPECT_FALSE(game->FullScreen(false));
        EXPECT_FALSE(Native(window)->fullScreen);
        EXPECT_FALSE(Game().IsFullScreen());
        EXPECT_EQ(Place(*Native(window)), before);
        EXPECT_EQ(Rect(game->placement), pageBefore);
        EXPECT_EQ(Game().IsMaximized(), !restored);
    }
    // A leave without an enter moves nothing.
    const std::size_t calls = fake.windows.log.size();
    game->FullScreen(false);
    EXPECT_EQ(fake.windows.log.size(), calls);
}

TEST_F(GameWindowTest, TheLoginPageIsRefusedFullScreen) {
    const std::string before = Place(*Native(module->loginWindow.GetHWND()));
    EXPECT_FALSE(loginEngine->FullScreen(true));
    EXPECT_FALSE(Native(module->loginWindow.GetHWND())->fullScreen);
    EXPECT_EQ(Place(*Native(module->loginWindow.GetHWND())), before);
}

TEST_F(GameWindowTest, TheTitleBarIsLaidOutFromTheRightAtAnyWidth) {
    EnterGame();
    // Counted from the right edge: 1920 - 27 = 1893 for close, - 27 = 1866 for maximise, - 28 =
    // 1838 for minimise, - 27 = 1811 for the tray. A gap of 20 follows, then the links, each 38
    // wide with 5 between them, so they start 43 apart: 1753, 1710, 1667, 1624, 1581. The logo and
    // the title text are placed from the left.
    EXPECT_EQ(Rect(Game().TitleBar().GetBounds()), "0,0,1920,27");
    EXPECT_EQ(Rect(Game().CloseButton().GetBounds()), "1893,0,1920,27");
    EXPECT_EQ(Rect(Game().MaximizeButton().GetBounds()), "1866,0,1893,27");
    EXPECT_EQ(Rect(Game().MinimizeButton().GetBounds()), "1838,0,1866,27");
    EXPECT_EQ(Rect(Game().TrayButton().GetBounds()), "1811,0,1838,27");
    EXPECT_EQ(Rect(Game().SettingsButton().GetBounds()), "1753,5,1791,23");
    EXPECT_EQ(Rect(Game().ServiceButton().GetBounds()), "1710,5,1748,23");
    EXPECT_EQ(Rect(Game().ForumButton().GetBounds()), "1667,5,1705,23");
    EXPECT_EQ(Rect(Game().OfficialButton().GetBounds()), "1624,5,1662,23");
    EXPECT_EQ(Rect(Game().RechargeButton().GetBounds()), "1581,5,1619,23");
    EXPECT_EQ(Rect(Game().Logo().GetBounds()), "5,2,125,25");
    EXPECT_EQ(Rect(Game().Title().GetBounds()), "135,3,435,23");

    // Nothing limits a narrow window: the links run over the logo and past
    // the left edge.
    fake.windows.workArea = WindowRect{0, 0, 300, 600};
    // The window already fills the work area; calling this again makes it take the new one. The
    // same steps from 300 put the tray button at 191, settings at 133 and official at 4, and
    // recharge at 4 - 43 = -39.
    Game().Maximize();
    EXPECT_EQ(Rect(Game().TrayButton().GetBounds()), "191,0,218,27");
    EXPECT_EQ(Rect(Game().SettingsButton().GetBounds()), "133,5,171,23");
    EXPECT_EQ(Rect(Game().OfficialButton().GetBounds()), "4,5,42,23");
    EXPECT_EQ(Rect(Game().RechargeButton().GetBounds()), "-39,5,-1,23");
    EXPECT_EQ(Rect(Game().Logo().GetBounds()), "5,2,125,25");
}

TEST_F(GameWindowTest, FillingAndRestoringIgnoreTheWorkAreasOrigin) {
    fake.windows.workArea = WindowRect{60, 0, 1920, 1040};
    EnterGame();
    FakeWindowSystem::Window& window = *Native(GameHandle());
    EXPECT_EQ(Place(window), "0,0 1920x1040") << "partly under a taskbar on the left";
    Game().ToggleMaximized();
    // Centred in 1920 by 1040: (1920 - 1250) / 2 = 335 and (1040 - 700) / 2 = 170. The left edge
    // of 60 does not enter into it.
    EXPECT_EQ(Place(window), "335,170 1250x700");
    EXPECT_FALSE(Game().IsMaximized());

    fake.windows.workArea = WindowRect{0, 0, 1000, 600};
    // Restoring a window that is already restored centres it again. The size stays 1250x700 even
    // where it does not fit, so the place goes negative: (1000 - 1250) / 2 = -125 and (600 - 700)
    // / 2 = -50.
    Game().Restore();
    EXPECT_EQ(Place(window), "-125,-50 1250x700");
}

TEST_F(GameWindowTest, FillingAndRestoringUseTheMonitorTheWindowIsOn) {
    // The primary monitor right of another one, which holds the origin.
    const MonitorArea primary{{1600, 0, 3520, 1080}, {1600, 0, 3520, 1040}};
    const MonitorArea left{{0, 0, 1600, 900}, {0, 0, 1600, 870}};
    fake.windows.monitors = {primary, left};
    EnterGame();
    FakeWindowSystem::Window& window = *Native(GameHandle());
    EXPECT_EQ(Place(window), "1600,0 1920x1040") << "a new window opens on the primary monitor";
    // The same as on a single monitor, since controls are placed in window coordinates and the
    // monitor's origin of 1600 plays no part.
    EXPECT_EQ(Rect(Game().CloseButton().GetBounds()), "1893,0,1920,27");
    Game().ToggleMaximized();
    // The monitor's origin is added to the centring: 1600 + 335 = 1935.
    EXPECT_EQ(Place(window), "1935,170 1250x700");

    // Dragged mostly onto the other monitor, it fills and centres there.
    fake.windows.SetPosition(GameHandle(), InsertAfterTop(), 200, 100, 0, 0, SWP_NOSIZE);
    Game().ToggleMaximized();
    EXPECT_EQ(Place(window), "0,0 1600x870");
    Game().ToggleMaximized();
    // (1600 - 1250) / 2 = 175 and (870 - 700) / 2 = 85, from the left monitor's work area.
    EXPECT_EQ(Place(window), "175,85 1250x700");
}

TEST_F(GameWindowTest, TheMaximiseButtonAndTheTitleBarsDoubleClickShowTheNextAction) {
    EnterGame();
    CZRButton& button = Game().MaximizeButton();
    // The picture shows what a click would do next, not the present state, so the flag is false
    // while the window fills the work area.
    EXPECT_FALSE(button.m_useAlternate) << "the restore picture while filling";
    EXPECT_EQ(fake.graphics.BitmapName(button.GetCurrentBitmap()), "bitmap141");
    Click(button);
    EXPECT_FALSE(Game().IsMaximized());
    EXPECT_TRUE(button.m_useAlternate);
    // Released over the button: the hover picture of the fill set.
    EXPECT_EQ(fake.graphics.BitmapName(button.GetCurrentBitmap()), "bitmap162");

    DoubleClick(Game().TitleBar());
    EXPECT_TRUE(Game().IsMaximized());
    EXPECT_FALSE(button.m_useAlternate);
    DoubleClick(Game().Title());
    EXPECT_FALSE(Game().IsMaximized());
    EXPECT_TRUE(button.m_useAlternate) << "same picture as after a click on the button";

    // Both controls lie over the title bar, and a double click on them must not fall through to
    // it. The casts give the list one element type, as the two controls are of different classes.
    for (const CZRBaseControl* other : {static_cast<const CZRBaseControl*>(&Game().Logo()),
                                        static_cast<const CZRBaseControl*>(&button)}) {
        DoubleClick(*other);
        EXPECT_FALSE(Game().IsMaximized());
    }
}

TEST_F(GameWindowTest, OnlyTheRestoredWindowDragsAndOnlyByItsTitleBarOrText) {
    EnterGame();
    // Counts the system commands that start a move by mouse, over all messages sent so far. The
    // expected numbers therefore only grow, and an unchanged number means that no drag began.
    auto drags = [&] {
        return std::count_if(fake.windows.sent.begin(), fake.windows.sent.end(),
                             [&](const WindowMessage& m) {
                                 return m.hwnd == GameHandle() && m.message == WM_SYSCOMMAND &&
                                        m.wParam == kMoveByMouse;
                             });
    };
    // Bare title bar in both states: right of the title text, which ends at 435, and left of the
    // links, which begin at 1581 in the filled window and at 1581 - 670 = 911 in the restored one.
    const WindowPoint bar{700, 10};
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(bar.x, bar.y));
    EXPECT_EQ(drags(), 0) << "a filled window does not move";
    Game().ToggleMaximized();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(bar.x, bar.y));
    EXPECT_EQ(drags(), 1);
    const WindowPoint title = Inside(Game().Title());
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(title.x, title.y));
    EXPECT_EQ(drags(), 2);
    const WindowPoint logo = Inside(Game().Logo());
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(logo.x, logo.y));
    EXPECT_EQ(drags(), 2) << "the logo lies above the title bar";
    // A click whose button is up again before its press is handled.
    fake.windows.primaryButtonDown = false;
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(bar.x, bar.y));
    EXPECT_EQ(drags(), 2);
}

TEST_F(GameWindowTest, TheButtonsMinimiseOpenTheLinksAndAskBeforeClosing) {
    EnterGame();
    // The clicks after this one still work on the minimised window, because they go straight to
    // the window procedure.
    Click(Game().MinimizeButton());
    EXPECT_TRUE(Native(GameHandle())->minimized);

    Click(Game().RechargeButton());
    Click(Game().ForumButton());
    Click(Game().OfficialButton());
    Click(Game().ServiceButton());
    ASSERT_EQ(fake.shell.opened.size(), 4u);
    // The links are recorded in the order of the clicks. The recharge address is compared with the
    // module's own and must also name the server from kEnterUrl.
    EXPECT_EQ(fake.shell.opened[0], module->GetPayUrl());
    EXPECT_NE(fake.shell.opened[0].find(L"S7"), std::wstring::npos);
    EXPECT_EQ(fake.shell.opened[1], L"http://127.0.0.1:18080/list-3268-1.html");
    EXPECT_EQ(fake.shell.opened[2], L"http://127.0.0.1:18080/");
    EXPECT_EQ(fake.shell.opened[3], L"http://127.0.0.1:18080/service.html");

    fake.windows.nextMessageBoxAnswer = IDNO;
    Click(Game().CloseButton());
    Send(WM_CLOSE, 0, 0);
    // The close button and WM_CLOSE each ask once, and both were answered No.
    EXPECT_EQ(MessageBoxesWith(L"正在游戏中，确认退出？"), 2);
    ASSERT_TRUE(module->gameWindow) << "No leaves everything unchanged";

    fake.windows.nextMessageBoxAnswer = IDYES;
    Send(WM_CLOSE, 0, 0);
    // A Yes destroys the window object, so Game() and Send() must not be used after this.
    EXPECT_FALSE(module->gameWindow);
}

TEST_F(GameWindowTest, TheTitleTextFollowsThePage) {
    FakeBrowserEngine* game = EnterGame();
    game->TitleChange(L"第七区 - 战斗");
    EXPECT_EQ(Game().Title().GetText(), L"第七区 - 战斗");
    // An empty title is taken as it is; the text does not go back to the application's name.
    game->TitleChange(L"");
    EXPECT_EQ(Game().Title().GetText(), L"");
}

TEST_F(GameWindowTest, ThePageReturnsToTheLoginScreenWhereItWasAndEnteringWorksAgain) {
    // Taken before entering, to be compared once the login window is shown again.
    const int loginX = Native(module->loginWindow.GetHWND())->x;
    FakeBrowserEngine* game = EnterGame();
    // Saved now, because GameHandle() has no window to ask once the page has gone back to the
    // login screen.
    const WindowHandle dead = GameHandle();
    // An address without the return request leaves the game window alone, even with a query of its
    // own.
    EXPECT_FALSE(game->BeforeNavigate(kFrame, L"http://127.0.0.1:18080/frame?x=1"));
    ASSERT_TRUE(module->gameWindow);
    // Any frame, without a question, and the navigation is not cancelled.
    EXPECT_FALSE(game->BeforeNavigate(kFrame, L"http://127.0.0.1:18080/f?wd_returnlogin=1"));
    EXPECT_FALSE(module->gameWindow);
    EXPECT_TRUE(fake.windows.messageBoxes.empty());
    EXPECT_EQ(Native(dead), nullptr) << "destroyed";
    FakeWindowSystem::Window& login = *Native(module->loginWindow.GetHWND());
    EXPECT_TRUE(login.visible);
    EXPECT_EQ(login.x, loginX);
    EXPECT_TRUE(Native(module->backWindow.GetHWND())->visible);
    // The login page is loaded again, not merely uncovered.
    EXPECT_EQ(loginEngine->navigations.back(), module->launch.loginUrl);
    EXPECT_EQ(fake.windows.redraws.back(), "all 261");
    Drain();

    // Messages for the dead handle reach no game window.
    fake.windows.nextMessageBoxAnswer = IDYES;
    // The point 1900,10 lay on the close button of the filled window, so a release that still
    // reached it could bring up the exit question. No message box shows that it did not.
    module->MainWindowProc(dead, WM_LBUTTONUP, 0, MakePointLParam(1900, 10));
    EXPECT_TRUE(fake.windows.messageBoxes.empty());

    FakeBrowserEngine* again = EnterGame();
    ASSERT_TRUE(module->gameWindow);
    // A new window with a browser of its own (the first one's is gone, and
    // its address may be given out again).
    EXPECT_EQ(fake.browsers.engines.size(), 3u);
    EXPECT_EQ(again->navigations, std::vector<std::wstring>{kEnterUrl});
    EXPECT_FALSE(login.visible);
}

// The title's text prepared on the login screen keeps nothing, and is drawn
// in the very font the game window's title then asks for.
TEST_F(GameWindowTest, ThePreparedTitleTextUsesTheTitleFontAndKeepsNothing) {
    const int bitmaps = fake.graphics.LiveBitmaps(), fonts = fake.graphics.liveFonts,
              contexts = fake.graphics.liveContexts;
    // Cleared so that a face name found afterwards can only come from the call below. The same is
    // done again before the paint, which has to ask for its font anew.
    fake.graphics.lastFont = platform::FontSpec{};
    CFormGame::PrepareTitleText(fake.platform);
    const platform::FontSpec prepared = fake.graphics.lastFont;
    EXPECT_FALSE(prepared.faceName.empty()) << "a font was made";
    EXPECT_EQ(fake.graphics.LiveBitmaps(), bitmaps);
    EXPECT_EQ(fake.graphics.liveFonts, fonts);
    EXPECT_EQ(fake.graphics.liveContexts, contexts);

    EnterGame();
    fake.graphics.lastFont = platform::FontSpec{};
    Send(WM_PAINT, 0, 0);
    const platform::FontSpec& title = fake.graphics.lastFont;
    EXPECT_EQ(title.faceName, prepared.faceName);
    EXPECT_EQ(title.height, prepared.height);
    EXPECT_EQ(title.weight, prepared.weight);
    EXPECT_EQ(title.underline, prepared.underline);
    EXPECT_EQ(title.charSet, prepared.charSet);
}

// Each round enters the game, paints the window, hovers and switches its
// buttons, follows a title and goes back to the login screen; whatever the
// game window made is given back when it goes.
TEST_F(GameWindowTest, RoundsOfEnteringAndLeavingGiveBackEveryBitmapFontAndContext) {
    // The counts of live graphics objects at one moment, compared as a whole.
    struct Level {
        int bitmaps, fonts, contexts;
        bool operator==(const Level& other) const {
            return bitmaps == other.bitmaps && fonts == other.fonts && contexts == other.contexts;
        }
    };
    auto now = [&] {
        return Level{fake.graphics.LiveBitmaps(), fake.graphics.liveFonts,
                     fake.graphics.liveContexts};
    };
    auto round = [&](int n) {
        FakeBrowserEngine* game = EnterGame();
        EXPECT_GT(fake.graphics.LiveBitmaps(), 12) << "the title bar's artwork is loaded";
        Send(WM_PAINT, 0, 0);
        const WindowPoint over = Inside(Game().MaximizeButton());
        Send(WM_MOUSEMOVE, 0, MakePointLParam(over.x, over.y));
        // Switches to the restored size, so that the button's other set of pictures is used as
        // well as the hover picture from the move before.
        Click(Game().MaximizeButton());
        game->TitleChange(L"第" + std::to_wstring(n) + L"区");
        Send(WM_PAINT, 0, 0);
        EXPECT_FALSE(game->BeforeNavigate(kTop, L"http://127.0.0.1:18080/f?wd_returnlogin=1"));
        Drain();
        // Paints the login screen at the end of each round, so that what it creates for drawing is
        // part of every level compared.
        module->MainWindowProc(module->loginWindow.GetHWND(), WM_PAINT, 0, 0);
    };
    // The login screen draws its own fonts at its first paint, so the level
    // is taken after the first round.
    round(1);
    const Level first = now();
    // Every round is compared with the first, not with the one before, so an object lost per round
    // shows as a growing difference.
    for (int n = 2; n <= 5; ++n) {
        round(n);
        const Level level = now();
        EXPECT_TRUE(level == first)
            << "round " << n << ": bitmaps " << level.bitmaps << " (" << first.bitmaps
            << "), fonts " << level.fonts << " (" << first.fonts << "), contexts " << level.contexts
            << " (" << first.contexts << ")";
    }
}

TEST_F(GameWindowTest, EnterGameIsTakenWhateverWindowItIsForAndOnlyWhileNoGameRuns) {
    // Addressed to the back window on purpose, and to no window at all further down: the message
    // is acted on whatever its handle.
    module->MainWindowProc(module->backWindow.GetHWND(), WM_ENTER_GAME, 0, 0);
    ASSERT_TRUE(module->gameWindow);
    const WindowHandle first = GameHandle();
    const CFormGame* game = module->gameWindow.get();
    const std::size_t engines = fake.browsers.engines.size();
    // Only calls from here on count. The Drain() below accounts for the one entry allowed, "loop".
    fake.windows.log.clear();
    // The hidden login page keeps asking: the game stays as it is and takes
    // no focus.
    EXPECT_TRUE(loginEngine->BeforeNavigate(kTop, kEnterUrl)) << "the login browser never follows";
    Drain();
    module->MainWindowProc(nullptr, WM_ENTER_GAME, 0, 0);
    ASSERT_TRUE(module->gameWindow);
    EXPECT_EQ(module->gameWindow.get(), game);
    EXPECT_EQ(GameHandle(), first);
    EXPECT_NE(Native(first), nullptr);
    EXPECT_EQ(fake.browsers.engines.size(), engines);
    for (const std::string& call : fake.windows.log) {
        EXPECT_TRUE(call == "loop") << "no window made, shown, moved or focused: " << call;
    }
    EXPECT_FALSE(Native(module->loginWindow.GetHWND())->visible);
}

TEST_F(GameWindowTest, AWindowThatCannotBeMadeLeavesTheLoginScreen) {
    // Set after the fixture has made its windows, so only the game window's creation fails.
    fake.windows.failCreation = true;
    EnterGame();
    EXPECT_FALSE(module->gameWindow);
    EXPECT_TRUE(Native(module->loginWindow.GetHWND())->visible);
}

TEST_F(GameWindowTest, KeysGoToTheGamePageOnlyWhileTheLoginWindowIsHidden) {
    FakeBrowserEngine* game = EnterGame();
    game->pageWindow = reinterpret_cast<WindowHandle>(0x5000);
    // Both engines claim the same page window, so the handle alone cannot decide who gets the key.
    // The hidden login window has to.
    loginEngine->pageWindow = game->pageWindow;
    game->consumeForwarded = true;
    WindowMessage key{game->pageWindow, WM_KEYDOWN, 'A', 0};
    EXPECT_TRUE(module->PreTranslateMessage(key));
    EXPECT_EQ(game->forwarded, std::vector<MessageId>{WM_KEYDOWN});
    EXPECT_TRUE(loginEngine->forwarded.empty());
    // A timer message is not a key, so it is left to the normal path although the engine would
    // consume whatever it is given.
    WindowMessage other{game->pageWindow, WM_TIMER, 0, 0};
    EXPECT_FALSE(module->PreTranslateMessage(other));
}

TEST_F(GameWindowTest, TheSettingsMenuRefreshesSwitchesTheLogonStartAndClearsTheCache) {
    FakeBrowserEngine* game = EnterGame();
    Game().ToggleMaximized();  // restored at 335, 170: the anchor is in screen terms
    // One choice for each menu shown, in order. The vector has six, so a seventh menu would read
    // past its end; the last call below must fail before it shows one.
    std::vector<int> choices{ID_AUTORUN, ID_AUTORUN, ID_REFRESH, ID_CLEAR_CACHE, 0, 4242};
    std::size_t next = 0;
    fake.windows.onMenu = [&](const FakeWindowSystem::ShownMenu&) { return choices[next++]; };
    auto autorunChecked = [](const FakeWindowSystem::ShownMenu& menu) {
        return menu.items.at(2).commandId == ID_AUTORUN && menu.items[2].checked;
    };

    EXPECT_TRUE(Game().ShowSettingsMenu());
    // All reads through this reference come before the next menu is shown, since adding to the
    // list may move its elements.
    const FakeWindowSystem::ShownMenu& first = fake.windows.menus.at(0);
    ASSERT_EQ(first.items.size(), 3u);
    EXPECT_EQ(first.items[1].text, L"清理缓存");
    // The menu is built before its command runs. The first one shows no check mark and its choice
    // then makes the entry; the second shows the mark and its choice deletes the entry.
    EXPECT_FALSE(autorunChecked(first));
    EXPECT_EQ(first.flags, static_cast<std::uint32_t>(TPM_RETURNCMD | TPM_RIGHTBUTTON));
    const WindowRect settings = Game().SettingsButton().GetBounds();
    // The button's rectangle is in window coordinates, so the window's place is added. At 1250
    // wide, settings begins at 1753 - 670 = 1083, which puts the menu at 1418,193, under the
    // button's lower left corner.
    EXPECT_EQ(first.x, 335 + settings.left);
    EXPECT_EQ(first.y, 170 + settings.bottom);
    EXPECT_EQ(first.owner, GameHandle());
    EXPECT_EQ(fake.logonStart.entries.at(L"Tarvolen"), fake.system.moduleFileName + L"|/autorun");

    EXPECT_TRUE(Game().ShowSettingsMenu());
    EXPECT_TRUE(autorunChecked(fake.windows.menus.at(1)));
    EXPECT_EQ(fake.logonStart.entries.count(L"Tarvolen"), 0u);

    EXPECT_TRUE(Game().ShowSettingsMenu());
    EXPECT_EQ(game->log.back(), L"refresh");

    fake.urlCache.entries = {{L"http://a/1", 100}};
    EXPECT_TRUE(Game().ShowSettingsMenu());
    EXPECT_EQ(fake.urlCache.deleted, std::vector<std::wstring>{L"http://a/1"});
    EXPECT_EQ(MessageBoxesWith(L"缓存清理完毕！"), 1);

    EXPECT_FALSE(Game().ShowSettingsMenu()) << "dismissed";
    EXPECT_FALSE(Game().ShowSettingsMenu()) << "unknown command";
    fake.resources.menus.erase(IDR_SETTINGS_MENU);
    EXPECT_FALSE(Game().ShowSettingsMenu());
    // Six, not seven: without its resource the menu was never shown.
    EXPECT_EQ(fake.windows.menus.size(), 6u);
}

TEST_F(GameWindowTest, TheTrayHidesTheWindowAndBringsItBack) {
    EnterGame();
    Click(Game().TrayButton());
    ASSERT_EQ(fake.tray.icons.size(), 1u);
    const platform::NotifyIconRecord& icon = fake.tray.icons[0];
    EXPECT_EQ(icon.window, GameHandle());
    EXPECT_EQ(icon.id, 156u);
    EXPECT_EQ(icon.flags, 7u);
    EXPECT_EQ(icon.callbackMessage, WM_TRAY_NOTIFY);
    EXPECT_EQ(icon.icon, FakeNotificationArea::IconFor(IDI_APP_ICON));
    EXPECT_EQ(icon.tip, L"Tarvolen");
    EXPECT_EQ(icon.size, platform::kNotifyIconRecordSize);
    EXPECT_FALSE(Native(GameHandle())->visible);

    // The pointer passing over the icon brings nothing back; a release or a double click of the
    // left button does, and removes the icon too.
    Send(WM_TRAY_NOTIFY, 156, WM_MOUSEMOVE);
    EXPECT_FALSE(Native(GameHandle())->visible);
    Send(WM_TRAY_NOTIFY, 156, WM_LBUTTONUP);
    EXPECT_TRUE(Native(GameHandle())->visible);
    EXPECT_TRUE(fake.tray.icons.empty());

    Click(Game().TrayButton());
    Send(WM_TRAY_NOTIFY, 156, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(Native(GameHandle())->visible);
    EXPECT_TRUE(fake.tray.icons.empty());

    // The icon's menu: open, then exit answered No, then Yes.
    fake.windows.cursorPosition = WindowPoint{1800, 1070};
    // One choice for each right click below. The first opens the window, which takes the icon
    // away, so the tray button has to be clicked again before the exits.
    std::vector<int> choices{ID_TRAY_OPEN, ID_TRAY_EXIT, ID_TRAY_EXIT};
    std::size_t next = 0;
    fake.windows.onMenu = [&](const FakeWindowSystem::ShownMenu&) { return choices[next++]; };
    Click(Game().TrayButton());
    Send(WM_TRAY_NOTIFY, 156, WM_RBUTTONUP);
    EXPECT_EQ(fake.windows.menus.at(0).x, 1800);
    EXPECT_EQ(fake.windows.menus.at(0).items.at(1).text, L"退出");
    EXPECT_TRUE(Native(GameHandle())->visible);
    EXPECT_TRUE(fake.tray.icons.empty());

    Click(Game().TrayButton());
    fake.windows.nextMessageBoxAnswer = IDNO;
    Send(WM_TRAY_NOTIFY, 156, WM_RBUTTONUP);
    EXPECT_EQ(MessageBoxesWith(L"此操作将退出游戏，是否继续？"), 1);
    EXPECT_FALSE(Native(GameHandle())->visible) << "No leaves the window hidden";
    EXPECT_EQ(fake.tray.icons.size(), 1u) << "and the icon in place";

    // The window is still hidden and its icon still there after the No, so the same notification
    // can simply be sent again.
    fake.windows.nextMessageBoxAnswer = IDYES;
    Send(WM_TRAY_NOTIFY, 156, WM_RBUTTONUP);
    EXPECT_FALSE(module->gameWindow);
    EXPECT_TRUE(fake.tray.icons.empty());
    EXPECT_TRUE(Native(module->loginWindow.GetHWND())->visible);
}

TEST_F(GameWindowTest, ALaterStartBringsTheGameWindowBackFromTheTrayOrTheTaskBar) {
    EnterGame();
    // Checked with an assertion because the test calls the listener itself, in place of a second
    // start of the program.
    ASSERT_TRUE(fake.instance.listener);
    Click(Game().TrayButton());
    ASSERT_FALSE(Native(GameHandle())->visible);
    fake.instance.listener();
    EXPECT_TRUE(Native(GameHandle())->visible);
    EXPECT_TRUE(fake.tray.icons.empty());
    EXPECT_EQ(fake.windows.foreground, GameHandle());
    EXPECT_FALSE(Native(module->loginWindow.GetHWND())->visible) << "the login screen stays hidden";

    fake.windows.Show(GameHandle(), SW_MINIMIZE);
    // Cleared so that the check below cannot pass on the foreground window left over from the
    // first half.
    fake.windows.foreground = nullptr;
    fake.instance.listener();
    EXPECT_FALSE(Native(GameHandle())->minimized);
    EXPECT_EQ(fake.windows.foreground, GameHandle());
}

TEST_F(GameWindowTest, WithoutANotificationAreaTheWindowIsMinimisedNotHidden) {
    EnterGame();
    // The window stays visible in the fake's terms, as minimising and hiding are separate states
    // there. Hidden without an icon, it would offer the user no way back.
    fake.tray.available = false;
    Click(Game().TrayButton());
    EXPECT_FALSE(Game().TrayIconShown());
    EXPECT_TRUE(Native(GameHandle())->visible);
    EXPECT_TRUE(Native(GameHandle())->minimized);
}

TEST_F(GameWindowTest, ThePageCanCloseTheWindowWhileItIsInTheTray) {
    FakeBrowserEngine* game = EnterGame();
    Click(Game().TrayButton());
    game->BeforeNavigate(kTop, L"http://127.0.0.1:18080/?wd_returnlogin=1");
    EXPECT_FALSE(module->gameWindow);
    EXPECT_TRUE(fake.tray.icons.empty()) << "no icon stays behind";
}

// Only the entry's presence counts, not its value. The first removal succeeds, the second finds
// nothing to remove, and a store that cannot be written makes enabling fail.
TEST(LogonStartEntry, AnEntryOfAnyContentCountsAsEnabled) {
    FakePlatform fake;
    EXPECT_FALSE(IsAutorunEnabled(fake.platform));
    fake.logonStart.entries[L"Tarvolen"] = L"written by hand";
    EXPECT_TRUE(IsAutorunEnabled(fake.platform));
    EXPECT_TRUE(SetAutorun(fake.platform, false));
    EXPECT_FALSE(SetAutorun(fake.platform, false)) << "deleting a missing entry fails";
    fake.logonStart.writable = false;
    EXPECT_FALSE(SetAutorun(fake.platform, true));
}

TEST(UrlCachePass, BuffersGrowOnceForALargeEntryAndAnEmptyCacheEndsAtTheRepeatedStart) {
    struct Case {
        std::vector<FakeUrlCache::Entry> entries;
        std::vector<std::string> calls;
    };
    // A call that fails is made once more, with a buffer of the size needed, and only a second
    // failure ends the pass. The entry of 9000 turns "next 4096" into "next 9000", and the buffer
    // then stays that large for the entry of 200. The end shows as the same call twice, followed
    // by "close". With an empty cache the start itself fails twice, so there is no enumeration to
    // close.
    const std::vector<Case> cases{
        {{}, {"first 4096", "first 4096"}},
        {{{L"a", 100}, {L"big", 9000}, {L"c", 200}},
         {"first 4096", "delete", "next 4096", "next 9000", "delete", "next 9000", "delete",
          "next 9000", "next 9000", "close"}},
        {{{L"huge first", 5000}},
         {"first 4096", "first 5000", "delete", "next 5000", "next 5000", "close"}},
    };
    for (const Case& c : cases) {
        // A new platform for each case, so the recorded calls and deletions start empty.
        FakePlatform fake;
        fake.urlCache.entries = c.entries;
        ClearUrlCache(fake.platform);
        EXPECT_EQ(fake.urlCache.calls, c.calls);
        EXPECT_EQ(fake.urlCache.deleted.size(), c.entries.size());
        EXPECT_FALSE(fake.urlCache.enumerationOpen);
    }
}

TEST(UrlCachePass, AnEngineThatClearsAtOnceIsNotEnumerated) {
    FakePlatform fake;
    fake.urlCache.clearsAtOnce = true;
    fake.urlCache.entries = {{L"a", 10}};
    ClearUrlCache(fake.platform);
    EXPECT_EQ(fake.urlCache.clearAllCalls, 1);
    // The recorded calls are those of the enumeration, so an empty list shows that no entry was
    // looked up or deleted singly.
    EXPECT_TRUE(fake.urlCache.calls.empty());
}

}  // namespace
