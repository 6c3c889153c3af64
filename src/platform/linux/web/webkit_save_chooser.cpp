// The desktop's file chooser asking where a download goes.

#include "platform/linux/web/webkit_save_chooser.h"

#include <memory>

namespace gtkplatform {

namespace {

// One open question. It lives on the heap because Ask returns before the player answers;
// OnResponse takes it over and frees it.
struct Question {
    GtkFileChooserNative* chooser = nullptr;
    std::function<void(const std::string&)> done;
};

void OnResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<Question> question(static_cast<Question*>(data));
    // Stays empty for every response but accept, and also when the accepted choice has no file
    // name, so done reads both as declined.
    std::string path;
    if (response == GTK_RESPONSE_ACCEPT) {
        gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
        if (chosen != nullptr) {
            path = chosen;
            g_free(chosen);
        }
    }
    // Disconnected before the dialog is destroyed, so no further response can reach the question,
    // which is freed when this handler returns.
    g_signal_handlers_disconnect_by_data(dialog, data);
    gtk_native_dialog_destroy(dialog);
    // Destroying the native dialog does not drop the reference that gtk_file_chooser_native_new
    // gave to Ask; this does.
    g_object_unref(question->chooser);
    question->done(path);
}

}  // namespace

void CGtkSaveChooser::Ask(GtkWindow* parent, const std::string& folder, const std::string& name,
                          std::function<void(const std::string& path)> done) {
    auto* question = new Question;
    question->done = std::move(done);
    // GTK's own title for it, in the player's language.
    question->chooser = gtk_file_chooser_native_new(g_dgettext("gtk30", "Save File"), parent,
                                                    GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(question->chooser);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    // OnResponse reads a file name, which only a local file has.
    gtk_file_chooser_set_local_only(chooser, TRUE);
    if (!folder.empty()) {
        gtk_file_chooser_set_current_folder(chooser, folder.c_str());
    }
    gtk_file_chooser_set_current_name(chooser, name.c_str());
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(question->chooser), TRUE);
    g_signal_connect(question->chooser, "response", G_CALLBACK(&OnResponse), question);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(question->chooser));
}

}  // namespace gtkplatform
