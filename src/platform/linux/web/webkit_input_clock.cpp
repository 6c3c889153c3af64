// The times of the player's latest input in a web view.

#include "platform/linux/web/webkit_input_clock.h"

#include <gdk/gdkkeysyms.h>

namespace gtkplatform {

namespace {

constexpr char kViewKey[] = "tarvolen-input-clock";

}  // namespace

CWebKitInputClock& CWebKitInputClock::Watch(WebKitWebView* view) {
    CWebKitInputClock* clock = Of(view);
    if (clock != nullptr) {
        return *clock;
    }
    clock = new CWebKitInputClock;
    g_object_set_data_full(G_OBJECT(view), kViewKey, clock,
                           [](gpointer data) { delete static_cast<CWebKitInputClock*>(data); });
    g_signal_connect(view, "button-press-event", G_CALLBACK(&OnInput), clock);
    g_signal_connect(view, "key-press-event", G_CALLBACK(&OnInput), clock);
    return *clock;
}

CWebKitInputClock* CWebKitInputClock::Of(WebKitWebView* view) {
    return view != nullptr
               ? static_cast<CWebKitInputClock*>(g_object_get_data(G_OBJECT(view), kViewKey))
               : nullptr;
}

gboolean CWebKitInputClock::OnInput(GtkWidget*, GdkEvent* event, gpointer self) {
    auto* clock = static_cast<CWebKitInputClock*>(self);
    const gint64 now = g_get_monotonic_time();
    clock->m_lastInput = now;
    const bool bareKey = event->type == GDK_KEY_PRESS &&
                         (event->key.is_modifier != 0 || event->key.keyval == GDK_KEY_Escape);
    if (!bareKey) {
        clock->m_lastRequest = now;
    }
    return FALSE;
}

}  // namespace gtkplatform
