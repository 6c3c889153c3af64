// Popup menus of the Linux window system on a display with a window manager,
// chosen and dismissed with xdotool as a player would: the chosen command,
// 0 when dismissed, check marks, the place on the screen, the queue running
// while the menu is open, and the pointer position.

#include <cstdlib>
#include <string>

#include "display_fixture.h"

namespace {

using platform::MenuItem;

MenuItem Command(int id, const std::wstring& text, bool checked = false) {
    MenuItem item;
    item.commandId = id;
    item.text = text;
    item.checked = checked;
    return item;
}

MenuItem Separator() {
    MenuItem item;
    item.kind = MenuItem::Kind::Separator;
    return item;
}

// The settings menu of the game window, with the check mark on the logon
// start, and one entry with access keys.
std::vector<MenuItem> SettingsMenu() {
    return {Command(32774, L"刷新"), Separator(), Command(32776, L"开机启动", true),
            Command(32778, L"清理缓存"), Command(7, L"E&xit && more")};
}

// The menu on the screen now, null when none.
GtkWidget* ShownMenu() {
    GList* toplevels = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* item = toplevels; item != nullptr; item = item->next) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(item->data));
        if (child != nullptr && GTK_IS_MENU(child) && gtk_widget_get_mapped(child)) {
            found = child;
        }
    }
    g_list_free(toplevels);
    return found;
}

std::vector<GtkWidget*> Entries(GtkWidget* menu) {
    std::vector<GtkWidget*> entries;
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* child = children; child != nullptr; child = child->next) {
        entries.push_back(GTK_WIDGET(child->data));
    }
    g_list_free(children);
    return entries;
}

// The screen position of the middle of a menu entry.
void EntryCentre(GtkWidget* entry, int& x, int& y) {
    int originX = 0, originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(entry), &originX, &originY);
    GtkAllocation allocation;
    gtk_widget_get_allocation(entry, &allocation);
    x = originX + allocation.x + allocation.width / 2;
    y = originY + allocation.y + allocation.height / 2;
}

void Xdotool(const std::string& arguments) {
    ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
}

class PopupMenuTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        owner = CreateWindow(100, 100, 400, 300);
        windows.Show(owner, SW_SHOWNORMAL);
        ASSERT_TRUE(PumpUntil([&] { return Viewable(owner); }));
    }

    // Opens the menu at 300, 200; whileOpen runs from a posted message once
    // the menu is on the screen, with the menu.
    int Track(const std::vector<MenuItem>& items, std::uint32_t flags,
              const std::function<void(GtkWidget* menu)>& whileOpen) {
        handlers[WM_USER + 1] = [&](const WindowMessage&) {
            GtkWidget* menu = nullptr;
            EXPECT_TRUE(PumpUntil([&] { return (menu = ShownMenu()) != nullptr; }));
            Pump(100);
            if (menu != nullptr) {
                whileOpen(menu);
            }
            return LResult{0};
        };
        windows.Post(owner, WM_USER + 1, 0, 0);
        return windows.TrackPopupMenu(items, flags, 300, 200, owner);
    }

    WindowHandle owner = nullptr;
};

TEST_F(PopupMenuTest, ClickedEntryIsReturnedWithTheQueueRunningWhileTheMenuIsOpen) {
    bool workRan = false;
    std::vector<std::string> labels;
    bool autorunChecked = false, othersUnchecked = true;
    int menuX = -1, menuY = -1;
    int chosen = -1;
    // Opened from the release of a click in the window, as the settings
    // button opens it: inside the dispatch of the input event.
    auto whileOpen = [&](GtkWidget* menu) {
        // Posted messages and handed-over work still run.
        windows.Post(owner, WM_USER + 2, 0, 0);
        windows.RunOnUiThread([&] { workRan = true; });
        EXPECT_TRUE(PumpUntil([&] { return !MessagesOf(WM_USER + 2).empty() && workRan; }));
        const std::vector<GtkWidget*> entries = Entries(menu);
        ASSERT_EQ(entries.size(), 5u);
        EXPECT_TRUE(GTK_IS_SEPARATOR_MENU_ITEM(entries[1]));
        for (std::size_t i : {0u, 2u, 3u, 4u}) {
            labels.push_back(gtk_menu_item_get_label(GTK_MENU_ITEM(entries[i])));
            const bool checked = GTK_IS_CHECK_MENU_ITEM(entries[i]) &&
                                 gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(entries[i]));
            if (i == 2) {
                autorunChecked = checked;
            } else {
                othersUnchecked = othersUnchecked && !checked;
            }
        }
        gdk_window_get_origin(gtk_widget_get_window(gtk_widget_get_toplevel(menu)), &menuX, &menuY);
        int x = 0, y = 0;
        EntryCentre(entries[3], x, y);
        Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    };
    bool opened = false;
    handlers[WM_LBUTTONUP] = [&](const WindowMessage&) {
        if (!opened) {
            opened = true;
            chosen = Track(SettingsMenu(), TPM_RETURNCMD | TPM_RIGHTBUTTON, whileOpen);
        }
        return LResult{0};
    };
    Xdotool("mousemove 150 150 click 1");
    ASSERT_TRUE(PumpUntil([&] { return chosen != -1; }, 10000));
    EXPECT_EQ(chosen, 32778);
    EXPECT_EQ(labels, (std::vector<std::string>{"刷新", "开机启动", "清理缓存", "E_xit & more"}));
    EXPECT_TRUE(autorunChecked);
    EXPECT_TRUE(othersUnchecked);
    EXPECT_EQ(menuX, 300);
    EXPECT_EQ(menuY, 200);
    EXPECT_EQ(ShownMenu(), nullptr);
    // Nothing is posted to the owner when the command is returned.
    Pump(100);
    EXPECT_TRUE(MessagesOf(WM_COMMAND).empty());
}

TEST_F(PopupMenuTest, DismissedMenuAnswersZero) {
    struct Case {
        const char* name;
        std::function<void()> dismiss;
    };
    const Case cases[] = {
        {"Escape", [] { Xdotool("key Escape"); }},
        {"a click elsewhere", [] { Xdotool("mousemove 40 40 click 1"); }},
        {"a quit", [this] { windows.PostQuit(0); }},
        // The menu goes with its owner, as on Windows.
        {"the owner destroyed", [this] { windows.DestroyNativeWindow(owner); }},
    };
    for (const Case& dismissal : cases) {
        SCOPED_TRACE(dismissal.name);
        if (windows.WidgetOf(owner) == nullptr) {
            owner = CreateWindow(100, 100, 400, 300);
            windows.Show(owner, SW_SHOWNORMAL);
            ASSERT_TRUE(PumpUntil([&] { return Viewable(owner); }));
        }
        bool shown = false;
        const int chosen = Track(SettingsMenu(), TPM_RETURNCMD | TPM_RIGHTBUTTON, [&](GtkWidget*) {
            shown = true;
            dismissal.dismiss();
        });
        EXPECT_TRUE(shown);
        EXPECT_EQ(chosen, 0);
        EXPECT_TRUE(PumpUntil([] { return ShownMenu() == nullptr; }));
    }
    EXPECT_EQ(windows.WidgetOf(owner), nullptr);
}

TEST_F(PopupMenuTest, HiddenOwnersMenuChosenWithTheKeyboardPostsTheCommandWithoutReturnCmd) {
    // The notification area's menu opens while its window is hidden.
    windows.Show(owner, SW_HIDE);
    ASSERT_TRUE(PumpUntil([&] { return !Viewable(owner); }));
    const std::vector<MenuItem> trayMenu = {Command(32781, L"打开"), Command(32782, L"退出")};
    const int result =
        Track(trayMenu, TPM_RIGHTBUTTON, [&](GtkWidget*) { Xdotool("key Down Down Return"); });
    EXPECT_EQ(result, 1);
    ASSERT_TRUE(PumpUntil([&] { return !MessagesOf(WM_COMMAND).empty(); }));
    EXPECT_EQ(MessagesOf(WM_COMMAND)[0].wParam, 32782u);
    EXPECT_EQ(MessagesOf(WM_COMMAND)[0].hwnd, owner);
}

TEST_F(PopupMenuTest, CursorPositionIsThePointerOnTheScreen) {
    MovePointer(123, 456);
    WindowPoint point{-1, -1};
    EXPECT_TRUE(PumpUntil(
        [&] { return windows.GetCursorPosition(point) && point.x == 123 && point.y == 456; }));
}

}  // namespace
