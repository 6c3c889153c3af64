// The StatusNotifierItem of a notification-area icon, exported with GDBus.
// Implements the icon as pixmaps of every size it has, the title and
// tooltip, Activate (a left click), ContextMenu and SecondaryActivate (a
// right click), and registering again when the watcher comes back (a panel
// restart). Cannot: a menu of its own over D-Bus (the host asks for the
// context menu instead), more than one item per process on the bus at a
// time (the object path is the protocol's fixed one).

#include "platform/linux/desktop/status_notifier_item.h"

#include <unistd.h>

#include <vector>

#include "base/diagnostics.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/windows/main_context_wait.h"

namespace gtkplatform {

namespace {

constexpr char kWatcherName[] = "org.kde.StatusNotifierWatcher";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";
constexpr char kItemPath[] = "/StatusNotifierItem";
constexpr int kCallTimeoutMilliseconds = 3000;

constexpr char kIntrospection[] =
    "<node><interface name='org.kde.StatusNotifierItem'>"
    "<property name='Category' type='s' access='read'/>"
    "<property name='Id' type='s' access='read'/>"
    "<property name='Title' type='s' access='read'/>"
    "<property name='Status' type='s' access='read'/>"
    "<property name='WindowId' type='i' access='read'/>"
    "<property name='IconName' type='s' access='read'/>"
    "<property name='IconPixmap' type='a(iiay)' access='read'/>"
    "<property name='OverlayIconName' type='s' access='read'/>"
    "<property name='OverlayIconPixmap' type='a(iiay)' access='read'/>"
    "<property name='AttentionIconName' type='s' access='read'/>"
    "<property name='AttentionIconPixmap' type='a(iiay)' access='read'/>"
    "<property name='AttentionMovieName' type='s' access='read'/>"
    "<property name='ToolTip' type='(sa(iiay)ss)' access='read'/>"
    "<property name='ItemIsMenu' type='b' access='read'/>"
    "<method name='ContextMenu'><arg name='x' type='i' direction='in'/>"
    "<arg name='y' type='i' direction='in'/></method>"
    "<method name='Activate'><arg name='x' type='i' direction='in'/>"
    "<arg name='y' type='i' direction='in'/></method>"
    "<method name='SecondaryActivate'><arg name='x' type='i' direction='in'/>"
    "<arg name='y' type='i' direction='in'/></method>"
    "<method name='Scroll'><arg name='delta' type='i' direction='in'/>"
    "<arg name='orientation' type='s' direction='in'/></method>"
    "<signal name='NewTitle'/><signal name='NewIcon'/><signal name='NewAttentionIcon'/>"
    "<signal name='NewOverlayIcon'/><signal name='NewToolTip'/>"
    "<signal name='NewStatus'><arg name='status' type='s'/></signal>"
    "</interface></node>";

using CVariant = CHandleOwner<GVariant, &g_variant_unref>;
using CError = CHandleOwner<GError, &g_error_free>;

GDBusInterfaceInfo* ItemInterface() {
    // Parsed once and kept for the process, as GDBus keeps what it is given.
    static GDBusNodeInfo* const node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    return node->interfaces[0];
}

void Report(const char* where, const GError* error) {
    Diagnose(DecodeUtf8Lenient(where),
             DecodeUtf8Lenient(error != nullptr ? error->message : "no answer"));
}

struct PendingCall {
    bool done = false;
    CVariant reply;
    CError error;
};

void OnCallDone(GObject* source, GAsyncResult* result, gpointer data) {
    auto* call = static_cast<PendingCall*>(data);
    GError* error = nullptr;
    call->reply.Reset(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error));
    call->error.Reset(error);
    call->done = true;
}

// A call to another client on the bus. The main context keeps running while
// it waits, so a peer that calls back into this process before it answers
// (or the process itself) is served.
CVariant CallAndWait(GDBusConnection* bus, const char* name, const char* path,
                     const char* interfaceName, const char* method, GVariant* parameters,
                     const GVariantType* replyType, CError* error) {
    PendingCall call;
    g_dbus_connection_call(bus, name, path, interfaceName, method, parameters, replyType,
                           G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMilliseconds, nullptr,
                           &OnCallDone, &call);
    RunMainContextUntil(call.done);
    if (error != nullptr) {
        *error = std::move(call.error);
    }
    return std::move(call.reply);
}

// A call to the bus itself, which never calls back, so it may block.
CVariant CallBus(GDBusConnection* bus, const char* method, GVariant* parameters,
                 const GVariantType* replyType, CError* error) {
    GError* raw = nullptr;
    CVariant reply(g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
        parameters, replyType, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMilliseconds, nullptr, &raw));
    if (error != nullptr) {
        error->Reset(raw);
    } else if (raw != nullptr) {
        g_error_free(raw);
    }
    return reply;
}

// One image as the protocol's (width, height, ARGB32 in network byte order).
void AddPixmap(GVariantBuilder* builder, GdkPixbuf* image) {
    const int width = gdk_pixbuf_get_width(image);
    const int height = gdk_pixbuf_get_height(image);
    const int channels = gdk_pixbuf_get_n_channels(image);
    const int stride = gdk_pixbuf_get_rowstride(image);
    const bool alpha = gdk_pixbuf_get_has_alpha(image) && channels == 4;
    const guchar* pixels = gdk_pixbuf_read_pixels(image);
    std::vector<guchar> argb(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const guchar* row = pixels + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const guchar* pixel = row + static_cast<std::size_t>(x) * channels;
            guchar* out = argb.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            out[0] = alpha ? pixel[3] : 0xFF;
            out[1] = pixel[0];
            out[2] = pixel[1];
            out[3] = pixel[2];
        }
    }
    g_variant_builder_add(
        builder, "(ii@ay)", width, height,
        g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), 1));
}

GVariant* EmptyPixmaps() {
    return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0);
}

}  // namespace

bool CStatusNotifierItem::WatcherPresent(GDBusConnection* bus) {
    CVariant owned(CallBus(bus, "NameHasOwner", g_variant_new("(s)", kWatcherName),
                           G_VARIANT_TYPE("(b)"), nullptr));
    gboolean present = FALSE;
    if (owned) {
        g_variant_get(owned.Get(), "(b)", &present);
    }
    if (!present) {
        return false;
    }
    CVariant host(CallAndWait(bus, kWatcherName, kWatcherPath, "org.freedesktop.DBus.Properties",
                              "Get",
                              g_variant_new("(ss)", kWatcherName, "IsStatusNotifierHostRegistered"),
                              G_VARIANT_TYPE("(v)"), nullptr));
    if (!host) {
        return true;
    }
    CVariant value(g_variant_get_child_value(host.Get(), 0));
    CVariant inner(g_variant_get_variant(value.Get()));
    return !g_variant_is_of_type(inner.Get(), G_VARIANT_TYPE_BOOLEAN) ||
           g_variant_get_boolean(inner.Get());
}

CStatusNotifierItem::CStatusNotifierItem(GDBusConnection* bus, MouseHandler onMouse)
    : m_bus(G_DBUS_CONNECTION(g_object_ref(bus))), m_onMouse(std::move(onMouse)) {
    static int s_items = 0;
    m_serviceName =
        "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++s_items);
}

CStatusNotifierItem::~CStatusNotifierItem() {
    Withdraw();
}

bool CStatusNotifierItem::Show(const std::vector<GdkPixbuf*>& images, const std::string& title) {
    m_images.clear();
    for (GdkPixbuf* image : images) {
        m_images.emplace_back(GDK_PIXBUF(g_object_ref(image)));
    }
    m_title = title;
    static const GDBusInterfaceVTable vtable = {
        &CStatusNotifierItem::OnMethodCall, &CStatusNotifierItem::OnGetProperty, nullptr, {}};
    GError* raw = nullptr;
    m_registration = g_dbus_connection_register_object(m_bus.Get(), kItemPath, ItemInterface(),
                                                       &vtable, this, nullptr, &raw);
    CError error(raw);
    if (m_registration == 0) {
        Report("g_dbus_connection_register_object", error.Get());
        return false;
    }
    // DBUS_NAME_FLAG_DO_NOT_QUEUE; the answer 1 is DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER.
    CVariant requested(CallBus(m_bus.Get(), "RequestName",
                               g_variant_new("(su)", m_serviceName.c_str(), 4u),
                               G_VARIANT_TYPE("(u)"), &error));
    guint32 answer = 0;
    if (requested) {
        g_variant_get(requested.Get(), "(u)", &answer);
    }
    m_nameOwned = answer == 1;
    if (!m_nameOwned) {
        Report("RequestName", error.Get());
        Withdraw();
        return false;
    }
    CVariant registered(CallAndWait(m_bus.Get(), kWatcherName, kWatcherPath, kWatcherName,
                                    "RegisterStatusNotifierItem",
                                    g_variant_new("(s)", m_serviceName.c_str()), nullptr, &error));
    if (!registered) {
        Report("RegisterStatusNotifierItem", error.Get());
        Withdraw();
        return false;
    }
    m_watch =
        g_bus_watch_name_on_connection(m_bus.Get(), kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                       &CStatusNotifierItem::OnWatcherAppeared,
                                       &CStatusNotifierItem::OnWatcherVanished, this, nullptr);
    return true;
}

void CStatusNotifierItem::Withdraw() {
    if (m_watch != 0) {
        g_bus_unwatch_name(m_watch);
        m_watch = 0;
    }
    if (m_registration != 0) {
        g_dbus_connection_unregister_object(m_bus.Get(), m_registration);
        m_registration = 0;
    }
    // The watcher forgets the item when its name goes.
    if (m_nameOwned) {
        CallBus(m_bus.Get(), "ReleaseName", g_variant_new("(s)", m_serviceName.c_str()),
                G_VARIANT_TYPE("(u)"), nullptr);
        m_nameOwned = false;
    }
}

void CStatusNotifierItem::OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                       const gchar* method, GVariant*,
                                       GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<CStatusNotifierItem*>(data);
    const std::string name = method;
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (name == "Activate") {
        self->m_onMouse(WM_LBUTTONUP);
    } else if (name == "ContextMenu" || name == "SecondaryActivate") {
        self->m_onMouse(WM_RBUTTONUP);
    }
}

GVariant* CStatusNotifierItem::OnGetProperty(GDBusConnection*, const gchar*, const gchar*,
                                             const gchar*, const gchar* property, GError** error,
                                             gpointer data) {
    auto* self = static_cast<CStatusNotifierItem*>(data);
    const std::string name = property;
    if (name == "Category") {
        return g_variant_new_string("ApplicationStatus");
    }
    if (name == "Id") {
        const char* program = g_get_prgname();
        return g_variant_new_string(program != nullptr ? program : "tarvolen");
    }
    if (name == "Title") {
        return g_variant_new_string(self->m_title.c_str());
    }
    if (name == "Status") {
        return g_variant_new_string("Active");
    }
    if (name == "WindowId") {
        return g_variant_new_int32(0);
    }
    if (name == "IconName" || name == "OverlayIconName" || name == "AttentionIconName" ||
        name == "AttentionMovieName") {
        return g_variant_new_string("");
    }
    if (name == "IconPixmap") {
        return self->IconPixmaps();
    }
    if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap") {
        return EmptyPixmaps();
    }
    if (name == "ToolTip") {
        return g_variant_new("(s@a(iiay)ss)", "", EmptyPixmaps(), self->m_title.c_str(), "");
    }
    if (name == "ItemIsMenu") {
        return g_variant_new_boolean(FALSE);
    }
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s", property);
    return nullptr;
}

GVariant* CStatusNotifierItem::IconPixmaps() const {
    // Every size the icon has; the host picks the one that suits its panel.
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(iiay)"));
    for (const CObjectRef<GdkPixbuf>& image : m_images) {
        AddPixmap(&builder, image.Get());
    }
    return g_variant_builder_end(&builder);
}

void CStatusNotifierItem::OnWatcherAppeared(GDBusConnection* bus, const gchar*, const gchar*,
                                            gpointer data) {
    auto* self = static_cast<CStatusNotifierItem*>(data);
    if (!self->m_watcherGone) {
        return;
    }
    // A new watcher (the panel restarted) knows nothing of the item yet; no
    // one waits for its answer.
    self->m_watcherGone = false;
    g_dbus_connection_call(
        bus, kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
        g_variant_new("(s)", self->m_serviceName.c_str()), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
        kCallTimeoutMilliseconds, nullptr, nullptr, nullptr);
}

void CStatusNotifierItem::OnWatcherVanished(GDBusConnection*, const gchar*, gpointer data) {
    static_cast<CStatusNotifierItem*>(data)->m_watcherGone = true;
}

}  // namespace gtkplatform
