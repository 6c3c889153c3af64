// The message-target window system's own cases beyond the boundary's
// contract: timers through the loop, children destroyed with their window,
// and what needs the screen answered without one.

#include "platform/linux/windows/message_window_system.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the window system without a display and judges it by the messages that reach one
// recording window procedure. The fixture registers that procedure for a shared class, and the
// procedure adds an entry to the fixture's list before passing the message on to the default
// handling. Tests create windows of that class, act on them, and then read the list for order,
// receiver and count. A test that enters the message loop must arrange for a quit, or the loop
// would not return.
struct Seen {
    WindowHandle window;
    MessageId message;
    WParam wParam;
};

// The window procedure is a plain function with no access to the fixture, so it reaches the
// current test's list and window system through these pointers. They are valid only between SetUp
// and TearDown.
std::vector<Seen>* g_seen = nullptr;
platform::IWindowSystem* g_windows = nullptr;

LResult Record(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    g_seen->push_back({window, message, wParam});
    // Timer 9 ends the loop from inside: it stops itself, so it cannot fire again, and posts exit
    // code 3, which RunMessageLoop then returns.
    if (message == WM_TIMER && wParam == 9) {
        g_windows->KillTimer(window, 9);
        g_windows->PostQuit(3);
    }
    return g_windows->DefaultProcedure(window, message, wParam, lParam);
}

class MessageWindowSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_seen = &seen;
        g_windows = &windows;
        platform::WindowClassInfo info;
        info.procedure = &Record;
        info.className = L"TarvolenMessageTargets";
        ASSERT_TRUE(windows.RegisterSharedClass(info));
    }
    void TearDown() override {
        // Shut down while both pointers are still set, since a message delivered during the
        // shutdown would go through Record, which uses them unchecked.
        windows.UninitializeUiThread();
        g_seen = nullptr;
        g_windows = nullptr;
    }
    WindowHandle Create(std::uint32_t style, WindowHandle parent = nullptr) {
        return windows.CreateNativeWindow(0, L"TarvolenMessageTargets", L"Tarvolen", style, 0, 0,
                                          100, 50, parent, nullptr, nullptr);
    }
    std::vector<MessageId> MessagesOf(WindowHandle window) const {
        std::vector<MessageId> messages;
        for (const Seen& one : seen) {
            if (one.window == window) {
                messages.push_back(one.message);
            }
        }
        return messages;
    }

    gtkplatform::CMessageWindowSystem windows;
    std::vector<Seen> seen;
};

TEST_F(MessageWindowSystemTest, TimersReachTheWindowThroughTheLoopUntilKilled) {
    const WindowHandle window = Create(WS_POPUP);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(windows.SetTimer(window, 4, 1));
    ASSERT_TRUE(windows.SetTimer(window, 9, 20));
    // Timer 4 is due after 1 ms but is killed before the loop starts, so it must never show up in
    // the list. The second kill finds nothing and reports false.
    EXPECT_TRUE(windows.KillTimer(window, 4));
    EXPECT_FALSE(windows.KillTimer(window, 4));
    EXPECT_FALSE(windows.SetTimer(nullptr, 1, 1));
    EXPECT_EQ(windows.RunMessageLoop(nullptr), 3);
    int timers = 0;
    for (const Seen& one : seen) {
        if (one.message == WM_TIMER) {
            ++timers;
            EXPECT_EQ(one.wParam, 9u);
        }
    }
    // Exactly one tick is expected, which also shows that timer 9 stayed dead after killing
    // itself.
    EXPECT_EQ(timers, 1);
}

TEST_F(MessageWindowSystemTest, ChildrenGoFirstAndPostsToAGoneWindowAreDropped) {
    const WindowHandle top = Create(WS_POPUP);
    const WindowHandle child = Create(WS_CHILD | WS_VISIBLE, top);
    ASSERT_NE(child, nullptr);
    // A child style without a parent must be refused with a null handle.
    EXPECT_EQ(Create(WS_CHILD, nullptr), nullptr);
    EXPECT_FALSE(windows.IsVisible(child));  // its parent is hidden
    windows.Show(top, SW_SHOW);
    EXPECT_TRUE(windows.IsVisible(child));
    // Left waiting in the queue on purpose, so that its window is gone before the loop can deliver
    // it.
    windows.Post(top, WM_USER, 0, 0);
    ASSERT_TRUE(windows.DestroyNativeWindow(top));
    // The complete life of the child, in order. Showing the parent must add no message to it.
    EXPECT_EQ(MessagesOf(child),
              (std::vector<MessageId>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    ASSERT_GE(seen.size(), 2u);
    // The last two records belong to the end of the parent, after the child's own, which shows
    // that children are destroyed first.
    EXPECT_EQ(seen[seen.size() - 2].window, top);
    EXPECT_EQ(seen.back().message, static_cast<MessageId>(WM_NCDESTROY));
    EXPECT_FALSE(windows.IsVisible(top));
    // The child went with its parent, so its handle is already dead and a second destroy reports
    // false.
    EXPECT_FALSE(windows.DestroyNativeWindow(child));
    const std::size_t before = seen.size();
    // The quit lets the loop return after working through the queue. An unchanged count afterwards
    // shows that the earlier post was dropped.
    windows.PostQuit(0);
    EXPECT_EQ(windows.RunMessageLoop(nullptr), 0);
    EXPECT_EQ(seen.size(), before);
}

TEST_F(MessageWindowSystemTest, WhatNeedsTheScreenAnswersAsWithoutADisplay) {
    const WindowHandle window = Create(WS_POPUP);
    // With nobody to answer, the box returns its default button. The second of Yes and No is the
    // default here, so the answer is IDNO.
    EXPECT_EQ(windows.ShowMessageBox(window, L"?", L"Tarvolen", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(windows.ShowMessageBox(window, L"!", L"Tarvolen", MB_OK), IDOK);
    const WindowRect work = windows.GetWorkArea();
    EXPECT_EQ(work.right, 1024);
    EXPECT_EQ(work.bottom, 768);
    EXPECT_EQ(windows.LoadStandardCursor(kCursorHand), nullptr);
    WindowPoint point{};
    EXPECT_FALSE(windows.GetCursorPosition(point));
    // Zero stands for no item chosen, as when a user closes the menu.
    EXPECT_EQ(windows.TrackPopupMenu({platform::MenuItem{}}, TPM_RETURNCMD, 0, 0, window), 0);
    EXPECT_FALSE(windows.SetFullScreen(window, true));
}

}  // namespace
