// The notification area on a display of its own: an icon in a real XEmbed
// tray (trayer) clicked with xdotool, an icon registered with a
// StatusNotifierWatcher on the test's own session bus and activated over
// D-Bus as a panel does, and no icon where neither is there; and the
// notification area's contract suite in a trayer of its own. The watcher
// lives in this process on a connection of its own, so it answers from the
// same main loop the icon's registration waits in.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "display_fixture.h"
// After GoogleTest, as with Xlib.
#include <gtk/gtkx.h>

#include "contract/notification_area_contract.h"
#include "platform/linux/desktop/gtk_notification_area.h"
#include "platform/linux/windows/icon_resource.h"

namespace {

// The icon reports mouse events to its window as this message, with the icon's id in wParam and
// the mouse message in lParam, so the tests can tell its notifications from the window's other
// messages.
constexpr MessageId kTrayNotify = 1228;
constexpr std::uint32_t kIconId = 156;

// A program started for the test and ended with it.
class ChildProgram {
public:
    // The arguments are taken by value because execvp wants writable strings; the child points
    // argv into its own copies. A failed fork leaves m_pid at -1, and Stop then does nothing.
    explicit ChildProgram(std::vector<std::string> arguments) {
        m_pid = fork();
        if (m_pid == 0) {
            // The kernel sends SIGTERM to the child when its parent ends, so a test that crashes
            // before the destructor runs leaves no tray behind to disturb the next one.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            std::vector<char*> argv;
            for (std::string& argument : arguments) {
                argv.push_back(argument.data());
            }
            // execvp finds the end of the list by this null entry.
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            // Reached when execvp failed, as for a program that is not installed. _exit skips the
            // exit handlers and stream buffers copied from the test process; 127 is the shell's
            // code for a command not found.
            _exit(127);
        }
    }
    ~ChildProgram() { Stop(); }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // May be called more than once: m_pid goes back to -1 after the first time, so a process id
    // that the system may have reused gets no signal. waitpid blocks until the program has ended
    // and leaves no zombie.
    void Stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
};

// The tray icon window GTK made for the status icon, null when none.
GtkWidget* TrayIconWindow() {
    GList* toplevels = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* item = toplevels; item != nullptr; item = item->next) {
        // GtkTrayIcon is private to GTK and has no public type macro, so the window is recognised
        // by its type name.
        if (std::string(G_OBJECT_TYPE_NAME(item->data)) == "GtkTrayIcon") {
            found = GTK_WIDGET(item->data);
        }
    }
    // The list belongs to the caller, the windows in it do not; the pointer returned is good as
    // long as GTK keeps the window.
    g_list_free(toplevels);
    return found;
}

// Waits for xdotool to end. A failed assertion leaves this helper but not the test that called it,
// which goes on with the failure recorded.
void Xdotool(const std::string& arguments) {
    ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
}

using CVariant = gtkplatform::CHandleOwner<GVariant, &g_variant_unref>;

// A StatusNotifierWatcher, and the panel's calls to the items it knows.
class TestWatcher {
public:
    explicit TestWatcher(bool hostRegistered) : m_hostRegistered(hostRegistered) {
        // A private connection, not the shared one g_bus_get would give, has a unique name of its
        // own, so the item and the watcher talk across the bus as two programs would.
        m_bus.Reset(g_dbus_connection_new_for_address_sync(
            g_getenv("DBUS_SESSION_BUS_ADDRESS"),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr));
        // Parsed once and kept for the life of the process, since each watcher registers its
        // object with the interface description inside it.
        static GDBusNodeInfo* const node = g_dbus_node_info_new_for_xml(
            "<node><interface name='org.kde.StatusNotifierWatcher'>"
            "<method name='RegisterStatusNotifierItem'><arg type='s' direction='in'/></method>"
            "<method name='RegisterStatusNotifierHost'><arg type='s' direction='in'/></method>"
            "<property name='RegisteredStatusNotifierItems' type='as' access='read'/>"
            "<property name='IsStatusNotifierHostRegistered' type='b' access='read'/>"
            "<property name='ProtocolVersion' type='i' access='read'/>"
            "</interface></node>",
            nullptr);
        // There is no setter, as the interface declares its properties read-only.
        static const GDBusInterfaceVTable vtable = {&OnMethodCall, &OnGetProperty, nullptr, {}};
        // The object is exported before the name is requested, so whoever sees the name on the bus
        // can already call the watcher.
        m_registration =
            g_dbus_connection_register_object(m_bus.Get(), "/StatusNotifierWatcher",
                                              node->interfaces[0], &vtable, this, nullptr, nullptr);
        // Flag 4 asks the bus not to queue the request: if another watcher holds the name the
        // answer is 3 at once, and 1 means this connection became the owner. With no reply the
        // answer stays 0, so ready is false in both failures.
        CVariant owned(g_dbus_connection_call_sync(
            m_bus.Get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.kde.StatusNotifierWatcher", 4u),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, nullptr));
        guint32 answer = 0;
        if (owned) {
            g_variant_get(owned.Get(), "(u)", &answer);
        }
        ready = m_registration != 0 && answer == 1;
    }
    // Closing the connection also makes the bus drop the watcher's name, so a later watcher can
    // take it.
    ~TestWatcher() {
        g_dbus_connection_unregister_object(m_bus.Get(), m_registration);
        g_dbus_connection_close_sync(m_bus.Get(), nullptr, nullptr);
    }

    // A call to the item from the panel's side; the test's main loop runs
    // until it is answered, as the item answers from that loop.
    CVariant CallItem(const char* interfaceName, const char* method, GVariant* parameters) {
        // Lives on the stack while the callback holds its address; that works because the function
        // does not return before the callback has set done.
        struct Pending {
            bool done = false;
            GVariant* reply = nullptr;
        } pending;
        // The first registered string serves as the bus name to call, so an icon must have been
        // added before; with no items, at() throws.
        g_dbus_connection_call(
            m_bus.Get(), items.at(0).c_str(), "/StatusNotifierItem", interfaceName, method,
            parameters, nullptr, G_DBUS_CALL_FLAGS_NONE, 3000, nullptr,
            +[](GObject* source, GAsyncResult* result, gpointer data) {
                auto* call = static_cast<Pending*>(data);
                // Null when the call failed or timed out. The caller then gets an empty CVariant,
                // which the tests check before they read it.
                call->reply =
                    g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
                call->done = true;
            },
            &pending);
        // The call's own timeout ends the wait in any case.
        while (!pending.done) {
            // TRUE lets the iteration sleep until a source is ready, so the wait does not spin.
            g_main_context_iteration(nullptr, TRUE);
        }
        return CVariant(pending.reply);
    }

    // A blocking call is fine here, unlike in CallItem, since the bus daemon answers and not this
    // process. No reply counts as no owner.
    bool NameHasOwner(const std::string& name) {
        CVariant reply(g_dbus_connection_call_sync(
            m_bus.Get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "NameHasOwner", g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"),
            G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, nullptr));
        gboolean owned = FALSE;
        if (reply) {
            g_variant_get(reply.Get(), "(b)", &owned);
        }
        return owned != FALSE;
    }

    // True when the object is exported and the name is owned; tests assert it before they add an
    // icon, as otherwise a refusal would prove nothing.
    bool ready = false;
    std::vector<std::string> items;  // as registered

private:
    // GLib checks calls against the interface description first, so just the two declared methods
    // arrive here. Registering a host gets the same empty reply but changes nothing: the host
    // state is fixed by the constructor.
    static void OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                             const gchar* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<TestWatcher*>(data);
        if (std::string(method) == "RegisterStatusNotifierItem") {
            const gchar* service = nullptr;
            // The &s format lends a pointer into parameters without a copy; push_back makes the
            // copy that outlives the call. Nothing is filtered out, so an icon added twice appears
            // twice.
            g_variant_get(parameters, "(&s)", &service);
            self->items.push_back(service);
        }
        // Null stands for an empty reply. The call also takes over the invocation, which must not
        // be used after it.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
    static GVariant* OnGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                   const gchar* property, GError**, gpointer data) {
        auto* self = static_cast<TestWatcher*>(data);
        const std::string name = property;
        if (name == "IsStatusNotifierHostRegistered") {
            return g_variant_new_boolean(self->m_hostRegistered);
        }
        if (name == "ProtocolVersion") {
            return g_variant_new_int32(0);
        }
        // The one declared property left is the list of items. The type given to the builder makes
        // an empty list valid too, as it has no element to take the type from.
        GVariantBuilder list;
        g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
        for (const std::string& item : self->items) {
            g_variant_builder_add(&list, "s", item.c_str());
        }
        return g_variant_builder_end(&list);
    }

    // Answer to IsStatusNotifierHostRegistered; false plays a watcher with no panel to show its
    // items.
    bool m_hostRegistered;
    gtkplatform::CObjectRef<GDBusConnection> m_bus;
    guint m_registration = 0;
};

// Holds a window, the notification area under test and one filled record. The tests pass the same
// record to AddIcon and DeleteIcon, which find the icon by its window and id, then read the mouse
// messages the window received.
class NotificationAreaTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        window = CreateWindow(100, 100, 200, 100);
        record.window = window;
        record.id = kIconId;
        // The flags name the three fields filled in here: the callback message, the icon and the
        // tip.
        record.flags =
            platform::kNotifyIconMessage | platform::kNotifyIconIcon | platform::kNotifyIconTip;
        record.callbackMessage = kTrayNotify;
        record.icon = tray.LoadIcon(nullptr, 151);
        record.tip = L"Tarvolen";
    }

    bool TrayManagerRunning() {
        // By the system tray protocol the tray of screen 0 owns this selection; an owner of 0
        // means that no tray runs.
        const Atom selection = XInternAtom(input, "_NET_SYSTEM_TRAY_S0", False);
        return XGetSelectionOwner(input, selection) != 0;
    }

    // The mouse messages the window got from its icon, in order.
    std::vector<LParam> Notifications() {
        std::vector<LParam> mouse;
        for (const WindowMessage& message : MessagesOf(kTrayNotify)) {
            EXPECT_EQ(message.hwnd, window);
            EXPECT_EQ(message.wParam, kIconId);
            mouse.push_back(message.lParam);
        }
        return mouse;
    }

    // Looks through everything received since the test began, so waiting with it proves something
    // just for a message that no earlier step has caused.
    bool Got(LParam mouse) {
        for (LParam got : Notifications()) {
            if (got == mouse) {
                return true;
            }
        }
        return false;
    }

    gtkplatform::CGtkNotificationArea tray{windows};
    WindowHandle window = nullptr;
    platform::NotifyIconRecord record;
};

// The test needs a display with no tray and a bus with no watcher, which the first assertion
// checks in part. Deleting an icon that was refused must fail as well, since nothing was added.
TEST_F(NotificationAreaTest, WithoutTrayOrWatcherTheIconIsRefused) {
    ASSERT_FALSE(TrayManagerRunning());
    ASSERT_NE(record.icon, nullptr);
    EXPECT_FALSE(tray.AddIcon(record));
    EXPECT_FALSE(tray.DeleteIcon(record));
    // A watcher whose panel has no host to show items counts as none.
    TestWatcher watcher(false);
    ASSERT_TRUE(watcher.ready);
    EXPECT_FALSE(tray.AddIcon(record));
    // The area must have read the host property and stopped there, without registering an item.
    EXPECT_TRUE(watcher.items.empty());
    EXPECT_EQ(TrayIconWindow(), nullptr);
}

TEST_F(NotificationAreaTest, IconInAnXEmbedTrayReportsClicksToItsWindow) {
    ChildProgram trayer({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                         "--height", "32", "--SetDockType", "true"});
    // fork returns before trayer has taken the selection, and AddIcon would find no tray until
    // then.
    ASSERT_TRUE(PumpUntil([&] { return TrayManagerRunning(); }));
    // A second icon of the same window and id, and the deletes, are in the
    // notification area's contract suite, run below in a tray like this.
    ASSERT_TRUE(tray.AddIcon(record));
    GtkWidget* icon = nullptr;
    // The window exists before the tray has taken it in. Until it is both embedded and mapped it
    // has no place on the panel that a click could reach.
    ASSERT_TRUE(PumpUntil([&] {
        icon = TrayIconWindow();
        return icon != nullptr && gtk_plug_get_embedded(GTK_PLUG(icon)) &&
               gtk_widget_get_mapped(icon);
    }));
    // GTK returns a new string that the test must free, so the check is an EXPECT, which goes on
    // to g_free even when it fails.
    gchar* tip = gtk_widget_get_tooltip_text(icon);
    EXPECT_STREQ(tip, "Tarvolen");
    g_free(tip);
    // Where the tray put the icon, as the server has it, once the tray has
    // stopped resizing and moving its panel around the new icon.
    int x = 0, y = 0;
    // Translates the icon window's corner to root window coordinates, since its own position is
    // relative to the tray window that holds it.
    auto place = [&](int& placeX, int& placeY) {
        ::Window child = 0;
        return XTranslateCoordinates(input, GDK_WINDOW_XID(gtk_widget_get_window(icon)),
                                     DefaultRootWindow(input), 0, 0, &placeX, &placeY, &child) != 0;
    };
    // Two readings 300 ms apart must agree: with 990, 0 and then 958, 0 the panel is still moving
    // and the next round measures again. The last reading stays in x and y for the click below.
    ASSERT_TRUE(PumpUntil([&] {
        int earlierX = 0, earlierY = 0;
        place(earlierX, earlierY);
        Pump(300);
        return place(x, y) && x == earlierX && y == earlierY && x >= 0 && y >= 0;
    }));
    // Aims at the middle of the icon: one of 32 by 32 at 958, 0 is clicked at 974, 16.
    const std::string at = "mousemove " +
                           std::to_string(x + gtk_widget_get_allocated_width(icon) / 2) + " " +
                           std::to_string(y + gtk_widget_get_allocated_height(icon) / 2);
    Xdotool(at + " click 1");
    EXPECT_TRUE(PumpUntil([&] { return Got(WM_LBUTTONUP); }));
    Pump(600);  // past the double-click time
    // Two clicks 60 ms apart make a double click. The pause before keeps the earlier single click
    // out of the count, and the one after does the same for the right click.
    Xdotool("click --repeat 2 --delay 60 1");
    EXPECT_TRUE(PumpUntil([&] { return Got(WM_LBUTTONDBLCLK); }));
    Pump(600);
    Xdotool("click 3");
    EXPECT_TRUE(PumpUntil([&] { return Got(WM_RBUTTONUP); }));
    const std::vector<LParam> got = Notifications();
    // Guards the range below, which would run past the end with fewer than two messages. The first
    // click alone must give exactly a press and then a release.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(std::vector<LParam>(got.begin(), got.begin() + 2),
              (std::vector<LParam>{WM_LBUTTONDOWN, WM_LBUTTONUP}));

    EXPECT_TRUE(tray.DeleteIcon(record));
    // The window may go some time after DeleteIcon has returned, so its end is waited for.
    EXPECT_TRUE(PumpUntil([] { return TrayIconWindow() == nullptr; }));
}

TEST_F(NotificationAreaTest, IconOfAStatusNotifierWatcherIsActivatedOverTheBus) {
    // With both kinds of tray there, the watcher's is taken.
    ChildProgram trayer({"trayer", "--edge", "top", "--align", "right"});
    ASSERT_TRUE(PumpUntil([&] { return TrayManagerRunning(); }));
    TestWatcher watcher(true);
    ASSERT_TRUE(watcher.ready);
    ASSERT_TRUE(tray.AddIcon(record));
    ASSERT_EQ(watcher.items.size(), 1u);
    EXPECT_TRUE(watcher.NameHasOwner(watcher.items[0]));
    // Gives a tray icon made by mistake the time to appear, so that finding none means something.
    Pump(200);
    EXPECT_EQ(TrayIconWindow(), nullptr);

    // Get answers with a variant inside a tuple, so the value is unwrapped twice: child 0 of the
    // tuple, then the content of the variant.
    CVariant title(watcher.CallItem("org.freedesktop.DBus.Properties", "Get",
                                    g_variant_new("(ss)", "org.kde.StatusNotifierItem", "Title")));
    ASSERT_TRUE(title);
    CVariant titleValue(g_variant_get_child_value(title.Get(), 0));
    CVariant titleText(g_variant_get_variant(titleValue.Get()));
    EXPECT_STREQ(g_variant_get_string(titleText.Get(), nullptr), "Tarvolen");

    CVariant all(watcher.CallItem("org.freedesktop.DBus.Properties", "GetAll",
                                  g_variant_new("(s)", "org.kde.StatusNotifierItem")));
    ASSERT_TRUE(all);
    CVariant properties(g_variant_get_child_value(all.Get(), 0));
    // GetAll answers with one dictionary from name to variant, and the lookup already takes the
    // value out of its variant.
    CVariant toolTip(g_variant_lookup_value(properties.Get(), "ToolTip", nullptr));
    ASSERT_TRUE(toolTip);
    const gchar* toolTipTitle = nullptr;
    // The tool tip is a structure of icon name, icon images, title and text, so the title is at
    // index 2. The string is borrowed from toolTip.
    g_variant_get_child(toolTip.Get(), 2, "&s", &toolTipTitle);
    EXPECT_STREQ(toolTipTitle, "Tarvolen");
    CVariant status(g_variant_lookup_value(properties.Get(), "Status", G_VARIANT_TYPE_STRING));
    ASSERT_TRUE(status);
    EXPECT_STREQ(g_variant_get_string(status.Get(), nullptr), "Active");

    // Every image of icon 151, as ARGB in network byte order.
    CVariant pixmaps(g_variant_lookup_value(properties.Get(), "IconPixmap", nullptr));
    ASSERT_TRUE(pixmaps);
    const auto images = gtkplatform::LoadIconImages(151);
    ASSERT_EQ(g_variant_n_children(pixmaps.Get()), images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        gint32 width = 0, height = 0;
        CVariant bytes;
        GVariant* data = nullptr;
        // The @ay format hands out a new reference to the byte array; bytes takes it over, and
        // argb points into that array until the end of the round.
        g_variant_get_child(pixmaps.Get(), i, "(ii@ay)", &width, &height, &data);
        bytes.Reset(data);
        GdkPixbuf* image = images[i].Get();
        ASSERT_EQ(width, gdk_pixbuf_get_width(image));
        ASSERT_EQ(height, gdk_pixbuf_get_height(image));
        gsize length = 0;
        const auto* argb =
            static_cast<const guchar*>(g_variant_get_fixed_array(bytes.Get(), &length, 1));
        // Four bytes a pixel with no padding between rows: an image of 16 by 16 has 1024 bytes.
        ASSERT_EQ(length, static_cast<gsize>(width) * height * 4);
        const guchar* rgba = gdk_pixbuf_read_pixels(image);
        const int stride = gdk_pixbuf_get_rowstride(image);
        // The middle pixel stands for the whole image. The pixbuf's rows may be padded, so its
        // offset uses the stride, while the sent rows are width * 4 long. For 16 by 16 with a
        // stride of 64 both offsets are 544.
        const int middle = (height / 2) * stride + (width / 2) * 4;
        const int out = ((height / 2) * width + width / 2) * 4;
        // Alpha moves from the last byte to the first, and red, green and blue each move one place
        // back.
        EXPECT_EQ(argb[out], rgba[middle + 3]);
        EXPECT_EQ(argb[out + 1], rgba[middle]);
        EXPECT_EQ(argb[out + 2], rgba[middle + 1]);
        EXPECT_EQ(argb[out + 3], rgba[middle + 2]);
    }

    // A left click on the panel's icon, a right click, a middle click.
    for (const char* method : {"Activate", "ContextMenu", "SecondaryActivate"}) {
        CVariant answer(watcher.CallItem("org.kde.StatusNotifierItem", method,
                                         g_variant_new("(ii)", 1200, 10)));
        EXPECT_TRUE(answer) << method;
    }
    // The replies may arrive before the window has handled its messages. Both the context menu and
    // the middle click are expected as a right button release, and a click on this kind of icon
    // brings no press message.
    EXPECT_TRUE(PumpUntil([&] { return Notifications().size() == 3; }));
    EXPECT_EQ(Notifications(), (std::vector<LParam>{WM_LBUTTONUP, WM_RBUTTONUP, WM_RBUTTONUP}));

    EXPECT_TRUE(tray.DeleteIcon(record));
    // Asked without running the main loop in between, so DeleteIcon itself must have given the
    // name up before it returned.
    EXPECT_FALSE(watcher.NameHasOwner(watcher.items[0]));
    // Once it is gone, the icon can be added again.
    EXPECT_TRUE(tray.AddIcon(record));
    // The watcher does not remove items, so the second registration is the second entry.
    ASSERT_EQ(watcher.items.size(), 2u);
    EXPECT_TRUE(tray.DeleteIcon(record));
}

// The GTK notification area in a real XEmbed tray (trayer) for the
// contract suite, with a hidden window of the program.
class GtkTray : public NotificationAreaSubject {
public:
    // trayer is already starting when this body runs, as m_trayer is a member. The toolkit must be
    // up before the X display is asked for, and s_windows must be set before the window is
    // created, since Procedure uses it from the first message on.
    GtkTray() {
        s_windows = &m_windows;
        m_windows.InitializeUiThread();
        EXPECT_TRUE(m_windows.EnsureToolkit());
        platform::WindowClassInfo info;
        info.procedure = &Procedure;
        info.className = L"TarvolenNotificationAreaContract";
        EXPECT_TRUE(m_windows.RegisterSharedClass(info));
        m_window = m_windows.CreateNativeWindow(0, info.className, L"Tarvolen", WS_POPUP, 100, 100,
                                                200, 100, nullptr, nullptr, nullptr);
        EXPECT_NE(m_window, nullptr);
        Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
        const Atom selection = XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False);
        // Waits up to 3 seconds for trayer to take the tray selection. Pending events are handled
        // without blocking, and the 2 ms sleep keeps an idle loop from using a whole processor.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (XGetSelectionOwner(display, selection) == 0 &&
               std::chrono::steady_clock::now() < end) {
            if (!g_main_context_iteration(nullptr, FALSE)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        EXPECT_NE(XGetSelectionOwner(display, selection), 0u) << "trayer did not start";
    }
    // The window goes while s_windows is still set, because its last messages pass through
    // Procedure.
    ~GtkTray() override {
        m_windows.DestroyNativeWindow(m_window);
        m_windows.UninitializeUiThread();
        s_windows = nullptr;
    }
    platform::INotificationArea& Tray() override { return m_tray; }
    InstanceHandle Instance() override { return nullptr; }
    WindowHandle Window() override { return m_window; }

private:
    static LResult Procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
        return s_windows->DefaultProcedure(window, message, wParam, lParam);
    }

    // The window procedure is a plain function with no object, so it finds the window system here;
    // there can be one GtkTray at a time.
    static inline gtkplatform::CGtkWindowSystem* s_windows = nullptr;
    // Declared first, so trayer starts before the other members are built and is stopped after the
    // notification area and the window system are gone.
    ChildProgram m_trayer{{"trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                           "--height", "32", "--SetDockType", "true"}};
    gtkplatform::CGtkWindowSystem m_windows;
    gtkplatform::CGtkNotificationArea m_tray{m_windows};
    WindowHandle m_window = nullptr;
};

}  // namespace

// Each call of the factory builds a new subject with its own trayer and window, so no icon is
// carried over from the one before.
TARVOLEN_CONTRACT(NotificationAreaContract, GtkXEmbed, [] { return std::make_unique<GtkTray>(); });
