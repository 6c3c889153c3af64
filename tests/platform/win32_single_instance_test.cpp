// The Windows one-launcher mutex and instance window: a second holder in
// the session is refused until the first has gone, a later start finds the
// holder's message-only window and its request runs the holder's work, and
// WM_CLOSE (the installer's request) runs the quit work.

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/desktop/win32_single_instance.h"

namespace {

using win32platform::CWin32SingleInstance;

TEST(Win32SingleInstance, TheSecondHolderIsRefusedUntilTheFirstHasGone) {
    {
        CWin32SingleInstance first;
        ASSERT_TRUE(first.Acquire(L""));
        CWin32SingleInstance second;
        EXPECT_FALSE(second.Acquire(L""));
    }
    CWin32SingleInstance later;
    EXPECT_TRUE(later.Acquire(L""));
}

TEST(Win32SingleInstance, ALaterStartReachesTheHoldersWindow) {
    CWin32SingleInstance holder;
    ASSERT_TRUE(holder.Acquire(L""));
    int requests = 0;
    int quits = 0;
    ASSERT_TRUE(holder.Listen([&] { ++requests; }, [&] { ++quits; }));
    HWND window =
        FindWindowExW(HWND_MESSAGE, nullptr, win32platform::kLauncherInstanceClass, nullptr);
    ASSERT_NE(window, nullptr);

    CWin32SingleInstance later;
    ASSERT_FALSE(later.Acquire(L""));
    EXPECT_TRUE(later.AskHolderToComeForward());
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(quits, 0);
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(IsWindow(window)) << "the launcher ends by itself";
}

}  // namespace
