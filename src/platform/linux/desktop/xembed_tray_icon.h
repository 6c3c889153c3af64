#pragma once
// A helper of CGtkNotificationArea: one notification-area icon in an X system
// tray (the XEmbed protocol of the freedesktop system tray: a tray manager
// owns _NET_SYSTEM_TRAY_S<n> and embeds the icon's window), through GTK's
// status icon. Reports button-down, button-up and double clicks of both
// buttons.
//
// Cannot: work without an X display (no tray under Wayland alone), nor on a
// screen other than the default one.

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "platform/linux/windows/gtk_owners.h"
#include "platform/window_types.h"

namespace gtkplatform {

class CXEmbedTrayIcon {
public:
    // Gets the mouse message of each press, release and double click.
    using MouseHandler = std::function<void(MessageId mouseMessage)>;

    // Whether a tray manager owns the system tray selection of the default
    // screen.
    static bool ManagerPresent();

    // Shows the icon (none when null) with the tooltip at once; the tray
    // manager embeds it when it gets to it.
    CXEmbedTrayIcon(GdkPixbuf* icon, const std::string& tip, MouseHandler onMouse);
    ~CXEmbedTrayIcon();
    CXEmbedTrayIcon(const CXEmbedTrayIcon&) = delete;
    CXEmbedTrayIcon& operator=(const CXEmbedTrayIcon&) = delete;

private:
    static gboolean OnButton(GtkStatusIcon* icon, GdkEventButton* event, gpointer data);

    MouseHandler m_onMouse;
    CObjectRef<GtkStatusIcon> m_icon;
};

}  // namespace gtkplatform
