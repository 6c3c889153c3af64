#pragma once
// A helper of CGtkWindowSystem, one of the owners it delegates to.
// The message boxes and popup menus open now, innermost last: a quit closes
// them all (as MessageBoxW ends on one), and a menu goes with its owner.

#include <gtk/gtk.h>

#include <list>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace gtkplatform {

class CGtkOpenDialogs {
public:
    // A modal message box (gtk_message_box.h); the answer.
    int RunMessageBox(GtkWindow* parent, bool parentShown, bool keepAbove, const std::string& text,
                      const std::string& caption, std::uint32_t type);
    // A popup menu (gtk_popup_menu.h); the command chosen, or 0.
    int RunMenu(const std::vector<platform::MenuItem>& items, int x, int y, WindowHandle owner);

    void CloseAll();
    void CloseMenusOf(WindowHandle owner);

private:
    struct OpenMenu {
        GtkWidget* menu = nullptr;
        WindowHandle owner = nullptr;
    };

    std::list<GtkWidget*> m_messageBoxes;
    std::list<OpenMenu> m_menus;
};

}  // namespace gtkplatform
