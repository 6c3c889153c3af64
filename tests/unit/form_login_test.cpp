// The login screen of a normal run, driven through the global module with
// the scripted browser engine: the off-screen start, the layouts after the
// page answered, the page's navigation rules, the buttons, the keys offered
// to the page, and the skin window that keeps both windows together.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/global_module.h"
#include "fakes/fake_platform.h"
#include "ui/forms/private_messages.h"

namespace {

// The two ids let the engine events tell frames apart. Completions and errors are raised for kTop,
// while the capture test raises BeforeNavigate for kFrame, so the player name and the entering
// request are shown to be taken from a frame other than the top one.
constexpr platform::FrameId kTop = 7;
constexpr platform::FrameId kFrame = 8;

// Each test starts with a freshly built module on its own fake platform, with the engine's answers
// still to come. Tests push input in through engine events, MainWindowProc or PreTranslateMessage,
// then read the result from the module's fields and from what the fakes recorded.
class LoginScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sizes have to be registered before RunEntry, because the windows are built during
        // that call.
        for (int id : {134, 168, 135, 169, 136, 171, 175, 172, 176, 173, 177, 174, 178}) {
            fake.graphics.bitmapSizes[id] = {40, 40};
        }
        module = std::make_unique<CGlobalModule>(fake.platform);
        // The fake loop returns once the queue is empty: the windows are
        // then built and off-screen, waiting for the page.
        ASSERT_EQ(module->RunEntry(nullptr), FakeWindowSystem::kLoopStarved);
        // A failed assertion above leaves SetUp early with engine still null; googletest then
        // skips the test body, so the null pointer is not used.
        engine = fake.browsers.engines.at(0);
    }
    // Runs the loop again to deliver whatever was posted since the last run and hands back its
    // exit value, which the quitting test compares with 0.
    int Drain() { return fake.windows.RunMessageLoop(module.get()); }
    // The handle is looked up afresh on every call, so a destroyed window shows up as null. Don't
    // keep the pointer across a step that may close the window.
    FakeWindowSystem::Window* Login() { return fake.windows.Find(module->loginWindow.GetHWND()); }
    FakeWindowSystem::Window* Skin() { return fake.windows.Find(module->backWindow.GetHWND()); }
    // Calls the window procedure directly with a press and a release at the same client point of
    // the login window. PreTranslateMessage is not involved, so the alignment of the skin window
    // done there does not happen for these clicks.
    void Click(int x, int y) {
        const LParam point = MakePointLParam(x, y);
        module->MainWindowProc(Login() ? module->loginWindow.GetHWND() : nullptr, WM_LBUTTONDOWN,
                               MK_LBUTTON, point);
        module->MainWindowProc(module->loginWindow.GetHWND(), WM_LBUTTONUP, 0, point);
    }
    // Takes section and key joined by a slash, such as "Error/ErrorUrl". The count check comes
    // first so that asking for an absent key does not create it, and the marker text keeps an
    // absent key distinct from one stored empty.
    std::wstring Setting(const std::wstring& sectionKey) {
        auto& file = fake.profiles.files[fake.SettingsFile()];
        return file.count(sectionKey) != 0 ? file[sectionKey] : L"<missing>";
    }

    // Declared before module on purpose: members are destroyed in reverse order, so the module
    // goes away while the platform it was built on still exists.
    FakePlatform fake;
    std::unique_ptr<CGlobalModule> module;
    FakeBrowserEngine* engine = nullptr;
};

TEST_F(LoginScreenTest, BothWindowsWaitOffscreenWhileTheLoginPageLoads) {
    for (FakeWindowSystem::Window* window : {Login(), Skin()}) {
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->x, -2000);
        EXPECT_EQ(window->y, -2000);
        EXPECT_EQ(window->width, 1024);
        EXPECT_EQ(window->height, 700);
        EXPECT_NE(window->exStyle & WS_EX_TOOLWINDOW, 0u);
        EXPECT_NE(window->exStyle & WS_EX_LAYERED, 0u);
        EXPECT_EQ(window->style & (WS_POPUP | WS_CAPTION), 0u);
        EXPECT_EQ(window->style & (WS_SYSMENU | WS_MINIMIZEBOX),
                  static_cast<std::uint32_t>(WS_SYSMENU | WS_MINIMIZEBOX));
    }
    const auto& log = fake.graphics.log;
    EXPECT_NE(std::find(log.begin(), log.end(), "layered key FF80FF alpha 0 flags 1"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "layered 1024x700 at 0,0"), log.end());
    EXPECT_EQ(engine->createdWith, L"about:blank");
    EXPECT_EQ(engine->createdAt.left, -100);
    EXPECT_EQ(engine->createdAt.bottom, -50);
    EXPECT_EQ(engine->parent, module->loginWindow.GetHWND());
    EXPECT_EQ(engine->navigations, std::vector<std::wstring>{module->launch.loginUrl});
    EXPECT_EQ(engine->log.back(), L"focus");
    EXPECT_FALSE(module->UpdateChecker().updateCheckStarted);
}

TEST_F(LoginScreenTest, TheFirstCompletionCentresBothWindowsAndPlacesThePage) {
    fake.windows.workArea = WindowRect{0, 0, 1921, 1041};
    engine->NavigateComplete(kTop, module->launch.loginUrl);
    for (FakeWindowSystem::Window* window : {Login(), Skin()}) {
        EXPECT_EQ(window->x, (1921 - 1024) / 2);
        EXPECT_EQ(window->y, (1041 - 700) / 2);
        EXPECT_TRUE(window->visible);
    }
    // Only the skin window has a taskbar entry, and it really gets its
    // button: a style change of a shown window counts from its next show.
    EXPECT_NE(Login()->exStyle & WS_EX_TOOLWINDOW, 0u);
    EXPECT_EQ(Skin()->exStyle & WS_EX_TOOLWINDOW, 0u);
    EXPECT_NE(Skin()->exStyle & WS_EX_APPWINDOW, 0u);
    EXPECT_TRUE(Skin()->taskbarButton);
    EXPECT_FALSE(Login()->taskbarButton);
    EXPECT_EQ(engine->placement.left, 166);
    EXPECT_EQ(engine->placement.top, 319);
    EXPECT_EQ(engine->placement.right - engine->placement.left, 707);
    EXPECT_EQ(engine->placement.bottom - engine->placement.top, 279);
    EXPECT_TRUE(module->UpdateChecker().updateCheckStarted);
    EXPECT_TRUE(module->loginWindow.RetryLabel().GetText().empty());
}

TEST_F(LoginScreenTest, TheShownLoginScreenHasTheKeyboardOnThePage) {
    engine->log.clear();
    engine->NavigateComplete(kTop, module->launch.loginUrl);
    // Both windows were shown; the login window has the keyboard, and its
    // page was given the focus after the skin window came up.
    EXPECT_TRUE(Skin()->visible);
    EXPECT_EQ(fake.windows.active, module->loginWindow.GetHWND());
    EXPECT_NE(std::find(engine->log.begin(), engine->log.end(), L"focus"), engine->log.end());
    const auto& log = fake.windows.log;
    const auto lastSkinShow = std::find(log.rbegin(), log.rend(), "show 1");
    const auto foreground = std::find(log.rbegin(), log.rend(), "foreground");
    ASSERT_NE(foreground, log.rend());
    EXPECT_LT(foreground, lastSkinShow) << "brought forward after the windows were shown";
}

TEST_F(LoginScreenTest, ALoadErrorShowsTheRetryTextAndARetryKeepsTheWindowsWhereTheyAre) {
    const std::wstring failing = L"http://127.0.0.1:9/down";
    engine->NavigateError(kTop, failing, -2146697211);
    EXPECT_EQ(Setting(L"Error/ErrorUrl"), failing);
    EXPECT_EQ(module->loginWindow.RetryLabel().GetText(), L"检测到您的网络异常，点击这里重试！");
    EXPECT_EQ(engine->placement.left, -100);
    EXPECT_TRUE(Login()->visible);
    EXPECT_FALSE(module->UpdateChecker().updateCheckStarted);

    // The player moved the pair; the retry and its answer keep them there.
    fake.windows.SetPosition(module->loginWindow.GetHWND(), nullptr, 10, 20, 0, 0, SWP_NOSIZE);
    fake.windows.SetPosition(module->backWindow.GetHWND(), nullptr, 10, 20, 0, 0, SWP_NOSIZE);
    Click(400, 455);
    EXPECT_TRUE(module->loginWindow.RetryClicked());
    EXPECT_EQ(engine->navigations.size(), 2u);
    EXPECT_EQ(module->loginWindow.RetryLabel().GetText(), L"正在检测您的网络环境，请稍后...");
    Click(400, 455);  // the checking text is not clickable
    EXPECT_EQ(engine->navigations.size(), 2u);

    engine->NavigateComplete(kTop, module->launch.loginUrl);
    EXPECT_EQ(Login()->x, 10);
    EXPECT_EQ(Skin()->y, 20);
    EXPECT_EQ(engine->placement.left, 166);
    EXPECT_TRUE(module->UpdateChecker().updateCheckStarted);
}

TEST_F(LoginScreenTest, NavigationsCaptureThePlayerAndEnterTheGame) {
    struct Case {
        const wchar_t* url;
        const wchar_t* userName;
        const wchar_t* server;
        bool enters;
    };
    // The rows share one module and depend on their order, since the player name survives until
    // another address carries one. The name runs to the end of the address, so the first row
    // yields "abc&x=1", whereas the server stops at the next ampersand: "s3" in the third row.
    const Case cases[] = {
        {L"http://h/a?wd_username=abc&x=1", L"abc&x=1", L"", false},
        {L"http://h/a?wd_server=s9", L"abc&x=1", L"", false},  // no entering: server cleared
        {L"http://h/g?wd_entergame=1&wd_server=s3&wd_username=p", L"p", L"s3", true},
        {L"http://h/g?q=wd_entergame=1", L"p", L"", true},  // anywhere in the text
        {L"http://h/g?WD_ENTERGAME=1", L"p", L"", false},   // case-sensitive
        {L"http://h/g?wd_entergame=1&wd_server=", L"p", L"", true},
    };
    for (const Case& c : cases) {
        // A known old value shows that each navigation writes the server, even when it only clears
        // it.
        module->gameServer = L"before";
        const bool cancelled = engine->BeforeNavigate(kFrame, c.url);
        EXPECT_EQ(module->userName, c.userName) << c.url;
        EXPECT_EQ(module->gameServer, c.server) << c.url;
        EXPECT_EQ(cancelled, c.enters) << c.url;
        // Entering is posted, not carried out inside the event: the navigation is cancelled, the
        // address is kept in the login window and the message waits in the queue.
        const auto pending = fake.windows.PendingMessages();
        EXPECT_EQ(pending.size(), c.enters ? 1u : 0u) << c.url;
        if (c.enters) {
            EXPECT_EQ(pending[0].message, WM_ENTER_GAME);
            EXPECT_EQ(pending[0].hwnd, module->loginWindow.GetHWND());
            EXPECT_EQ(module->loginWindow.GetEnterGameUrl(), c.url);
        }
        // Empties the queue so that the next row counts only its own messages.
        Drain();
    }
    // The entering request is taken before any routing and leaves the login
    // screen as it was.
    EXPECT_TRUE(fake.windows.Find(module->loginWindow.GetHWND()) != nullptr);
}

TEST_F(LoginScreenTest, TopFrameCompletionsReportSkipsOnceAndActivate) {
    const std::wstring gameClient = module->launch.loginUrl;  // the game-client page with its query
    struct Case {
        std::wstring last;     // the address of the last navigation
        std::wstring current;  // where the top frame is now
        bool skip;
    };
    const Case cases[] = {
        {gameClient, gameClient, false},
        {gameClient, L"http://elsewhere.example/x", true},
        {L"http://elsewhere.example/a", gameClient, true},
    };
    for (const Case& c : cases) {
        FakePlatform local;
        CGlobalModule start(local.platform);
        ASSERT_EQ(start.RunEntry(nullptr), FakeWindowSystem::kLoopStarved);
        FakeBrowserEngine& page = *local.browsers.engines.at(0);
        page.BeforeNavigate(kTop, c.last);
        page.NavigateComplete(kTop, c.current);
        page.DocumentComplete(kTop, c.current);
        EXPECT_EQ(start.urlSkipReported, c.skip) << std::string(c.current.begin(), c.current.end());
        EXPECT_TRUE(start.statistics.activeReported);
        EXPECT_EQ(local.profiles.files[local.SettingsFile()][L"Common/ActiveCount"], L"1");
    }
}

TEST_F(LoginScreenTest, AfterReturningFromAGameAnswersOfThePageLeaveTheWindowsAlone) {
    engine->NavigateComplete(kTop, module->launch.loginUrl);
    module->loginWindow.ReloadAfterGame();
    EXPECT_EQ(engine->navigations.size(), 2u);
    const int x = Login()->x;
    engine->NavigateError(kTop, L"http://h/down", -1);
    EXPECT_TRUE(module->loginWindow.RetryLabel().GetText().empty());
    EXPECT_EQ(Setting(L"Error/ErrorUrl"), L"<missing>");
    EXPECT_EQ(Login()->x, x);
}

TEST_F(LoginScreenTest, LinkButtonsOpenTheirPagesAndMinimiseMinimisesTheSkin) {
    // Both values are set directly because the recharge address is built from them, server first
    // and then player name.
    module->userName = L"p1";
    module->gameServer = L"s2";
    Click(200, 300);  // gift
    Click(350, 300);  // recharge
    Click(650, 300);  // service
    Click(800, 300);  // forum
    // Must be a fatal check, as the lines below index the list.
    ASSERT_EQ(fake.shell.opened.size(), 4u);
    EXPECT_NE(fake.shell.opened[0].find(L"/getcard_313.html"), std::wstring::npos);
    EXPECT_EQ(fake.shell.opened[1], module->GetPayUrl());
    EXPECT_NE(fake.shell.opened[1].find(L"gameserver=s2&username=p1"), std::wstring::npos);
    EXPECT_NE(fake.shell.opened[2].find(L"/service.html"), std::wstring::npos);
    EXPECT_NE(fake.shell.opened[3].find(L"/list-3268-1.html"), std::wstring::npos);
    // The button belongs to the login window, but the skin window is the one to minimise because
    // it holds the taskbar entry.
    Click(890, 260);
    EXPECT_TRUE(Skin()->minimized);
}

TEST_F(LoginScreenTest, QuittingAsksFirstExceptWhenTheLoginWindowItselfIsClosed) {
    fake.windows.nextMessageBoxAnswer = IDNO;
    Click(850, 250);  // the close button
    module->MainWindowProc(module->backWindow.GetHWND(), WM_CLOSE, 0, 0);
    // Comparing the whole list shows that the button and the skin window's WM_CLOSE each asked
    // exactly once.
    EXPECT_EQ(fake.windows.messageBoxes,
              (std::vector<std::wstring>{L"此操作将退出游戏，是否继续？",
                                         L"此操作将退出游戏，是否继续？"}));
    EXPECT_NE(Login(), nullptr);
    EXPECT_NE(Skin(), nullptr);

    fake.windows.nextMessageBoxAnswer = IDYES;
    module->MainWindowProc(module->backWindow.GetHWND(), WM_CLOSE, 0, 0);
    EXPECT_EQ(Login(), nullptr);
    // The zero comes from a loop that ended by quitting, so agreeing both destroys the login
    // window and ends the program.
    EXPECT_EQ(Drain(), 0);

    // The fixture's module has already quit, so closing the login window directly needs a second
    // one.
    FakePlatform local;
    CGlobalModule start(local.platform);
    start.RunEntry(nullptr);
    start.MainWindowProc(start.loginWindow.GetHWND(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(local.windows.messageBoxes.empty());
    EXPECT_EQ(local.windows.Find(start.loginWindow.GetHWND()), nullptr);
    EXPECT_EQ(local.windows.RunMessageLoop(&start), 0);
}

TEST_F(LoginScreenTest, PressesDragThePairAndTheSkinKeepsTheLoginWindowOnItsOrigin) {
    // Moves the login window alone, so the pair is apart before the press.
    fake.windows.SetPosition(module->loginWindow.GetHWND(), nullptr, 300, 200, 0, 0, SWP_NOSIZE);
    // A press anywhere puts the skin window under the login window first.
    WindowMessage press{module->loginWindow.GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON,
                        MakePointLParam(5, 5)};
    // False lets the press go on to normal dispatch; the alignment is only a side effect.
    EXPECT_FALSE(module->PreTranslateMessage(press));
    EXPECT_EQ(Skin()->x, 300);
    EXPECT_EQ(Skin()->y, 200);
    // The skin window moved by the player brings the login window along.
    fake.windows.SetPosition(module->backWindow.GetHWND(), nullptr, 40, 50, 0, 0, SWP_NOSIZE);
    // The position parameter is zero, yet the login window must land on 40, 50, so the handler has
    // to read the skin window's actual place.
    module->MainWindowProc(module->backWindow.GetHWND(), WM_MOVE, 0, 0);
    EXPECT_EQ(Login()->x, 40);
    EXPECT_EQ(Login()->y, 50);
    // A see-through point of the login window and a press on the skin start
    // moves with the mouse.
    fake.windows.log.clear();
    // Drops what the earlier steps recorded, so that the checks below see only the two presses.
    fake.windows.sent.clear();
    module->MainWindowProc(module->loginWindow.GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON,
                           MakePointLParam(20, 20));
    module->MainWindowProc(module->backWindow.GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON,
                           MakePointLParam(20, 20));
    EXPECT_NE(std::find(fake.windows.log.begin(), fake.windows.log.end(), "release capture"),
              fake.windows.log.end());
    std::vector<std::pair<WindowHandle, WParam>> moves;
    for (const WindowMessage& sent : fake.windows.sent) {
        if (sent.message == WM_SYSCOMMAND) {
            moves.emplace_back(sent.hwnd, sent.wParam);
        }
    }
    // The codes are compared in full, including the low digit in which the two windows differ, and
    // in the order of the presses.
    EXPECT_EQ(moves, (std::vector<std::pair<WindowHandle, WParam>>{
                         {module->loginWindow.GetHWND(), 0xF011},
                         {module->backWindow.GetHWND(), 0xF012}}));
}

TEST_F(LoginScreenTest, AnotherProgramsWindowStaysAboveThePairWithTheLoginWindowOnTheSkin) {
    engine->NavigateComplete(kTop, module->launch.loginUrl);
    const WindowHandle login = module->loginWindow.GetHWND();
    const WindowHandle skin = module->backWindow.GetHWND();
    // The stacking of the three windows, front first.
    auto order = [&](WindowHandle other) {
        std::vector<WindowHandle> seen;
        for (WindowHandle window : fake.windows.zOrder) {
            if (window == login || window == skin || window == other) {
                seen.push_back(window);
            }
        }
        return seen;
    };
    module->MainWindowProc(skin, WM_ACTIVATE, 1, 0);
    EXPECT_EQ(order(nullptr), (std::vector<WindowHandle>{login, skin}));

    // A link button's page opens in another program, whose window comes to
    // the front and takes the activation from the skin.
    const WindowHandle other = fake.windows.CreateNativeWindow(0, L"XqVantel", L"browser", 0, 0, 0,
                                                               800, 600, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(order(other), (std::vector<WindowHandle>{other, login, skin}));
    module->MainWindowProc(skin, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(order(other), (std::vector<WindowHandle>{other, login, skin}));
    // Whatever came between them, the skin goes directly below the login
    // window, never above the other program's.
    fake.windows.Restack(skin, other);
    module->MainWindowProc(skin, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(order(other), (std::vector<WindowHandle>{other, login, skin}));

    // The player comes back with a click that raises the skin.
    fake.windows.Restack(skin, nullptr);
    module->MainWindowProc(skin, WM_ACTIVATE, 1, 0);
    EXPECT_EQ(order(other), (std::vector<WindowHandle>{login, skin, other}));
}

TEST_F(LoginScreenTest, AMoveStartsOnlyWhileThePressingButtonIsStillDown) {
    struct Case {
        bool skin;  // pressed on the skin window, else a see-through point
        MessageId message;
        bool leftDown, rightDown;
        bool moves;
    };
    const Case cases[] = {
        {false, WM_LBUTTONDOWN, true, false, true}, {false, WM_LBUTTONDOWN, false, true, false},
        {true, WM_LBUTTONDOWN, true, false, true},  {true, WM_LBUTTONDOWN, false, true, false},
        {true, WM_RBUTTONDOWN, false, true, true},  {true, WM_RBUTTONDOWN, true, false, false},
    };
    for (const Case& c : cases) {
        fake.windows.primaryButtonDown = c.leftDown;
        fake.windows.secondaryButtonDown = c.rightDown;
        fake.windows.sent.clear();
        WindowHandle window = c.skin ? module->backWindow.GetHWND() : module->loginWindow.GetHWND();
        module->MainWindowProc(window, c.message, 0, MakePointLParam(20, 20));
        const bool moved =
            std::any_of(fake.windows.sent.begin(), fake.windows.sent.end(),
                        [](const WindowMessage& sent) { return sent.message == WM_SYSCOMMAND; });
        EXPECT_EQ(moved, c.moves) << c.skin << " " << c.message << " " << c.leftDown;
    }
}

TEST_F(LoginScreenTest, OnlyEditingKeysReachThePageWhileTheLoginWindowIsShown) {
    engine->consumeForwarded = true;
    WindowHandle page = engine->GetWindow();
    struct Case {
        MessageId message;
        WParam key;
        bool control;
        bool offered;
    };
    const Case cases[] = {
        {WM_KEYUP, 'Q', false, true},         {WM_KEYDOWN, 'Q', false, false},
        {WM_KEYDOWN, 'C', true, true},        {WM_KEYDOWN, 'V', false, false},
        {WM_KEYDOWN, 'Z', true, true},        {WM_CHAR, 'X', true, true},
        {WM_KEYDOWN, VK_TAB, false, true},    {WM_KEYDOWN, VK_RETURN, false, true},
        {WM_KEYDOWN, VK_DELETE, false, true}, {WM_KEYDOWN, 'A', true, false},
    };
    engine->NavigateComplete(kTop, module->launch.loginUrl);  // shows the login window
    for (const Case& c : cases) {
        fake.windows.keysDown = c.control ? std::vector<int>{VK_CONTROL} : std::vector<int>{};
        engine->forwarded.clear();
        WindowMessage message{page, c.message, c.key, 0};
        EXPECT_EQ(module->PreTranslateMessage(message), c.offered) << c.key;
        EXPECT_EQ(engine->forwarded.size(), c.offered ? 1u : 0u) << c.key;
    }
    // Hidden, the login window is not asked at all.
    fake.windows.Show(module->loginWindow.GetHWND(), SW_HIDE);
    WindowMessage tab{page, WM_KEYDOWN, VK_TAB, 0};
    EXPECT_FALSE(module->PreTranslateMessage(tab));
}

TEST_F(LoginScreenTest, TheSkinPictureIsThePremultipliedArtwork) {
    // The fixture has already drawn its skin in SetUp, so the artwork needs its own platform,
    // filled before RunEntry.
    FakePlatform local;
    local.resources.data[{170, L"PNG"}] = {1, 2, 3};
    // Equal to the resource bytes above, which ties the decoded image below to that resource.
    local.images.knownFile = {1, 2, 3};
    local.images.image.width = 3;
    local.images.image.height = 1;
    local.images.image.pitch = 12;
    // Three pixels of four bytes with alpha last, hence the pitch of 12. Each colour becomes
    // colour * alpha / 255: alpha 0 wipes 10, 20, 30 to zeros, alpha 128 turns 255 into 128, and
    // alpha 255 leaves 1, 2, 3 unchanged.
    local.images.image.bytes = {10, 20, 30, 0, 255, 255, 255, 128, 1, 2, 3, 255};
    CGlobalModule start(local.platform);
    start.RunEntry(nullptr);
    EXPECT_EQ(local.graphics.lastLayeredPicture.bytes,
              (std::vector<std::uint8_t>{0, 0, 0, 0, 128, 128, 128, 128, 1, 2, 3, 255}));
}

}  // namespace
