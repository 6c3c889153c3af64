// The X system tray icon through GtkStatusIcon, which GTK 3 keeps although
// deprecated: it speaks the XEmbed tray protocol, docks again when the tray
// manager restarts and reports the mouse over the icon. Implements the icon,
// the tooltip, presses, releases and double clicks of the left and right
// buttons; cannot: balloon notifications, other buttons.

#include "platform/linux/desktop/xembed_tray_icon.h"

#include <gdk/gdkx.h>

#include <string>

namespace gtkplatform {

bool CXEmbedTrayIcon::ManagerPresent() {
    GdkDisplay* display = gdk_display_get_default();
    GdkScreen* screen = gdk_screen_get_default();
    if (display == nullptr || screen == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        return false;
    }
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    const std::string selection =
        "_NET_SYSTEM_TRAY_S" + std::to_string(gdk_x11_screen_get_screen_number(screen));
    const Atom atom = XInternAtom(xdisplay, selection.c_str(), False);
    return XGetSelectionOwner(xdisplay, atom) != 0;
}

CXEmbedTrayIcon::CXEmbedTrayIcon(GdkPixbuf* icon, const std::string& tip, MouseHandler onMouse)
    : m_onMouse(std::move(onMouse)) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    m_icon.Reset(icon != nullptr ? gtk_status_icon_new_from_pixbuf(icon) : gtk_status_icon_new());
    gtk_status_icon_set_title(m_icon.Get(), tip.c_str());
    if (!tip.empty()) {
        gtk_status_icon_set_tooltip_text(m_icon.Get(), tip.c_str());
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_signal_connect(m_icon.Get(), "button-press-event", G_CALLBACK(&CXEmbedTrayIcon::OnButton),
                     this);
    g_signal_connect(m_icon.Get(), "button-release-event", G_CALLBACK(&CXEmbedTrayIcon::OnButton),
                     this);
}

CXEmbedTrayIcon::~CXEmbedTrayIcon() {
    g_signal_handlers_disconnect_by_data(m_icon.Get(), this);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_status_icon_set_visible(m_icon.Get(), FALSE);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

gboolean CXEmbedTrayIcon::OnButton(GtkStatusIcon*, GdkEventButton* event, gpointer data) {
    auto* self = static_cast<CXEmbedTrayIcon*>(data);
    const bool left = event->button == 1;
    if (!left && event->button != 3) {
        return FALSE;
    }
    MessageId message = 0;
    switch (event->type) {
        case GDK_BUTTON_PRESS:
            message = left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
            break;
        case GDK_2BUTTON_PRESS:
            message = left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
            break;
        case GDK_BUTTON_RELEASE:
            message = left ? WM_LBUTTONUP : WM_RBUTTONUP;
            break;
        default:
            return FALSE;
    }
    self->m_onMouse(message);
    // The status icon's own activate and popup-menu signals are not used.
    return TRUE;
}

}  // namespace gtkplatform
