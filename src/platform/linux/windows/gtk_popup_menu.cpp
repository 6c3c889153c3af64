// Popup menus: commands, separators, check marks and submenus of the menu
// resources as a GtkMenu. Implements the position at a screen point, the
// chosen command or 0, and dismissal by Escape, a click elsewhere or the
// program; cannot: owner-drawn items, bitmaps, disabled or greyed entries,
// the shortcut column.

#include "platform/linux/windows/gtk_popup_menu.h"

#include "platform/linux/files/utf8.h"
#include "platform/linux/windows/gtk_owners.h"

namespace gtkplatform {

namespace {

constexpr char kCommandKey[] = "tarvolen-command";

using CMainLoop = CHandleOwner<GMainLoop, &g_main_loop_unref>;
using CGdkEvent = CHandleOwner<GdkEvent, &gdk_event_free>;

struct MenuRun {
    GMainLoop* loop = nullptr;
    int chosen = 0;
    bool finished = false;
    guint finishSource = 0;
};

void OnItemActivate(GtkMenuItem* item, gpointer data) {
    auto* run = static_cast<MenuRun*>(data);
    if (!run->finished) {
        run->chosen = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), kCommandKey));
    }
}

gboolean FinishRun(gpointer data) {
    auto* run = static_cast<MenuRun*>(data);
    run->finishSource = 0;
    run->finished = true;
    g_main_loop_quit(run->loop);
    return G_SOURCE_REMOVE;
}

void OnDeactivate(GtkMenuShell*, gpointer data) {
    // GTK deactivates the menu first and activates the chosen item after, in
    // the same call; the loop ends once both have happened.
    auto* run = static_cast<MenuRun*>(data);
    if (!run->finished && run->finishSource == 0) {
        run->finishSource = g_idle_add_full(G_PRIORITY_DEFAULT, &FinishRun, run, nullptr);
    }
}

void AddEntries(GtkWidget* menu, const std::vector<platform::MenuItem>& items, MenuRun& run) {
    for (const platform::MenuItem& item : items) {
        GtkWidget* widget = nullptr;
        const std::string label = MenuLabelFromText(item.text);
        switch (item.kind) {
            case platform::MenuItem::Kind::Separator:
                widget = gtk_separator_menu_item_new();
                break;
            case platform::MenuItem::Kind::Popup: {
                widget = gtk_menu_item_new_with_mnemonic(label.c_str());
                GtkWidget* submenu = gtk_menu_new();
                AddEntries(submenu, item.items, run);
                gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), submenu);
                break;
            }
            case platform::MenuItem::Kind::Command:
                if (item.checked) {
                    widget = gtk_check_menu_item_new_with_mnemonic(label.c_str());
                    // Before the handler: setting the mark activates the item.
                    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), TRUE);
                } else {
                    widget = gtk_menu_item_new_with_mnemonic(label.c_str());
                }
                g_object_set_data(G_OBJECT(widget), kCommandKey, GINT_TO_POINTER(item.commandId));
                g_signal_connect(widget, "activate", G_CALLBACK(&OnItemActivate), &run);
                break;
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
        gtk_widget_show(widget);
    }
}

}  // namespace

std::string MenuLabelFromText(const std::wstring& text) {
    std::wstring label;
    for (std::size_t i = 0; i < text.size() && text[i] != L'\t'; ++i) {
        const wchar_t ch = text[i];
        if (ch == L'_') {
            label += L"__";
        } else if (ch == L'&') {
            if (i + 1 < text.size() && text[i + 1] == L'&') {
                label += L'&';
                ++i;
            } else if (i + 1 < text.size() && text[i + 1] != L'\t') {
                label += L'_';
            }
        } else {
            label += ch;
        }
    }
    return EncodeUtf8(label);
}

int RunGtkPopupMenu(const std::vector<platform::MenuItem>& items, int x, int y, GtkWidget** open) {
    GdkDisplay* display = gdk_display_get_default();
    GdkScreen* screen = gdk_screen_get_default();
    if (display == nullptr || screen == nullptr) {
        return 0;
    }
    CMainLoop loop(g_main_loop_new(nullptr, FALSE));
    MenuRun run;
    run.loop = loop.Get();
    // The toplevel GTK makes for the menu sinks its floating reference; this
    // one keeps the menu until the end of the call.
    CObjectRef<GtkWidget> menu(GTK_WIDGET(g_object_ref(gtk_menu_new())));
    AddEntries(menu.Get(), items, run);
    g_signal_connect(menu.Get(), "deactivate", G_CALLBACK(&OnDeactivate), &run);

    // The point is in screen coordinates, so the menu is placed against the
    // root window; the owner may be hidden (the tray menu of a hidden window).
    GdkWindow* root = gdk_screen_get_root_window(screen);
    // A menu opened by the program, not by a press: no button is held, any
    // button chooses, and GTK takes its grab with the seat's pointer.
    CGdkEvent trigger(gdk_event_new(GDK_BUTTON_PRESS));
    trigger.Get()->button.window = GDK_WINDOW(g_object_ref(root));
    trigger.Get()->button.time = GDK_CURRENT_TIME;
    if (GdkSeat* seat = gdk_display_get_default_seat(display)) {
        gdk_event_set_device(trigger.Get(), gdk_seat_get_pointer(seat));
    }
    const GdkRectangle anchor{x, y, 1, 1};
    gtk_menu_popup_at_rect(GTK_MENU(menu.Get()), root, &anchor, GDK_GRAVITY_NORTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, trigger.Get());
    // Without its grab GTK gives the menu up at once.
    if (gtk_widget_get_visible(menu.Get())) {
        *open = menu.Get();
        g_main_loop_run(loop.Get());
        *open = nullptr;
    }
    run.finished = true;
    if (run.finishSource != 0) {
        g_source_remove(run.finishSource);
    }
    g_signal_handlers_disconnect_by_data(menu.Get(), &run);
    gtk_widget_destroy(menu.Get());
    return run.chosen;
}

void CloseGtkPopupMenu(GtkWidget* menu) {
    gtk_menu_shell_cancel(GTK_MENU_SHELL(menu));
}

}  // namespace gtkplatform
