#pragma once
// A helper of CGtkNotificationArea: one notification-area icon as an
// org.kde.StatusNotifierItem on the session bus, for desktops whose panel
// hosts such items through a StatusNotifierWatcher (KDE Plasma, XFCE, LXQt,
// GNOME with its extension). Activate is a left click's button-up, ContextMenu
// and SecondaryActivate a right click's.
//
// Cannot: report button-down or double clicks (the host sends none), offer a
// menu of its own over D-Bus, or export more than one item per process at a
// time (the object path is the protocol's fixed one).

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/linux/windows/gtk_owners.h"
#include "platform/window_types.h"

namespace gtkplatform {

class CStatusNotifierItem {
public:
    // Gets the mouse message the host's request stands for.
    using MouseHandler = std::function<void(MessageId mouseMessage)>;

    // Whether a watcher is on the bus that has a host to show items (a
    // watcher that does not say counts as having one).
    static bool WatcherPresent(GDBusConnection* bus);

    CStatusNotifierItem(GDBusConnection* bus, MouseHandler onMouse);
    ~CStatusNotifierItem();
    CStatusNotifierItem(const CStatusNotifierItem&) = delete;
    CStatusNotifierItem& operator=(const CStatusNotifierItem&) = delete;

    // Exports the item with the images of its icon (none when empty) and
    // the title, which is its tooltip too, and registers it with the
    // watcher; false when the bus or the watcher refused. Runs the main
    // context while it waits for the watcher's answer.
    bool Show(const std::vector<GdkPixbuf*>& images, const std::string& title);

private:
    static void OnMethodCall(GDBusConnection* bus, const gchar* sender, const gchar* path,
                             const gchar* interfaceName, const gchar* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer data);
    static GVariant* OnGetProperty(GDBusConnection* bus, const gchar* sender, const gchar* path,
                                   const gchar* interfaceName, const gchar* property,
                                   GError** error, gpointer data);
    static void OnWatcherAppeared(GDBusConnection* bus, const gchar* name, const gchar* owner,
                                  gpointer data);
    static void OnWatcherVanished(GDBusConnection* bus, const gchar* name, gpointer data);
    GVariant* IconPixmaps() const;
    void Withdraw();

    CObjectRef<GDBusConnection> m_bus;
    MouseHandler m_onMouse;
    std::vector<CObjectRef<GdkPixbuf>> m_images;
    std::string m_title;
    std::string m_serviceName;
    guint m_registration = 0;
    bool m_nameOwned = false;
    guint m_watch = 0;
    bool m_watcherGone = false;
};

}  // namespace gtkplatform
