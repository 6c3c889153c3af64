// Closing the open dialogs of a termination request.

#include "platform/linux/windows/gtk_termination.h"

#include <gtk/gtk.h>

#include <vector>

namespace gtkplatform {

// Gathers the visible dialogs first and answers them afterwards, because a response can destroy
// windows and change the toplevel list. The extra reference keeps each dialog's object valid until
// its turn, even if an earlier response destroyed it.
void CloseOpenDialogs() {
    std::vector<GtkWidget*> dialogs;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWidget* widget = GTK_WIDGET(item->data);
        if (GTK_IS_DIALOG(widget) && gtk_widget_get_visible(widget)) {
            dialogs.push_back(GTK_WIDGET(g_object_ref(widget)));
        }
    }
    g_list_free(windows);
    for (GtkWidget* dialog : dialogs) {
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
        g_object_unref(dialog);
    }
}

}  // namespace gtkplatform
