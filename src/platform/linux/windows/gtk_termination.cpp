// Closing the open dialogs and the deadline of a termination request.

#include "platform/linux/windows/gtk_termination.h"

#include <gtk/gtk.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace gtkplatform {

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

void StartTerminationDeadline(std::chrono::milliseconds deadline) {
    static std::atomic<bool> started{false};
    if (started.exchange(true)) {
        return;
    }
    // Nothing of the process is touched from this thread: it only ends the
    // process if the main thread has not done so in time (a dialog that is
    // no GTK dialog, a worker that does not stop).
    std::thread([deadline] {
        std::this_thread::sleep_for(deadline);
        std::_Exit(0);
    }).detach();
}

}  // namespace gtkplatform
