#pragma once
// Implements platform::INotificationArea on Linux desktops: each icon goes to
// a StatusNotifierWatcher on the session bus where one has a host
// (status_notifier_item.h), else to an X system tray (xembed_tray_icon.h), and
// reports the mouse over it to its window as the record's callback message
// (posted, wParam = the icon's id, lParam = the mouse message). Main thread
// only.
//
// Cannot: show an icon on a desktop with neither a StatusNotifierWatcher nor
// an XEmbed tray (adding it fails), show balloon tips, or show an icon whose
// handle it did not load; a tip is cut to 127 characters, as on Windows.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/linux/windows/gtk_owners.h"
#include "platform/notification_area.h"
#include "platform/window_system.h"

namespace gtkplatform {

class CStatusNotifierItem;
class CXEmbedTrayIcon;

class CGtkNotificationArea : public platform::INotificationArea {
public:
    explicit CGtkNotificationArea(platform::IWindowSystem& windows);
    ~CGtkNotificationArea() override;
    CGtkNotificationArea(const CGtkNotificationArea&) = delete;
    CGtkNotificationArea& operator=(const CGtkNotificationArea&) = delete;

    // The icon's images, decoded once and kept for the run.
    platform::IconHandle LoadIcon(InstanceHandle instance, int resourceId) override;
    // False when neither a watcher with a host nor a tray manager is there,
    // or the window already has an icon of that id.
    bool AddIcon(const platform::NotifyIconRecord& record) override;
    bool DeleteIcon(const platform::NotifyIconRecord& record) override;

private:
    struct Shown;
    struct Loaded {
        std::vector<CObjectRef<GdkPixbuf>> images;
    };
    using Key = std::pair<WindowHandle, std::uint32_t>;

    const Loaded* LoadedOf(platform::IconHandle icon) const;
    GDBusConnection* SessionBus();

    platform::IWindowSystem& m_windows;
    std::map<int, std::unique_ptr<Loaded>> m_loaded;
    std::map<Key, std::unique_ptr<Shown>> m_shown;
    CObjectRef<GDBusConnection> m_bus;
};

}  // namespace gtkplatform
