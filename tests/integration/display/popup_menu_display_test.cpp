// Popup menus of the Linux window system on a display with a window manager,
// chosen and dismissed with xdotool as a player would: the popup menu's
// contract suite over them, and what is GTK's own: the labels with their
// access keys, the queue running while the menu is open, the menu ending
// with a quit or with its owner, and the pointer position.

#include <cstdlib>
#include <memory>
#include <string>

#include "common/menu_items.h"
#include "contract/popup_menu_contract.h"
#include "display_fixture.h"
#include "platform/linux/files/utf8.h"

namespace {

using menuitems::Command;
using menuitems::Separator;
using platform::MenuItem;

// The settings menu of the game window, with the check mark on the logon
// start, and one entry with access keys.
std::vector<MenuItem> SettingsMenu() {
    // An ampersand marks the access key and a doubled one stands for itself, so the last label
    // must reach GTK as "E_xit & more". The tests rely on the order: the separator is entry 1, the
    // checked entry 2, and 32778 is entry 3.
    return {Command(32774, L"刷新"), Separator(), Command(32776, L"开机启动", true),
            Command(32778, L"清理缓存"), Command(7, L"E&xit && more")};
}

// The menu on the screen now, null when none.
GtkWidget* ShownMenu() {
    GList* toplevels = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* item = toplevels; item != nullptr; item = item->next) {
        // GTK puts a menu inside a popup window of its own, so the menu is the child of a
        // toplevel. That window can outlast the menu's closing, which is why the menu must also be
        // mapped.
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(item->data));
        if (child != nullptr && GTK_IS_MENU(child) && gtk_widget_get_mapped(child)) {
            found = child;
        }
    }
    g_list_free(toplevels);
    return found;
}

// Separators are included, so the indexes match those of the item list given to the menu. The
// widgets still belong to the menu and must not be used after it is gone.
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
    // An entry's allocation is relative to the GDK window it is drawn in, so that window's screen
    // origin is added. With the origin at 300, 200 and an allocation of 120 by 30 at 4, 60, the
    // middle is 364, 275.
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

// Gives each test a visible owner window and Track, which opens a menu and runs the test's steps
// while it is open.
class PopupMenuTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        owner = CreateWindow(100, 100, 400, 300);
        windows.Show(owner, SW_SHOWNORMAL);
        // The tests click in the owner or open a menu from it, so it must really be on the screen
        // first.
        ASSERT_TRUE(PumpUntil([&] { return Viewable(owner); }));
    }

    // Opens the menu at 300, 200; whileOpen runs from a posted message once
    // the menu is on the screen, with the menu.
    int Track(const std::vector<MenuItem>& items, std::uint32_t flags,
              const std::function<void(GtkWidget* menu)>& whileOpen) {
        // TrackPopupMenu does not return while the menu is open, so the steps have to run from
        // inside its loop. The message posted before the call is handled there, and the handler
        // itself pumps until the menu appears. If it never does, whileOpen is not called.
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
        // Gives the command of the chosen entry, or 0 when the menu was dismissed.
        return windows.TrackPopupMenu(items, flags, 300, 200, owner);
    }

    WindowHandle owner = nullptr;
};

TEST_F(PopupMenuTest, ClickedEntryIsReturnedWithTheQueueRunningWhileTheMenuIsOpen) {
    bool workRan = false;
    std::vector<std::string> labels;
    bool autorunChecked = false, othersUnchecked = true;
    // No result can be -1 here: a dismissed menu gives 0, so the wait below can tell an open menu
    // from one that ended without a choice.
    int chosen = -1;
    // Opened from the release of a click in the window, as the settings
    // button opens it: inside the dispatch of the input event.
    auto whileOpen = [&](GtkWidget* menu) {
        // Posted messages and handed-over work still run.
        windows.Post(owner, WM_USER + 2, 0, 0);
        windows.RunOnUiThread([&] { workRan = true; });
        EXPECT_TRUE(PumpUntil([&] { return !MessagesOf(WM_USER + 2).empty() && workRan; }));
        const std::vector<GtkWidget*> entries = Entries(menu);
        // Inside the lambda a failed assertion ends the lambda alone, so no entry is clicked and
        // the menu stays open.
        ASSERT_EQ(entries.size(), 5u);
        EXPECT_TRUE(GTK_IS_SEPARATOR_MENU_ITEM(entries[1]));
        // Entry 1 is the separator, which has no label. Of the others, the entry at index 2 is the
        // one that was given a check mark.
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
        int x = 0, y = 0;
        EntryCentre(entries[3], x, y);
        Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    };
    // Lets the first release alone open a menu; a later one reaching the window while the first
    // handler is still running must not open another inside it.
    bool opened = false;
    handlers[WM_LBUTTONUP] = [&](const WindowMessage&) {
        if (!opened) {
            opened = true;
            chosen = Track(SettingsMenu(), TPM_RETURNCMD | TPM_RIGHTBUTTON, whileOpen);
        }
        return LResult{0};
    };
    // The owner covers 400 by 300 from 100, 100, so this point lies inside it.
    Xdotool("mousemove 150 150 click 1");
    ASSERT_TRUE(PumpUntil([&] { return chosen != -1; }, 10000));
    EXPECT_EQ(chosen, 32778);
    // GTK marks an access key with an underscore, so "E&xit && more" has to be translated and not
    // just copied.
    EXPECT_EQ(labels, (std::vector<std::string>{"刷新", "开机启动", "清理缓存", "E_xit & more"}));
    EXPECT_TRUE(autorunChecked);
    EXPECT_TRUE(othersUnchecked);
    EXPECT_EQ(ShownMenu(), nullptr);
}

TEST_F(PopupMenuTest, AQuitOrTheOwnersEndDismissesTheMenuWithZero) {
    struct Case {
        const char* name;
        std::function<void()> dismiss;
    };
    const Case cases[] = {
        {"a quit", [this] { windows.PostQuit(0); }},
        // The menu goes with its owner, as on Windows.
        {"the owner destroyed", [this] { windows.DestroyNativeWindow(owner); }},
    };
    for (const Case& dismissal : cases) {
        SCOPED_TRACE(dismissal.name);
        // A window that has been destroyed has no widget. A case that follows such an end gets a
        // new owner, while a quit leaves the old one in use.
        if (windows.WidgetOf(owner) == nullptr) {
            owner = CreateWindow(100, 100, 400, 300);
            windows.Show(owner, SW_SHOWNORMAL);
            ASSERT_TRUE(PumpUntil([&] { return Viewable(owner); }));
        }
        // Zero would also be the result of a menu that never opened, so the test records that it
        // was on the screen.
        bool shown = false;
        const int chosen = Track(SettingsMenu(), TPM_RETURNCMD | TPM_RIGHTBUTTON, [&](GtkWidget*) {
            shown = true;
            dismissal.dismiss();
        });
        EXPECT_TRUE(shown);
        EXPECT_EQ(chosen, 0);
        EXPECT_TRUE(PumpUntil([] { return ShownMenu() == nullptr; }));
    }
    // Holds because the last case is the one that destroys the owner; a case added after it would
    // change this.
    EXPECT_EQ(windows.WidgetOf(owner), nullptr);
}

TEST_F(PopupMenuTest, CursorPositionIsThePointerOnTheScreen) {
    MovePointer(123, 456);
    // Starts at a place that is not the expected one, so the check cannot pass before the position
    // has been filled in. It is asked again until the server has moved the pointer.
    WindowPoint point{-1, -1};
    EXPECT_TRUE(PumpUntil(
        [&] { return windows.GetCursorPosition(point) && point.x == 123 && point.y == 456; }));
}

// The GTK window system's menus for the popup menu's contract suite: the
// open menu read from its widgets, keys and clicks sent with xdotool.
class GtkMenus : public PopupMenuSubject {
public:
    // s_current comes first because OwnerProcedure reads it, and creating the window already sends
    // messages there.
    GtkMenus() {
        s_current = this;
        m_windows.InitializeUiThread();
        EXPECT_TRUE(m_windows.EnsureToolkit());
        platform::WindowClassInfo info;
        info.procedure = &OwnerProcedure;
        info.className = L"TarvolenPopupMenuContract";
        EXPECT_TRUE(m_windows.RegisterSharedClass(info));
        m_owner = m_windows.CreateNativeWindow(0, info.className, L"owner", WS_POPUP, 100, 100, 400,
                                               300, nullptr, nullptr, nullptr);
        EXPECT_NE(m_owner, nullptr);
        m_windows.Show(m_owner, SW_SHOWNORMAL);
        EXPECT_TRUE(PumpUntil([&] { return Mapped(); }, 3000));
        // The condition is never true, so this just runs the main loop for 100 ms to let the
        // window settle.
        PumpUntil([] { return false; }, 100);
    }
    // The guard goes first, as its callback holds a pointer to this object. s_current is cleared
    // last, after the window's end and the pumping that follows have had their chance to call
    // OwnerProcedure.
    ~GtkMenus() override {
        if (m_guard != 0) {
            g_source_remove(m_guard);
        }
        m_windows.DestroyNativeWindow(m_owner);
        m_windows.UninitializeUiThread();
        PumpUntil([] { return false; }, 50);
        s_current = nullptr;
    }
    platform::IWindowSystem& Windows() override { return m_windows; }
    WindowHandle Owner() override { return m_owner; }
    void HideOwner() override {
        m_windows.Show(m_owner, SW_HIDE);
        EXPECT_TRUE(PumpUntil([&] { return !Mapped(); }, 3000));
    }
    bool MenuOnScreen() override { return ShownMenu() != nullptr; }
    // With no menu open the view comes back as it was built, with no entries. The position is that
    // of the popup window around the menu.
    MenuView ReadMenu() override {
        MenuView shown;
        GtkWidget* menu = ShownMenu();
        if (menu == nullptr) {
            return shown;
        }
        gdk_window_get_origin(gtk_widget_get_window(gtk_widget_get_toplevel(menu)), &shown.x,
                              &shown.y);
        for (GtkWidget* widget : Entries(menu)) {
            MenuEntryView entry;
            entry.separator = GTK_IS_SEPARATOR_MENU_ITEM(widget);
            entry.checked = GTK_IS_CHECK_MENU_ITEM(widget) &&
                            gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(widget));
            const char* label =
                entry.separator ? nullptr : gtk_menu_item_get_label(GTK_MENU_ITEM(widget));
            // A separator gives an empty text. Other labels are passed on as GTK holds them, with
            // the underscore before an access key.
            entry.text = label != nullptr ? gtkplatform::DecodeUtf8Lenient(label) : L"";
            shown.entries.push_back(entry);
        }
        return shown;
    }
    void ClickEntry(std::size_t index) override {
        GtkWidget* menu = ShownMenu();
        const std::vector<GtkWidget*> entries =
            menu != nullptr ? Entries(menu) : std::vector<GtkWidget*>();
        // Also covers a menu that is not there: the list is then empty and no index passes.
        ASSERT_LT(index, entries.size());
        int x = 0, y = 0;
        EntryCentre(entries[index], x, y);
        Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    }
    // The owner's corner is at 100, 100, so the click falls outside it too.
    void ClickElsewhere() override { Xdotool("mousemove 40 40 click 1"); }
    void PressKeys(const std::vector<MenuKey>& keys) override {
        // All keys go to one xdotool run, in order: Down, Down and Return become "key Down Down
        // Return". A key not named here is sent as Escape.
        std::string names;
        for (MenuKey key : keys) {
            names += key == MenuKey::Up       ? " Up"
                     : key == MenuKey::Down   ? " Down"
                     : key == MenuKey::Right  ? " Right"
                     : key == MenuKey::Return ? " Return"
                                              : " Escape";
        }
        Xdotool("key" + names);
    }
    bool PumpUntil(const std::function<bool()>& condition, int milliseconds) override {
        return PumpMainContextUntil(condition, milliseconds);
    }
    std::vector<WParam> Commands() override { return m_commands; }
    void ArmStuckMenuGuard() override {
        // Arming again starts a new round of five seconds and forgets the old result; a timer
        // still waiting is removed so that two cannot run at once.
        m_guardFired = false;
        if (m_guard != 0) {
            g_source_remove(m_guard);
        }
        m_guard = g_timeout_add(
            5000,
            +[](gpointer data) {
                auto* self = static_cast<GtkMenus*>(data);
                // Returning G_SOURCE_REMOVE ends the timer, so its id is cleared here; removing
                // the same id later would hit a source that no longer exists.
                self->m_guard = 0;
                if (GtkWidget* menu = ShownMenu()) {
                    self->m_guardFired = true;
                    // A test blocked in TrackPopupMenu cannot end a menu that stays open. This
                    // timer runs from the menu's own loop, and cancelling the menu lets the call
                    // return.
                    gtk_menu_shell_cancel(GTK_MENU_SHELL(menu));
                }
                return G_SOURCE_REMOVE;
            },
            this);
    }
    // Also stops the timer if it is still waiting, so it cannot cancel a menu opened later.
    bool StuckMenuGuardFired() override {
        if (m_guard != 0) {
            g_source_remove(m_guard);
            m_guard = 0;
        }
        return m_guardFired;
    }

private:
    bool Mapped() {
        // The widget is null once the owner has been destroyed, which counts as not mapped.
        GtkWidget* widget = m_windows.WidgetOf(m_owner);
        return widget != nullptr && gtk_widget_get_mapped(widget);
    }

    static LResult OwnerProcedure(WindowHandle window, MessageId message, WParam wParam,
                                  LParam lParam) {
        GtkMenus* self = s_current;
        // Keeps the commands the menu sends to its owner as messages, in order, for Commands to
        // return. Everything else gets the default handling.
        if (message == WM_COMMAND && window == self->m_owner) {
            self->m_commands.push_back(wParam);
            return 0;
        }
        return self->m_windows.DefaultProcedure(window, message, wParam, lParam);
    }

    static inline GtkMenus* s_current = nullptr;
    gtkplatform::CGtkWindowSystem m_windows;
    WindowHandle m_owner = nullptr;
    std::vector<WParam> m_commands;
    // Source id of the waiting timer, 0 when there is none; each place that removes the timer or
    // lets it end must keep to that.
    guint m_guard = 0;
    bool m_guardFired = false;
};

}  // namespace

// Each call of the factory builds a new window system and owner, so recorded commands and the
// guard start empty.
TARVOLEN_CONTRACT(PopupMenuContract, Gtk, [] { return std::make_unique<GtkMenus>(); });
