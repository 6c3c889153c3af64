#pragma once
// A helper of CGtkWindowSystem: TrackPopupMenu on GTK, a GtkMenu of the
// program's menu entries (commands, separators, check marks, submenus) at a
// screen point, run in a nested main loop until a command is chosen or the
// menu is dismissed.
//
// Cannot: owner-drawn items, bitmaps, disabled or greyed entries, the shortcut
// column.

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/resources.h"

namespace gtkplatform {

// Shows the entries with their top-left corner at the screen point (moved
// or flipped to stay on the screen) and returns the chosen command id, 0
// when the menu was dismissed (Escape, a click elsewhere, CloseGtkPopupMenu)
// or could not take the pointer. Posted messages and handed-over work keep
// running meanwhile, since the loop runs the default main context. While it
// runs, *open holds the menu.
int RunGtkPopupMenu(const std::vector<platform::MenuItem>& items, int x, int y, GtkWidget** open);

// Ends an open menu as if it was dismissed.
void CloseGtkPopupMenu(GtkWidget* menu);

// A Windows menu text as a GTK mnemonic label: "&x" marks the access key,
// "&&" is an ampersand, and what follows a tab (the shortcut column) is left
// out.
std::string MenuLabelFromText(const std::wstring& text);

}  // namespace gtkplatform
