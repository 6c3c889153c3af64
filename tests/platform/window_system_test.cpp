// The platform's own window system: messages posted and work handed over
// from another thread reach the main thread's loop, and the loop ends with
// the quit code (on Windows through the message-only dispatch window).

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace {

std::vector<MessageId> g_seen;

LResult RecordingProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    platform::IWindowSystem& windows = platform::GetPlatform().windows;
    if (message == WM_USER + 1 || message == WM_USER + 2) {
        g_seen.push_back(message);
        if (message == WM_USER + 2) {
            windows.PostQuit(static_cast<int>(wParam));
        }
        return 0;
    }
    return windows.DefaultProcedure(window, message, wParam, lParam);
}

TEST(PlatformWindowSystem, PostsAndWorkFromAnotherThreadReachTheLoop) {
    platform::IWindowSystem& windows = platform::GetPlatform().windows;
    windows.InitializeUiThread();
    platform::WindowClassInfo info;
    info.procedure = &RecordingProcedure;
    info.className = L"TarvolenWindowSystemTest";
    ASSERT_TRUE(windows.RegisterSharedClass(info));
    WindowHandle window = windows.CreateNativeWindow(0, info.className, L"test", WS_POPUP, 0, 0, 10,
                                                     10, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    std::atomic<int> workRuns{0};
    std::thread worker([&] {
        windows.Post(window, WM_USER + 1, 0, 0);
        // The loop can end only through this work, run on the main thread.
        windows.RunOnUiThread([&] {
            ++workRuns;
            windows.Post(window, WM_USER + 2, 7, 0);
        });
    });
    const int code = windows.RunMessageLoop(nullptr);
    worker.join();
    EXPECT_EQ(code, 7);
    EXPECT_EQ(workRuns.load(), 1);
    EXPECT_EQ(g_seen, (std::vector<MessageId>{WM_USER + 1, WM_USER + 2}));
    windows.DestroyNativeWindow(window);
    windows.UninitializeUiThread();
}

}  // namespace
