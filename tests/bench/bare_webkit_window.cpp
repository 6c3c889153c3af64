// The reference of the login screen and game window benchmarks: a bare
// WebKitGTK window of the login window's size loading one address, with the
// engine's defaults and nothing else. With --new-window, a navigation that
// the loaded page starts opens in a second window filling the work area, on
// a view related to the first (one web process for both), and the first
// window is hidden: what a launcher entering its game window has to do at
// the least. It runs until it is closed or terminated.
//
//   bare_webkit_window [--new-window] URL

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>

namespace {

struct Reference {
    GtkWidget* window = nullptr;
    GtkWidget* view = nullptr;
    bool loaded = false;
};

GtkWidget* NewWindow(int width, int height) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "bench reference");
    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    return window;
}

void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_FINISHED) {
        static_cast<Reference*>(data)->loaded = true;
    }
}

gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer data) {
    auto* reference = static_cast<Reference*>(data);
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION || !reference->loaded) {
        return FALSE;
    }
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    webkit_policy_decision_ignore(decision);
    GdkRectangle area{0, 0, 1920, 1080};
    GdkMonitor* monitor = gdk_display_get_primary_monitor(gdk_display_get_default());
    if (monitor != nullptr) {
        gdk_monitor_get_workarea(monitor, &area);
    }
    GtkWidget* window = NewWindow(area.width, area.height);
    GtkWidget* second =
        GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", view, nullptr));
    gtk_container_add(GTK_CONTAINER(window), second);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(second), uri);
    gtk_widget_show_all(window);
    gtk_widget_hide(reference->window);
    reference->loaded = false;
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    const bool newWindow = argc == 3 && std::strcmp(argv[1], "--new-window") == 0;
    if (argc != 2 && !newWindow) {
        std::fprintf(stderr, "usage: bare_webkit_window [--new-window] URL\n");
        return 2;
    }
    gtk_init(&argc, &argv);
    Reference reference;
    reference.window = NewWindow(1024, 700);
    reference.view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(reference.window), reference.view);
    if (newWindow) {
        g_signal_connect(reference.view, "load-changed", G_CALLBACK(OnLoadChanged), &reference);
        g_signal_connect(reference.view, "decide-policy", G_CALLBACK(OnDecidePolicy), &reference);
    }
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(reference.view), argv[argc - 1]);
    gtk_widget_show_all(reference.window);
    gtk_main();
    return 0;
}
