// The owners of the Linux window system keep what they know of a window by
// its handle, which is the address of its record: once the window is gone,
// a new window may get the same handle, so every owner must let go of the
// old one's state.

#include <gtest/gtest.h>

#include <vector>

#include "platform/linux/windows/gtk_window_owners.h"

namespace {

class CRecordingDelivery : public gtkplatform::IGtkWindowDelivery {
public:
    LResult Deliver(const WindowMessage& message, bool) override {
        delivered.push_back(message);
        return 0;
    }
    void ShowToFilter(const WindowMessage&) override {}
    void PostMessage(const WindowMessage& message) override { delivered.push_back(message); }

    std::vector<WindowMessage> delivered;
};

WindowHandle HandleNumber(std::intptr_t number) {
    return reinterpret_cast<WindowHandle>(number);
}

TEST(GtkWindowOwners, AForgottenWindowLeavesNoTimerTrackingOrFullScreenForItsHandle) {
    CRecordingDelivery delivery;
    gtkplatform::GtkWindowOwners owners(delivery);
    const WindowHandle gone = HandleNumber(0x1000);
    const WindowHandle kept = HandleNumber(0x2000);
    for (WindowHandle window : {gone, kept}) {
        owners.timers.Set(window, 3, 60000);
        owners.tracking.Track(window, TME_LEAVE, 0);
        owners.fullScreen.Add(window);
    }

    owners.Forget(gone);

    EXPECT_FALSE(owners.timers.Kill(gone, 3));
    EXPECT_FALSE(owners.fullScreen.Is(gone));
    owners.tracking.Left(gone);
    EXPECT_TRUE(delivery.delivered.empty());
    // The other window keeps all of it.
    EXPECT_TRUE(owners.timers.Kill(kept, 3));
    EXPECT_TRUE(owners.fullScreen.Is(kept));
    owners.tracking.Left(kept);
    ASSERT_EQ(delivery.delivered.size(), 1u);
    EXPECT_EQ(delivery.delivered[0].hwnd, kept);
    EXPECT_EQ(delivery.delivered[0].message, static_cast<MessageId>(WM_MOUSELEAVE));
}

}  // namespace
