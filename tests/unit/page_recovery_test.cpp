// What the login and game windows do when their page does not come or dies:
// the login page's load time-out, and the end of the page's process in each
// window, driven through the global module with the scripted engines and the
// fake window system's timers.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/global_module.h"
#include "fakes/fake_platform.h"

namespace {

constexpr platform::FrameId kTop = 7;
const std::wstring kEnterUrl = L"http://127.0.0.1:18080/play?wd_entergame=1";
constexpr wchar_t kRetryText[] = L"检测到您的网络异常，点击这里重试！";

class PageRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        module = std::make_unique<CGlobalModule>(fake.platform);
        ASSERT_EQ(module->RunEntry(nullptr), FakeWindowSystem::kLoopStarved);
        login = fake.browsers.engines.at(0);
    }
    int Drain() { return fake.windows.RunMessageLoop(module.get()); }
    WindowHandle LoginHandle() { return module->loginWindow.GetHWND(); }
    FakeWindowSystem::Window* Login() { return fake.windows.Find(LoginHandle()); }
    bool LoadWatched() { return fake.windows.TimerRuns(LoginHandle(), kLoginLoadTimer); }
    // The load time-out elapses and its message is dispatched.
    bool TimeOut() {
        const bool ran = fake.windows.ElapseTimer(LoginHandle(), kLoginLoadTimer);
        Drain();
        return ran;
    }
    std::wstring Setting(const std::wstring& sectionKey) {
        auto& file = fake.profiles.files[fake.SettingsFile()];
        return file.count(sectionKey) != 0 ? file[sectionKey] : L"<missing>";
    }
    std::size_t Count(const std::vector<std::wstring>& log, const wchar_t* entry) {
        return static_cast<std::size_t>(std::count(log.begin(), log.end(), entry));
    }
    void RetryClick() {
        const LParam point = MakePointLParam(400, 455);
        module->MainWindowProc(LoginHandle(), WM_LBUTTONDOWN, MK_LBUTTON, point);
        module->MainWindowProc(LoginHandle(), WM_LBUTTONUP, 0, point);
    }
    FakeBrowserEngine* EnterGame() {
        login->NavigateComplete(kTop, module->launch.loginUrl);
        login->DocumentComplete(kTop, module->launch.loginUrl);
        EXPECT_TRUE(login->BeforeNavigate(kTop, kEnterUrl));
        Drain();
        EXPECT_TRUE(module->gameWindow);
        return fake.browsers.engines.back();
    }

    FakePlatform fake;
    std::unique_ptr<CGlobalModule> module;
    FakeBrowserEngine* login = nullptr;
};

TEST_F(PageRecoveryTest, ALoginPageWithoutAnAnswerIsStoppedAndShownAsALoadError) {
    ASSERT_TRUE(LoadWatched()) << "watched from the start of the first load";
    EXPECT_EQ((fake.windows.timers[{LoginHandle(), kLoginLoadTimer}]), 30000u);
    // Committed but never complete is no answer either.
    login->NavigateComplete(kTop, module->launch.loginUrl);
    EXPECT_TRUE(LoadWatched());
    EXPECT_TRUE(module->loginWindow.RetryLabel().GetText().empty());

    ASSERT_TRUE(TimeOut());
    EXPECT_EQ(Count(login->log, L"stop"), 1u);
    EXPECT_EQ(module->loginWindow.RetryLabel().GetText(), kRetryText);
    EXPECT_EQ(login->placement.left, -100) << "the page is out of sight";
    EXPECT_TRUE(Login()->visible);
    EXPECT_EQ(Setting(L"Error/ErrorUrl"), module->launch.loginUrl);
    EXPECT_FALSE(LoadWatched()) << "one time-out per load";

    // The retry starts the time anew; its answer ends the watch.
    RetryClick();
    EXPECT_EQ(login->navigations.size(), 2u);
    ASSERT_TRUE(LoadWatched());
    login->NavigateComplete(kTop, module->launch.loginUrl);
    login->DocumentComplete(kTop, module->launch.loginUrl);
    EXPECT_FALSE(LoadWatched());
    EXPECT_EQ(login->placement.left, 166);
    EXPECT_EQ(Count(login->log, L"stop"), 1u);
}

TEST_F(PageRecoveryTest, AnAnswerInTimeEndsTheWatchAndALateTimerMessageDoesNothing) {
    struct Case {
        const char* name;
        bool error;
    };
    for (const Case c : {Case{"complete", false}, Case{"error", true}}) {
        FakePlatform local;
        CGlobalModule start(local.platform);
        ASSERT_EQ(start.RunEntry(nullptr), FakeWindowSystem::kLoopStarved);
        FakeBrowserEngine& page = *local.browsers.engines.at(0);
        const WindowHandle window = start.loginWindow.GetHWND();
        if (c.error) {
            page.NavigateError(kTop, L"http://127.0.0.1:9/", -2146697211);
        } else {
            page.NavigateComplete(kTop, start.launch.loginUrl);
            page.DocumentComplete(kTop, start.launch.loginUrl);
        }
        EXPECT_FALSE(local.windows.TimerRuns(window, kLoginLoadTimer)) << c.name;
        // A timer message already queued when the answer came.
        local.windows.Post(window, WM_TIMER, kLoginLoadTimer, 0);
        local.windows.RunMessageLoop(&start);
        EXPECT_EQ(Count(page.log, L"stop"), 0u) << c.name;
        EXPECT_EQ(start.loginWindow.RetryLabel().GetText().empty(), !c.error) << c.name;
    }
}

TEST_F(PageRecoveryTest, AfterTheReturnFromAGameTheLoginPageIsNotTimed) {
    FakeBrowserEngine* game = EnterGame();
    EXPECT_FALSE(LoadWatched());
    game->BeforeNavigate(kTop, L"http://127.0.0.1:18080/f?wd_returnlogin=1");
    ASSERT_FALSE(module->gameWindow);
    EXPECT_EQ(login->navigations.back(), module->launch.loginUrl);
    EXPECT_FALSE(LoadWatched());
}

TEST_F(PageRecoveryTest, TheLoginPagesProcessEndingShowsTheErrorLayoutAndTheRetryLoadsAgain) {
    login->NavigateComplete(kTop, module->launch.loginUrl);
    login->DocumentComplete(kTop, module->launch.loginUrl);
    ASSERT_EQ(login->placement.left, 166);
    login->ProcessTerminated();
    EXPECT_EQ(module->loginWindow.RetryLabel().GetText(), kRetryText);
    EXPECT_EQ(login->placement.left, -100);
    EXPECT_TRUE(Login()->visible);
    RetryClick();
    EXPECT_EQ(login->navigations.size(), 2u);
    EXPECT_EQ(login->navigations.back(), module->launch.loginUrl);
    EXPECT_TRUE(LoadWatched());
}

TEST_F(PageRecoveryTest, AfterTheReturnFromAGameALostLoginPageStillComesBackByItsRetry) {
    FakeBrowserEngine* game = EnterGame();
    game->BeforeNavigate(kTop, L"http://127.0.0.1:18080/f?wd_returnlogin=1");
    Drain();
    ASSERT_TRUE(Login()->visible);
    login->NavigateComplete(kTop, module->launch.loginUrl);
    login->ProcessTerminated();
    EXPECT_EQ(module->loginWindow.RetryLabel().GetText(), kRetryText);
    EXPECT_EQ(login->placement.left, -100);
    RetryClick();
    EXPECT_TRUE(LoadWatched());
    login->NavigateComplete(kTop, module->launch.loginUrl);
    EXPECT_EQ(login->placement.left, 166) << "the page is placed again";
    // From then on the page's answers leave the window alone, as before.
    login->NavigateError(kTop, L"http://h/down", -1);
    EXPECT_EQ(login->placement.left, 166);
}

TEST_F(PageRecoveryTest, TheHiddenLoginPagesProcessEndingLeavesTheGameAlone) {
    EnterGame();
    const std::size_t boxes = fake.windows.messageBoxes.size();
    login->ProcessTerminated();
    EXPECT_FALSE(Login()->visible);
    EXPECT_TRUE(module->loginWindow.RetryLabel().GetText().empty());
    EXPECT_TRUE(module->gameWindow);
    EXPECT_EQ(fake.windows.messageBoxes.size(), boxes);
}

TEST_F(PageRecoveryTest, TheGamePageIsReloadedOnceAndASecondCrashSoonAfterReturnsToLogin) {
    FakeBrowserEngine* game = EnterGame();
    const WindowHandle window = module->gameWindow->GetHWND();
    game->ProcessTerminated();
    EXPECT_EQ(Count(game->log, L"refresh"), 1u);
    ASSERT_TRUE(module->gameWindow);
    ASSERT_TRUE(fake.windows.TimerRuns(window, kGamePageCrashTimer));
    EXPECT_EQ((fake.windows.timers[{window, kGamePageCrashTimer}]), 10000u);

    // Ten quiet seconds: the next crash is a first one again.
    ASSERT_TRUE(fake.windows.ElapseTimer(window, kGamePageCrashTimer));
    Drain();
    EXPECT_FALSE(fake.windows.TimerRuns(window, kGamePageCrashTimer));
    game->ProcessTerminated();
    EXPECT_EQ(Count(game->log, L"refresh"), 2u);
    ASSERT_TRUE(module->gameWindow);

    // Within the span: back to the login screen, without a question.
    game->ProcessTerminated();
    EXPECT_EQ(Count(game->log, L"refresh"), 2u);
    EXPECT_FALSE(module->gameWindow);
    EXPECT_EQ(fake.windows.Find(window), nullptr);
    EXPECT_TRUE(fake.windows.messageBoxes.empty());
    EXPECT_TRUE(Login()->visible);
    EXPECT_EQ(login->navigations.back(), module->launch.loginUrl);
    Drain();
    // And entering works as before.
    EXPECT_TRUE(login->BeforeNavigate(kTop, kEnterUrl));
    Drain();
    EXPECT_TRUE(module->gameWindow);
}

}  // namespace
