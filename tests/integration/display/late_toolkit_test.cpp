// GTK starts only when something needs the screen: a run whose windows are
// never shown keeps the display closed and its messages still flow, and
// windows made before the start get their widgets when one is shown or a
// child goes into one (which may start its work before then).

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/linux/windows/gtk_window_system.h"
#include "resource_ids.h"

namespace {

// The window procedure is a plain function without a context argument, so it reaches the running
// test's list and window system through these two pointers. SetUp sets them before any window
// exists.
std::vector<MessageId>* g_seen = nullptr;
platform::IWindowSystem* g_windows = nullptr;

// Records the message before acting on it, so the list also holds the one that ends the loop.
// WM_USER + 7 turns its wParam into the exit code; the rest goes to the default procedure, whose
// answer lets the creation of a window continue.
LResult Procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    g_seen->push_back(message);
    if (message == WM_USER + 7) {
        g_windows->PostQuit(static_cast<int>(wParam));
        return 0;
    }
    return g_windows->DefaultProcedure(window, message, wParam, lParam);
}

class LateToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test runs in a process of its own; run together, an earlier
        // test has started GTK already.
        if (gdk_display_get_default() != nullptr) {
            GTEST_SKIP() << "GTK started by an earlier test of this process";
        }
        g_seen = &seen;
        g_windows = &windows;
        windows.InitializeUiThread();
        platform::WindowClassInfo info;
        info.procedure = &Procedure;
        info.className = L"XqVantel";
        info.iconResourceId = IDI_APP_ICON;
        ASSERT_TRUE(windows.RegisterSharedClass(info));
    }
    void TearDown() override { windows.UninitializeUiThread(); }

    // Title, tool window style and class are the same for each window, so that the widgets can be
    // checked for them after GTK has started late.
    WindowHandle Create(std::uint32_t style, WindowHandle parent, int x, int y) {
        return windows.CreateNativeWindow(WS_EX_TOOLWINDOW, L"XqVantel", L"late", style, x, y, 300,
                                          200, parent, nullptr, nullptr);
    }

    // The GTK windows made for this test's windows.
    static unsigned LateWidgets() {
        unsigned count = 0;
        GList* tops = gtk_window_list_toplevels();
        for (GList* item = tops; item != nullptr; item = item->next) {
            const char* title = gtk_window_get_title(GTK_WINDOW(item->data));
            count += title != nullptr && std::string(title) == "late" ? 1 : 0;
        }
        g_list_free(tops);
        return count;
    }

    gtkplatform::CGtkWindowSystem windows;
    std::vector<MessageId> seen;
};

TEST_F(LateToolkitTest, AHiddenWindowsRunNeverOpensTheDisplayAndItsMessagesFlow) {
    const WindowHandle window = Create(WS_POPUP, nullptr, 0, 0);
    ASSERT_NE(window, nullptr);
    windows.SetLong(window, GWL_EXSTYLE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    windows.Post(window, WM_USER + 1, 0, 0);
    windows.Post(window, WM_USER + 7, 3, 0);
    EXPECT_EQ(windows.RunMessageLoop(nullptr), 3);
    // The first two messages come from the creation itself, before anything is posted, and the
    // posted ones follow in their order. The style change in between adds nothing to the list. The
    // wParam 3 of the last message comes back as the loop's result.
    EXPECT_EQ(seen, (std::vector<MessageId>{WM_NCCREATE, WM_CREATE, WM_USER + 1, WM_USER + 7}));
    EXPECT_EQ(gdk_display_get_default(), nullptr) << "the display was opened";
    EXPECT_FALSE(windows.IsVisible(window));
}

TEST_F(LateToolkitTest, WindowsMadeBeforeTheStartGetTheirWidgetsWhenOneIsShown) {
    const WindowHandle top = Create(WS_POPUP, nullptr, 100, 120);
    const WindowHandle child = Create(WS_CHILD | WS_VISIBLE, top, 10, 10);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(child, nullptr);
    // Even a child with WS_VISIBLE does not start GTK, since its parent has not been shown. This
    // also proves that both windows really were made before the start.
    ASSERT_EQ(gdk_display_get_default(), nullptr);

    // Showing the parent alone must start GTK and build both widgets. What was kept since creation
    // has to be carried over: the title, the skip-taskbar hint, the icon of the class, and the
    // child's place inside its parent's window.
    windows.Show(top, SW_SHOWNA);
    ASSERT_NE(gdk_display_get_default(), nullptr);
    GtkWidget* widget = windows.WidgetOf(top);
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(GTK_IS_WINDOW(widget));
    EXPECT_EQ(std::string(gtk_window_get_title(GTK_WINDOW(widget))), "late");
    EXPECT_TRUE(gtk_window_get_skip_taskbar_hint(GTK_WINDOW(widget)));
    EXPECT_NE(gtk_window_get_icon(GTK_WINDOW(widget)), nullptr);
    EXPECT_TRUE(gtk_widget_get_visible(widget));
    GtkWidget* childWidget = windows.WidgetOf(child);
    ASSERT_NE(childWidget, nullptr);
    EXPECT_EQ(gtk_widget_get_toplevel(childWidget), widget);
    EXPECT_TRUE(gtk_widget_get_visible(childWidget));
    EXPECT_TRUE(windows.IsVisible(child));
}

TEST_F(LateToolkitTest, AChildIsPreparedBeforeTheWaitingWindowsGetTheirWidgets) {
    const WindowHandle top = Create(WS_POPUP, nullptr, 100, 120);
    const WindowHandle child = Create(WS_CHILD, top, 10, 10);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(child, nullptr);
    // Only a top-level window holds a child; asking for another starts nothing.
    EXPECT_FALSE(windows.PrepareChild(nullptr));
    EXPECT_FALSE(windows.PrepareChild(child));
    EXPECT_EQ(gdk_display_get_default(), nullptr);

    ASSERT_TRUE(windows.PrepareChild(top));
    ASSERT_NE(gdk_display_get_default(), nullptr);
    EXPECT_EQ(LateWidgets(), 0u);

    // A window made now: the waiting one gets its widget first.
    const WindowHandle later = Create(WS_POPUP, nullptr, 0, 0);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(LateWidgets(), 2u);
    GtkFixed* container = windows.ChildContainer(top);
    ASSERT_NE(container, nullptr);
    GtkWidget* widget = windows.WidgetOf(top);
    EXPECT_EQ(gtk_widget_get_toplevel(GTK_WIDGET(container)), widget);
    EXPECT_NE(gtk_window_get_icon(GTK_WINDOW(widget)), nullptr);
    EXPECT_NE(gtk_window_get_icon(GTK_WINDOW(windows.WidgetOf(later))), nullptr);
}

}  // namespace
