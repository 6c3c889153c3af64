// The Linux window system without a display: windows as message targets,
// posted messages and handed-over work from other threads, the quit code.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/linux/windows/gtk_window_system.h"

namespace {

// These tests drive CGtkWindowSystem through its own message loop and compare the messages that
// reached a window procedure, in order. A procedure is a plain function pointer with no room for
// context, so it finds the recorder and the window system through file-level pointers. Those have
// to be set before a window is created, because creation already calls the procedure. The loop
// ends through PostQuit, whose argument RunMessageLoop returns.
std::vector<MessageId>* g_seen = nullptr;
platform::IWindowSystem* g_windows = nullptr;

// Records first and acts second, so even the message that ends the loop shows up in the list. For
// WM_USER + 7 the wParam becomes the quit code; everything else gets the default handling, which
// is what turns WM_CLOSE into destruction.
LResult RecordingProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    g_seen->push_back(message);
    if (message == WM_USER + 7) {
        g_windows->PostQuit(static_cast<int>(wParam));
        return 0;
    }
    return g_windows->DefaultProcedure(window, message, wParam, lParam);
}

class GtkWindowSystemTest : public ::testing::Test {
protected:
    // Creating the window sends WM_NCCREATE and WM_CREATE at once, so every expected list in these
    // tests starts with those two.
    void SetUp() override {
        g_seen = &seen;
        g_windows = &windows;
        platform::WindowClassInfo info;
        info.procedure = &RecordingProcedure;
        info.className = L"XqVantel";
        ASSERT_TRUE(windows.RegisterSharedClass(info));
        window = windows.CreateNativeWindow(0, L"XqVantel", L"t", WS_POPUP, 0, 0, 10, 10, nullptr,
                                            nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }

    gtkplatform::CGtkWindowSystem windows;
    std::vector<MessageId> seen;
    WindowHandle window = nullptr;
};

TEST_F(GtkWindowSystemTest, MessagesAndWorkFromOtherThreadsReachTheLoop) {
    std::atomic<int> workDone{0};
    std::thread worker([&] {
        // WM_USER + 7 is posted only from inside the handed-over work, after this message is
        // queued, which fixes the order of the two in the list. Its wParam of 42 travels through
        // RecordingProcedure and PostQuit to the loop's result.
        windows.Post(window, WM_USER + 1, 0, 0);
        // The loop can only end through this work, which runs on the main thread.
        windows.RunOnUiThread([&] {
            ++workDone;
            windows.Post(window, WM_USER + 7, 42, 0);
        });
    });
    const int code = windows.RunMessageLoop(nullptr);
    // The thread's lambda refers to locals of this test, and destroying a joinable std::thread
    // terminates the process, so the join has to come before the test returns.
    worker.join();
    EXPECT_EQ(code, 42);
    EXPECT_EQ(workDone.load(), 1);
    EXPECT_EQ(seen, (std::vector<MessageId>{WM_NCCREATE, WM_CREATE, WM_USER + 1, WM_USER + 7}));
}

TEST_F(GtkWindowSystemTest, CloseDestroysThroughTheDefaultProcedureAndForgetsTheWindow) {
    windows.Post(window, WM_CLOSE, 0, 0);
    // If this were delivered, it would appear in the list and call PostQuit(0).
    windows.Post(window, WM_USER + 7, 0, 0);  // to a window that is gone by then
    // Quitting before the loop starts does not discard the earlier posts: WM_CLOSE is still
    // handled, and then the loop returns 3.
    windows.PostQuit(3);
    EXPECT_EQ(windows.RunMessageLoop(nullptr), 3);
    EXPECT_EQ(seen,
              (std::vector<MessageId>{WM_NCCREATE, WM_CREATE, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(windows.IsVisible(window));
    EXPECT_EQ(windows.GetLong(window, GWL_STYLE), 0);
}

TEST_F(GtkWindowSystemTest, FilterTakesMessagesBeforeTheyAreDispatched) {
    struct : CMessageFilter {
        bool PreTranslateMessage(WindowMessage& message) override {
            // Returning true consumes the message, so WM_USER + 1 never reaches the procedure
            // while WM_USER + 2 does.
            return message.message == WM_USER + 1;
        }
    } filter;
    windows.Post(window, WM_USER + 1, 0, 0);
    windows.Post(window, WM_USER + 2, 0, 0);
    windows.PostQuit(0);
    EXPECT_EQ(windows.RunMessageLoop(&filter), 0);
    EXPECT_EQ(seen, (std::vector<MessageId>{WM_NCCREATE, WM_CREATE, WM_USER + 2}));
}

TEST_F(GtkWindowSystemTest, StylesKeepTheirWindowsValues) {
    windows.SetLong(window, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    EXPECT_EQ(windows.GetLong(window, GWL_EXSTYLE), WS_EX_TOOLWINDOW);
    // WS_POPUP is the top bit of the 32-bit style, so the value is compared as unsigned.
    EXPECT_EQ(static_cast<std::uint32_t>(windows.GetLong(window, GWL_STYLE)), WS_POPUP);
    windows.Show(window, SW_SHOWNORMAL);
    EXPECT_TRUE(windows.IsVisible(window));
    EXPECT_EQ(static_cast<std::uint32_t>(windows.GetLong(window, GWL_STYLE)),
              WS_POPUP | WS_VISIBLE);
}

}  // namespace

namespace {

struct CreationRecord {
    std::vector<std::pair<MessageId, LParam>> messages;
};
CreationRecord* g_creation = nullptr;

LResult CreationProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    if (message == WM_NCCREATE || message == WM_CREATE) {
        // The lParam is kept as a number and compared with the address of form itself, not with a
        // creation structure as on Windows.
        g_creation->messages.emplace_back(message, lParam);
    }
    return g_windows->DefaultProcedure(window, message, wParam, lParam);
}

TEST(GtkWindowCreation, CreationParameterReachesTheProcedureBeforeCreateReturns) {
    gtkplatform::CGtkWindowSystem windows;
    CreationRecord record;
    g_creation = &record;
    g_windows = &windows;
    platform::WindowClassInfo info;
    info.procedure = &CreationProcedure;
    info.className = L"XqVantel";
    ASSERT_TRUE(windows.RegisterSharedClass(info));
    int form = 0;
    WindowHandle window = windows.CreateNativeWindow(0, L"XqVantel", L"t", WS_POPUP, 0, 0, 10, 10,
                                                     nullptr, nullptr, &form);
    ASSERT_NE(window, nullptr);
    const LParam expected = reinterpret_cast<LParam>(&form);
    // Compared before the child is created, since the child uses the same procedure and would add
    // its own entries.
    EXPECT_EQ(record.messages, (std::vector<std::pair<MessageId, LParam>>{{WM_NCCREATE, expected},
                                                                          {WM_CREATE, expected}}));
    // A child of the shared class belongs to its parent; without a valid
    // parent there is none.
    WindowHandle child = windows.CreateNativeWindow(0, L"XqVantel", L"c", WS_CHILD, 1, 2, 3, 4,
                                                    window, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    WindowPoint point{0, 0};
    ASSERT_TRUE(windows.ClientToScreen(child, point));
    // The parent sits at 0,0 and the child at 1,2 within it, so the child's client origin lands on
    // 1,2.
    EXPECT_EQ(point.x, 1);
    EXPECT_EQ(point.y, 2);
    EXPECT_EQ(windows.CreateNativeWindow(0, L"XqVantel", L"c", WS_CHILD, 0, 0, 1, 1, nullptr,
                                         nullptr, nullptr),
              nullptr);
    windows.DestroyNativeWindow(window);
    // Destroying the parent takes the child along, so its handle no longer converts.
    EXPECT_FALSE(windows.ClientToScreen(child, point));
}

}  // namespace
