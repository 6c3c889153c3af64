// The notification area's icons: the choice between the desktop's two kinds
// of tray and the messages of the mouse over an icon. Implements NIM_ADD and
// NIM_DELETE with the icon, tooltip and callback message of the record;
// cannot: NIM_MODIFY, balloon tips, icons whose handles it did not load.

#include "platform/linux/desktop/gtk_notification_area.h"

#include "base/diagnostics.h"
#include "platform/linux/desktop/status_notifier_item.h"
#include "platform/linux/desktop/xembed_tray_icon.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/windows/icon_resource.h"

namespace gtkplatform {

namespace {

// Windows keeps at most 127 characters of a tip (szTip holds 128).
constexpr std::size_t kTipLength = 127;
// System trays show icons of 16 to 32 pixels; GTK scales the image given.
constexpr int kTrayImageSize = 32;

// The image the X tray scales least: the smallest at least the tray's usual
// size, else the largest.
GdkPixbuf* TrayImage(const std::vector<GdkPixbuf*>& images) {
    GdkPixbuf* chosen = nullptr;
    for (GdkPixbuf* image : images) {
        const int width = gdk_pixbuf_get_width(image);
        const int chosenWidth = chosen != nullptr ? gdk_pixbuf_get_width(chosen) : 0;
        const bool better =
            chosen == nullptr ||
            (width >= kTrayImageSize ? chosenWidth < kTrayImageSize || width < chosenWidth
                                     : chosenWidth < kTrayImageSize && width > chosenWidth);
        if (better) {
            chosen = image;
        }
    }
    return chosen;
}

// Whether the session has a bus to reach: without one GIO would try to start
// a bus of its own (dbus-launch), which is not the tray's business.
bool SessionBusAnnounced() {
    if (g_getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) {
        return true;
    }
    const char* runtime = g_getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr) {
        return false;
    }
    gchar* socket = g_build_filename(runtime, "bus", nullptr);
    const bool present = g_file_test(socket, G_FILE_TEST_EXISTS);
    g_free(socket);
    return present;
}

}  // namespace

struct CGtkNotificationArea::Shown {
    std::unique_ptr<CStatusNotifierItem> item;
    std::unique_ptr<CXEmbedTrayIcon> embedded;
};

CGtkNotificationArea::CGtkNotificationArea(platform::IWindowSystem& windows) : m_windows(windows) {}

CGtkNotificationArea::~CGtkNotificationArea() = default;

platform::IconHandle CGtkNotificationArea::LoadIcon(InstanceHandle, int resourceId) {
    auto found = m_loaded.find(resourceId);
    if (found == m_loaded.end()) {
        auto loaded = std::make_unique<Loaded>();
        loaded->images = LoadIconImages(resourceId);
        if (loaded->images.empty()) {
            return nullptr;
        }
        found = m_loaded.emplace(resourceId, std::move(loaded)).first;
    }
    return reinterpret_cast<platform::IconHandle>(found->second.get());
}

const CGtkNotificationArea::Loaded* CGtkNotificationArea::LoadedOf(
    platform::IconHandle icon) const {
    for (const auto& entry : m_loaded) {
        if (reinterpret_cast<platform::IconHandle>(entry.second.get()) == icon) {
            return entry.second.get();
        }
    }
    return nullptr;
}

GDBusConnection* CGtkNotificationArea::SessionBus() {
    if (!m_bus && SessionBusAnnounced()) {
        GError* error = nullptr;
        m_bus.Reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
        if (error != nullptr) {
            Diagnose(L"g_bus_get_sync", DecodeUtf8Lenient(error->message));
            g_error_free(error);
        }
    }
    return m_bus.Get();
}

bool CGtkNotificationArea::AddIcon(const platform::NotifyIconRecord& record) {
    const Key key{record.window, record.id};
    if (m_shown.count(key) != 0) {
        return false;
    }
    std::vector<GdkPixbuf*> images;
    if ((record.flags & platform::kNotifyIconIcon) != 0) {
        if (const Loaded* loaded = LoadedOf(record.icon)) {
            for (const CObjectRef<GdkPixbuf>& image : loaded->images) {
                images.push_back(image.Get());
            }
        }
    }
    std::wstring tip;
    if ((record.flags & platform::kNotifyIconTip) != 0) {
        tip = record.tip.substr(0, kTipLength);
    }
    // The mouse over the icon reaches the window as Windows' shell reports
    // it, posted: the callback message with the icon's id and the mouse
    // message.
    const bool notify = (record.flags & platform::kNotifyIconMessage) != 0;
    platform::IWindowSystem& windows = m_windows;
    auto onMouse = [&windows, notify, window = record.window, id = record.id,
                    message = record.callbackMessage](MessageId mouse) {
        if (notify) {
            windows.Post(window, message, static_cast<WParam>(id), static_cast<LParam>(mouse));
        }
    };
    auto shown = std::make_unique<Shown>();
    GDBusConnection* bus = SessionBus();
    if (bus != nullptr && CStatusNotifierItem::WatcherPresent(bus)) {
        auto item = std::make_unique<CStatusNotifierItem>(bus, onMouse);
        if (item->Show(images, EncodeUtf8(tip))) {
            shown->item = std::move(item);
        }
    }
    if (!shown->item && CXEmbedTrayIcon::ManagerPresent()) {
        shown->embedded =
            std::make_unique<CXEmbedTrayIcon>(TrayImage(images), EncodeUtf8(tip), onMouse);
    }
    if (!shown->item && !shown->embedded) {
        return false;
    }
    m_shown[key] = std::move(shown);
    return true;
}

bool CGtkNotificationArea::DeleteIcon(const platform::NotifyIconRecord& record) {
    return m_shown.erase(Key{record.window, record.id}) != 0;
}

}  // namespace gtkplatform
