// F5 and Ctrl+R as a reload of the view's page.

#include "platform/linux/web/webkit_reload_keys.h"

#include <gdk/gdkkeysyms.h>

namespace gtkplatform {

namespace {

gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer) {
    if (!IsReloadKey(event->keyval, event->state)) {
        return FALSE;
    }
    webkit_web_view_reload(WEBKIT_WEB_VIEW(widget));
    return TRUE;
}

}  // namespace

bool IsReloadKey(guint keyval, guint state) {
    if ((state & (GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK)) != 0) {
        return false;
    }
    if (keyval == GDK_KEY_F5) {
        return true;
    }
    return (keyval == GDK_KEY_r || keyval == GDK_KEY_R) && (state & GDK_CONTROL_MASK) != 0;
}

void ConnectReloadKeys(WebKitWebView* view) {
    // Before WebKit's own handler, which hands every key to the page.
    g_signal_connect(view, "key-press-event", G_CALLBACK(&OnKeyPress), nullptr);
}

}  // namespace gtkplatform
