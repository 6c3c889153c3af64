#pragma once
// A helper of CGtkWindowSystem: MessageBoxW on GTK, a modal dialog with the
// Windows buttons and answers (MB_OK, MB_YESNO, MB_DEFBUTTON2, the owner and
// the keys of a Windows Yes/No box).
//
// Cannot: other box types and icons, which show as a plain notice with OK.

#include <gtk/gtk.h>

#include <cstdint>
#include <string>

#include "platform/linux/windows/message_box_answer.h"

namespace gtkplatform {

// Shows the box modal to the parent (which may be null) until the player
// answers; MB_YESNO offers 是 and 否 (MB_DEFBUTTON2: 否 is the default), any
// other type 确定. Closing the box answers 否 or 确定. Messages posted
// meanwhile are dispatched by the dialog's loop. While it runs, *open holds
// the dialog, so a quit of the program can close it (CloseMessageBox).
int RunGtkMessageBox(GtkWindow* parent, bool parentShown, bool keepAbove, const std::string& text,
                     const std::string& caption, std::uint32_t type, GtkWidget** open);

// Ends an open box as if it was closed, as a quit message ends MessageBoxW.
void CloseMessageBox(GtkWidget* dialog);

}  // namespace gtkplatform
