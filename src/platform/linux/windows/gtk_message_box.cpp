// Message boxes: the Yes/No question and the OK notice of MessageBoxW as a
// modal GTK dialog. Implements MB_OK, MB_YESNO, MB_DEFBUTTON2, the owner and
// the keys of a Windows Yes/No box (plain Y and N as well as Alt+Y, Alt+N);
// other types and icons show as a plain notice with OK.

#include "platform/linux/windows/gtk_message_box.h"

#include "platform/window_types.h"

namespace gtkplatform {

namespace {

bool IsYesNo(std::uint32_t type) {
    return (type & 0x0F) == MB_YESNO;
}

// A Windows Yes/No box answers a plain Y or N (either case) at once; GTK
// takes its mnemonics only with Alt.
gboolean OnYesNoKey(GtkWidget* dialog, GdkEventKey* event, gpointer) {
    constexpr guint kModifiers = GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK;
    if ((event->state & kModifiers) != 0) {
        return FALSE;
    }
    const guint key = gdk_keyval_to_lower(event->keyval);
    if (key == GDK_KEY_y || key == GDK_KEY_n) {
        gtk_dialog_response(GTK_DIALOG(dialog),
                            key == GDK_KEY_y ? GTK_RESPONSE_YES : GTK_RESPONSE_NO);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int RunGtkMessageBox(GtkWindow* parent, bool parentShown, bool keepAbove, const std::string& text,
                     const std::string& caption, std::uint32_t type, GtkWidget** open) {
    const bool yesNo = IsYesNo(type);
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL,
                                               yesNo ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO,
                                               GTK_BUTTONS_NONE, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
    // An owner parked off the screen would take the box along.
    gtk_window_set_position(GTK_WINDOW(dialog),
                            parentShown ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), keepAbove);
    GtkWidget* defaultButton = nullptr;
    gint defaultResponse = GTK_RESPONSE_OK;
    if (yesNo) {
        // The buttons of a Chinese Windows message box, with their access
        // keys (Alt+Y, Alt+N here).
        GtkWidget* yes = gtk_dialog_add_button(GTK_DIALOG(dialog), "是(_Y)", GTK_RESPONSE_YES);
        GtkWidget* no = gtk_dialog_add_button(GTK_DIALOG(dialog), "否(_N)", GTK_RESPONSE_NO);
        const bool noDefault = (type & MB_DEFBUTTON2) != 0;
        defaultButton = noDefault ? no : yes;
        defaultResponse = noDefault ? GTK_RESPONSE_NO : GTK_RESPONSE_YES;
        g_signal_connect(dialog, "key-press-event", G_CALLBACK(OnYesNoKey), nullptr);
    } else {
        defaultButton = gtk_dialog_add_button(GTK_DIALOG(dialog), "确定", GTK_RESPONSE_OK);
    }
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), defaultResponse);
    gtk_widget_grab_focus(defaultButton);
    *open = dialog;
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    *open = nullptr;
    gtk_widget_destroy(dialog);
    switch (response) {
        case GTK_RESPONSE_YES:
            return IDYES;
        case GTK_RESPONSE_NO:
            return IDNO;
        case GTK_RESPONSE_OK:
            return IDOK;
        default:
            // Closed by the window manager or Escape.
            return yesNo ? IDNO : IDOK;
    }
}

void CloseMessageBox(GtkWidget* dialog) {
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
}

}  // namespace gtkplatform
