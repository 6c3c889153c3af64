// The notification area's icons: the choice between the desktop's two kinds
// of tray and the messages of the mouse over an icon. Implements NIM_ADD and
// NIM_DELETE with the icon, tooltip and callback message of the record;
// cannot: NIM_MODIFY, balloon tips, icons whose handles it did not load.

#include "platform/gtk/gtk_notification_area.h"

#include "base/diagnostics.h"
#include "platform/gtk/icon_resource.h"
#include "platform/gtk/status_notifier_item.h"
#include "platform/gtk/utf8.h"
#include "platform/gtk/xembed_tray_icon.h"

namespace gtkplatform {

namespace {

// Windows keeps at most 127 characters of a tip (szTip holds 128).
constexpr std::size_t kTipLength = 127;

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
        CObjectRef<GdkPixbuf> pixbuf(LoadIconPixbuf(resourceId));
        if (!pixbuf) {
            return nullptr;
        }
        found = m_loaded.emplace(resourceId, std::move(pixbuf)).first;
    }
    return reinterpret_cast<platform::IconHandle>(found->second.Get());
}

GdkPixbuf* CGtkNotificationArea::PixbufOf(platform::IconHandle icon) const {
    for (const auto& entry : m_loaded) {
        if (reinterpret_cast<platform::IconHandle>(entry.second.Get()) == icon) {
            return entry.second.Get();
        }
    }
    return nullptr;
}

GDBusConnection* CGtkNotificationArea::SessionBus() {
    if (!m_bus) {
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
    GdkPixbuf* icon =
        (record.flags & platform::kNotifyIconIcon) != 0 ? PixbufOf(record.icon) : nullptr;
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
        if (item->Show(icon, EncodeUtf8(tip))) {
            shown->item = std::move(item);
        }
    }
    if (!shown->item && CXEmbedTrayIcon::ManagerPresent()) {
        shown->embedded = std::make_unique<CXEmbedTrayIcon>(icon, EncodeUtf8(tip), onMouse);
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
