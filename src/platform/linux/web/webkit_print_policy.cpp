// Print requests with and without the player's gesture.

#include "platform/linux/web/webkit_print_policy.h"

#include "base/diagnostics.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/web/webkit_input_clock.h"

namespace gtkplatform {

namespace {

// A top-level window in a group of its own: a modal dialog over it then
// holds the input of that window only.
void GiveOwnWindowGroup(GtkWindow* window) {
    if (gtk_window_has_group(window)) {
        return;
    }
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, window);
    // The window keeps the group alive from here on.
    g_object_unref(group);
}

}  // namespace

CWebKitPrintPolicy::~CWebKitPrintPolicy() {
    if (m_view != nullptr) {
        g_signal_handlers_disconnect_by_data(m_view, this);
    }
}

void CWebKitPrintPolicy::Attach(WebKitWebView* view) {
    if (m_view != nullptr || view == nullptr) {
        return;
    }
    m_view = view;
    CWebKitInputClock::Watch(view);
    g_signal_connect(view, "print", G_CALLBACK(&OnPrint), this);
    g_signal_connect(view, "load-changed", G_CALLBACK(&OnLoadChanged), this);
}

void CWebKitPrintPolicy::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    // A new document starts without the player's input to the one before.
    const CWebKitInputClock* clock = CWebKitInputClock::Of(view);
    if (event == WEBKIT_LOAD_COMMITTED && clock != nullptr) {
        static_cast<CWebKitPrintPolicy*>(self)->m_spentRequest = clock->LastRequest();
    }
}

gboolean CWebKitPrintPolicy::OnPrint(WebKitWebView* view, WebKitPrintOperation* operation,
                                     gpointer self) {
    auto* policy = static_cast<CWebKitPrintPolicy*>(self);
    const CWebKitInputClock* clock = CWebKitInputClock::Of(view);
    const gint64 gesture = clock != nullptr ? clock->LastRequest() : 0;
    const bool asked = gesture != 0 && gesture != policy->m_spentRequest &&
                       g_get_monotonic_time() - gesture <= kGestureMicroseconds;
    if (!asked) {
        const char* uri = webkit_web_view_get_uri(view);
        const std::string page = uri != nullptr ? uri : "";
        if (page != policy->m_refusedPage) {
            policy->m_refusedPage = page;
            Diagnose(L"WebKit print request of " + DecodeUtf8Lenient(page),
                     L"refused: no click or key of the player came before it");
        }
        return TRUE;
    }
    // One dialog per gesture.
    policy->m_spentRequest = gesture;
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    GtkWindow* parent = gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr;
    if (parent != nullptr) {
        GiveOwnWindowGroup(parent);
    }
    webkit_print_operation_run_dialog(operation, parent);
    return TRUE;
}

}  // namespace gtkplatform
