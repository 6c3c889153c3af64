#include <gtest/gtest.h>

#include <algorithm>

#include "app/global_module.h"
#include "fakes/fake_platform.h"
#include "ui/forms/private_messages.h"

namespace {

class RunModesTest : public ::testing::Test {
protected:
    // The report modes end through a download worker's callback.
    void SetUp() override { fake.windows.waitForPosts = std::chrono::seconds(10); }

    // The switches are appended directly to the program path, so they begin with a space. The
    // module does not exist before this call, so Entry and Login need it first.
    void Start(const std::wstring& switches) {
        fake.system.commandLine = fake.system.moduleFileName + switches;
        module = std::make_unique<CGlobalModule>(fake.platform);
    }
    int Entry() { return module->RunEntry(reinterpret_cast<InstanceHandle>(0x400000)); }
    // Gives null when the login window does not exist or has been destroyed.
    FakeWindowSystem::Window* Login() { return fake.windows.Find(module->loginWindow.GetHWND()); }
    bool Logged(const std::string& entry) const {
        return std::find(fake.windows.log.begin(), fake.windows.log.end(), entry) !=
               fake.windows.log.end();
    }

    FakePlatform fake;
    std::unique_ptr<CGlobalModule> module;
};

TEST_F(RunModesTest, EntryLoadsTheTextsAndRegistersTheSharedClass) {
    Start(L" /ShowDeskTop");
    EXPECT_EQ(Entry(), 0);
    EXPECT_EQ(module->title, L"Tarvolen");
    EXPECT_EQ(module->windowClassName, L"XqVantel");
    ASSERT_EQ(fake.windows.classes.count(L"XqVantel"), 1u);
    const platform::WindowClassInfo& info = fake.windows.classes[L"XqVantel"];
    EXPECT_EQ(info.style, 0x000Bu);
    EXPECT_EQ(info.iconResourceId, 151);
    EXPECT_EQ(info.instance, reinterpret_cast<InstanceHandle>(0x400000));
    // Initialisation must come before every other logged step and its undoing after them.
    EXPECT_EQ(fake.windows.log.front(), "init");
    EXPECT_EQ(fake.windows.log.back(), "uninit");
}

TEST_F(RunModesTest, TheFirstSwitchInTestOrderDecidesTheMode) {
    struct Case {
        std::wstring switches;
        bool hidden;   // a hidden login window only
        bool toggles;  // the desktop is toggled
    };
    // Switches are found as case-sensitive pieces of the command line: "/setupsuccess" counts as
    // "/setupsucc", while "/SETUPSUCC" gives a normal start. The second row shows that test order
    // beats position, since the report switch wins although it is written last.
    const Case cases[] = {
        {L" /setupsucc /uninstallsucc", true, false},
        {L" /ShowDeskTop /uninstallsucc", true, false},
        {L" /setupsuccess", true, false},
        {L" /ShowDeskTop", true, true},
        {L" /ShowDeskTopNow", true, true},
        {L" /SETUPSUCC", false, false},
        {L" /autorun", false, false},
        {L"", false, false},
    };
    for (const Case& c : cases) {
        // A new platform for each case keeps the toggle count and the visibility record from
        // carrying over.
        FakePlatform local;
        local.windows.waitForPosts = std::chrono::seconds(10);
        local.system.commandLine = local.system.moduleFileName + c.switches;
        CGlobalModule start(local.platform);
        local.windows.onLoopStart = [&] {
            // Ends a normal run the way a close request does.
            local.windows.Post(start.loginWindow.GetHWND(), WM_CLOSE, 0, 0);
        };
        EXPECT_EQ(start.RunEntry(nullptr), 0) << std::string(c.switches.begin(), c.switches.end());
        // The question covers the whole run, because the window itself is already gone here.
        EXPECT_EQ(local.windows.AnyWindowEverVisible(), !c.hidden);
        EXPECT_EQ(local.shell.toggles, c.toggles ? 1 : 0);
    }
}

TEST_F(RunModesTest, HiddenLoginWindowBecomesAToolWindowWithoutFrame) {
    Start(L" /setupsucc");
    // The window is looked at from inside the loop, since it is destroyed before Entry returns.
    fake.windows.onLoopStart = [&] {
        FakeWindowSystem::Window* login = Login();
        // A failed assertion leaves only the lambda; the run itself goes on to its end.
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->style, 0x000A0000u);  // WS_SYSMENU | WS_MINIMIZEBOX, WS_POPUP cleared
        EXPECT_EQ(login->exStyle, 0x00000080u);
        EXPECT_EQ(login->title, L"Tarvolen");
        EXPECT_FALSE(login->visible);
    };
    EXPECT_EQ(Entry(), 0);
    EXPECT_TRUE(Logged("destroy"));
}

TEST_F(RunModesTest, ReportModesCloseTheHiddenWindowThroughQuitApp) {
    Start(L" /uninstallsucc");
    EXPECT_EQ(Entry(), 0);
    ASSERT_FALSE(fake.windows.dispatched.empty());
    // The quit message is the first one dispatched, so nothing else reached the hidden window
    // before it.
    EXPECT_EQ(fake.windows.dispatched.front().message, WM_QUIT_APP);
    EXPECT_FALSE(fake.windows.AnyWindowEverVisible());
    EXPECT_EQ(fake.shell.toggles, 0);
}

TEST_F(RunModesTest, ShowDesktopEndsNormallyWhenTheDesktopCannotBeReached) {
    fake.shell.desktopAvailable = false;
    Start(L" /ShowDeskTop");
    EXPECT_EQ(Entry(), 0);
    // The count includes the failed attempt, and the exit code stays 0 all the same.
    EXPECT_EQ(fake.shell.toggles, 1);
    EXPECT_FALSE(fake.windows.AnyWindowEverVisible());
}

TEST_F(RunModesTest, ReportStartWithoutAWindowEndsAtOnceWithAFailureCode) {
    fake.windows.failCreation = true;
    Start(L" /setupsucc");
    EXPECT_EQ(Entry(), 1);
    // With no window to receive the quit message, a loop would have nothing to end it, so it must
    // not start.
    EXPECT_FALSE(Logged("loop"));
}

TEST_F(RunModesTest, NormalModeShowsTheLoginWindowOffscreenAsAToolWindow) {
    Start(L" /autorun");
    fake.windows.onLoopStart = [&] {
        FakeWindowSystem::Window* login = Login();
        ASSERT_NE(login, nullptr);
        // At 1024 by 700 the window ends at x = -976 and y = -1300, so it lies wholly above and
        // left of the screen origin although it counts as visible.
        EXPECT_EQ(login->x, -2000);
        EXPECT_EQ(login->y, -2000);
        EXPECT_EQ(login->width, 1024);
        EXPECT_EQ(login->height, 700);
        EXPECT_TRUE(login->visible);
        EXPECT_EQ(login->exStyle & WS_EX_TOOLWINDOW, static_cast<std::uint32_t>(WS_EX_TOOLWINDOW));
        // The application window style would force a taskbar button, so it must be off.
        EXPECT_EQ(login->exStyle & WS_EX_APPWINDOW, 0u);
        fake.windows.Post(module->loginWindow.GetHWND(), WM_CLOSE, 0, 0);
    };
    EXPECT_EQ(Entry(), 0);
    EXPECT_TRUE(Logged("setpos"));
}

TEST_F(RunModesTest, TopMostSettingOfOneRaisesTheLoginWindowAboveOthers) {
    for (const auto& [value, topmost] : {std::pair{L"1", true}, std::pair{L"2", false}}) {
        FakePlatform local;
        // The setting is stored before the module is built, so it is there whenever the start
        // reads it.
        local.profiles.files[local.SettingsFile()][L"Common/TopMost"] = value;
        CGlobalModule start(local.platform);
        local.windows.onLoopStart = [&] {
            local.windows.Post(start.loginWindow.GetHWND(), WM_CLOSE, 0, 0);
        };
        start.RunEntry(nullptr);
        const bool sawTopmost = std::find(local.windows.log.begin(), local.windows.log.end(),
                                          "setpos topmost") != local.windows.log.end();
        // Only the value 1 raises the window here; 2 shows that being nonzero is not enough.
        EXPECT_EQ(sawTopmost, topmost);
    }
}

TEST_F(RunModesTest, ConfirmQuitAsksAndQuitsOnlyOnYes) {
    Start(L" /autorun");
    // No worker posts in this test, so the loop may give up as soon as its queue is empty.
    fake.windows.waitForPosts = std::chrono::milliseconds(0);
    fake.windows.nextMessageBoxAnswer = IDNO;
    fake.windows.onLoopStart = [&] {
        WindowHandle login = module->loginWindow.GetHWND();
        fake.windows.Post(login, WM_CONFIRM_QUIT, 0, 0);
        fake.windows.Post(login, WM_USER + 1, 0, 0);  // still alive after No
    };
    // The starved code means the loop ran out of messages without being told to quit, which is
    // what answering No must lead to.
    EXPECT_EQ(Entry(), FakeWindowSystem::kLoopStarved);
    ASSERT_EQ(fake.windows.messageBoxes.size(), 1u);
    EXPECT_EQ(fake.windows.messageBoxes[0], L"此操作将退出游戏，是否继续？");
    EXPECT_NE(Login(), nullptr);

    fake.windows.nextMessageBoxAnswer = IDYES;
    fake.windows.onLoopStart = [&] {
        fake.windows.Post(module->loginWindow.GetHWND(), WM_CONFIRM_QUIT, 0, 0);
    };
    // The loop is run directly because the module and its window are still alive from the first
    // run; the hook fires again at its start.
    EXPECT_EQ(fake.windows.RunMessageLoop(module.get()), 0);
    EXPECT_EQ(Login(), nullptr);
}

TEST_F(RunModesTest, MessagesOfUnknownWindowsGetTheDefaultProcedure) {
    Start(L" /setupsucc");
    Entry();
    // The login window is gone; a close request for its dead handle reaches
    // nobody and does nothing.
    EXPECT_EQ(module->MainWindowProc(reinterpret_cast<WindowHandle>(0x1234), WM_CLOSE, 0, 0), 0);
    // A null handle must also get through the window lookup and end in the default result.
    EXPECT_EQ(module->MainWindowProc(nullptr, WM_USER + 5, 0, 0), 0);
}

TEST_F(RunModesTest, WhileALauncherRunsASecondNormalStartOnlyAsksItToComeForward) {
    struct Case {
        std::wstring switches;
        bool heldBack;
    };
    const Case cases[] = {
        {L"", true},
        {L" /autorun", true},
        {L" /SETUPSUCC", true},
        {L" /setupsucc", false},
        {L" /uninstallsucc", false},
        {L" /ShowDeskTop", false},
    };
    for (const Case& c : cases) {
        const std::string name(c.switches.begin(), c.switches.end());
        FakePlatform local;
        local.instance.heldElsewhere = true;
        local.windows.waitForPosts = std::chrono::seconds(10);
        local.system.commandLine = local.system.moduleFileName + c.switches;
        CGlobalModule start(local.platform);
        local.windows.onLoopStart = [&] {
            local.windows.Post(start.loginWindow.GetHWND(), WM_CLOSE, 0, 0);
        };
        EXPECT_EQ(start.RunEntry(nullptr), 0) << name;
        EXPECT_EQ(start.HeldBack(), c.heldBack) << name;
        EXPECT_EQ(local.instance.asks, c.heldBack ? 1 : 0) << name;
        // A run mode never takes the lock, so it never keeps a player's
        // start out either.
        EXPECT_EQ(local.instance.acquiredIn.size(), c.heldBack ? 1u : 0u) << name;
        if (c.heldBack) {
            EXPECT_TRUE(local.windows.log.empty()) << name << ": no window, no loop";
            EXPECT_TRUE(local.profiles.writes.empty()) << name << ": no run counted";
            EXPECT_TRUE(local.http.Calls().empty()) << name << ": no report";
        } else {
            EXPECT_TRUE(std::find(local.windows.log.begin(), local.windows.log.end(), "loop") !=
                        local.windows.log.end())
                << name;
        }
    }
}

TEST_F(RunModesTest, TheFirstNormalStartHoldsTheLockAndBringsItsLoginScreenForward) {
    Start(L"");
    EXPECT_FALSE(module->HeldBack());
    ASSERT_EQ(fake.instance.acquiredIn.size(), 1u);
    EXPECT_EQ(fake.instance.acquiredIn[0], module->Paths().GetAppDataFolder());
    EXPECT_EQ(fake.profiles.Get(fake.SettingsFile(), L"Common", L"RunCount"), L"1");
    fake.windows.waitForPosts = std::chrono::milliseconds(0);
    EXPECT_EQ(Entry(), FakeWindowSystem::kLoopStarved);
    ASSERT_TRUE(fake.instance.listener);

    // Minimised by its button: the request restores the skin and brings
    // the login window to the front.
    WindowHandle skin = module->backWindow.GetHWND();
    fake.windows.Show(skin, SW_MINIMIZE);
    fake.windows.foreground = nullptr;
    fake.instance.listener();
    EXPECT_FALSE(fake.windows.Find(skin)->minimized);
    EXPECT_EQ(fake.windows.foreground, module->loginWindow.GetHWND());

    // The installer's request ends the launcher without a question.
    ASSERT_TRUE(fake.instance.quitListener);
    fake.instance.quitListener();
    EXPECT_EQ(fake.windows.RunMessageLoop(module.get()), 0);
    EXPECT_TRUE(fake.windows.messageBoxes.empty());
    EXPECT_EQ(Login(), nullptr);
}

TEST_F(RunModesTest, HiddenLoginWindowIsNotAskedToFilterMessages) {
    Start(L" /setupsucc");
    module->RunEntry(nullptr);
    WindowMessage key{module->loginWindow.GetHWND(), WM_KEYDOWN, 0x0D, 0};
    // False leaves the message to normal dispatching.
    EXPECT_FALSE(module->PreTranslateMessage(key));
}

}  // namespace
