// The WebKitGTK browser engine as a player's keys and a page's requests meet
// it: F5 and Ctrl+R reload the page, print requests need the player's input
// first, and full-screen requests go to the host, which takes or refuses
// them.

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "integration/dev_site_process.h"
#include "integration/temp_folder.h"
#include "integration/webkit_test_support.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/web/webkit_browser_engine.h"
#include "platform/linux/web/webkit_browser_factory.h"
#include "platform/linux/web/webkit_print_policy.h"
#include "platform/linux/web/webkit_reload_keys.h"

namespace {

using gtkplatform::CWebKitBrowserEngine;
using platform::FrameId;

const WindowHandle kParent = kTestParent;
const WindowHandle kChild = kTestChild;

class PageEvents : public platform::IBrowserEvents {
public:
    void OnBeforeNavigate(FrameId, const std::wstring&, bool&) override {}
    void OnNavigateComplete(FrameId, const std::wstring&) override {}
    void OnDocumentComplete(FrameId, const std::wstring& url) override {
        documents.push_back(gtkplatform::EncodeUtf8(url));
    }
    void OnNavigateError(FrameId, const std::wstring&, std::int32_t, bool& cancel) override {
        cancel = true;
    }
    void OnTitleChange(const std::wstring& text) override { title = gtkplatform::EncodeUtf8(text); }
    void OnGetExternal(void**) override {}
    void OnProcessTerminated() override {}
    bool OnFullScreen(bool enter) override {
        fullScreen.push_back(enter);
        return takeFullScreen;
    }

    std::vector<std::string> documents;
    std::string title;
    std::vector<bool> fullScreen;
    bool takeFullScreen = false;
};

std::string Page(const std::string& path, const std::string& html) {
    return path + " type=text/html body=" + RouteBody(html) + "\n";
}

std::string Routes() {
    return Page("/plain.html", "<html><body><input id=\"field\"></body></html>") +
           Page("/autofocus.html", "<html><body><input id=\"name\" autofocus></body></html>") +
           // Asks to print at load, and again on every press.
           Page("/print.html",
                "<html><body style=\"margin:0\"><div id=\"area\" style=\"width:400px;"
                "height:300px\"></div><script>"
                "window.print(); document.title = 'asked at load';"
                "document.getElementById('area').addEventListener('mousedown', function() {"
                "window.print(); document.title = 'asked on a press'; });"
                "</script></body></html>") +
           Page("/full.html",
                "<html><body><div id=\"video\">video</div><script>"
                "document.addEventListener('fullscreenchange', function() {"
                "document.title = document.fullscreenElement ? 'full' : 'not full'; });"
                "document.addEventListener('fullscreenerror', function() {"
                "document.title = 'refused'; });"
                "</script></body></html>");
}

// The GTK dialogs open in the process, and the print dialogs among them.
std::vector<GtkWidget*> PrintDialogs() {
    std::vector<GtkWidget*> found;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWidget* widget = GTK_WIDGET(item->data);
        if (GTK_IS_DIALOG(widget) && gtk_widget_get_visible(widget) &&
            std::string(G_OBJECT_TYPE_NAME(widget)) == "GtkPrintUnixDialog") {
            found.push_back(widget);
        }
    }
    g_list_free(windows);
    return found;
}

class WebKitPageKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenTestDisplay()) << "no display";
        ASSERT_GT(site.Port(), 0);
        host = std::make_unique<TestWindowHost>();
        factory = std::make_unique<gtkplatform::CWebKitBrowserFactory>(
            *host, [this] { return gtkplatform::DecodeUtf8Lenient(data.Path().string()); });
        engine = factory->NewEngine();
        ASSERT_EQ(engine->Create(L"about:blank", WindowRect{0, 0, 600, 400}, kParent, events),
                  kChild);
        engine->FocusPage();
    }

    void TearDown() override {
        engine.reset();
        factory.reset();
        host.reset();
    }

    WebKitWebView* View() { return static_cast<CWebKitBrowserEngine&>(*engine).View(); }

    // Loads the page and waits for its document; the number of documents of
    // that address so far.
    void Load(const std::string& path) {
        const std::size_t before = Loads(path);
        ASSERT_TRUE(engine->Navigate(gtkplatform::DecodeUtf8Lenient(site.Url(path))));
        ASSERT_TRUE(WaitFor([&] { return Loads(path) > before; })) << path;
    }
    std::size_t Loads(const std::string& path) const {
        return static_cast<std::size_t>(
            std::count(events.documents.begin(), events.documents.end(), site.Url(path)));
    }

    // A key press and its release on the view, as GTK hands them to it.
    void PressKey(guint keyval, guint state) {
        for (const GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
            GdkEvent* event = gdk_event_new(type);
            event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(View()))));
            event->key.keyval = keyval;
            event->key.state = state;
            event->key.time = GDK_CURRENT_TIME;
            GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
            gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
            gtk_widget_event(GTK_WIDGET(View()), event);
            gdk_event_free(event);
        }
    }

    // A left press and release at the point of the view.
    void Click(int x, int y) {
        for (const GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
            GdkEvent* event = gdk_event_new(type);
            event->button.window =
                GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(View()))));
            event->button.button = 1;
            event->button.x = x;
            event->button.y = y;
            event->button.time = GDK_CURRENT_TIME;
            GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
            gdk_event_set_device(event, gdk_seat_get_pointer(seat));
            gtk_widget_event(GTK_WIDGET(View()), event);
            gdk_event_free(event);
        }
    }

    std::string Evaluate(const std::string& script) { return EvaluateInPage(View(), script); }

    DevSiteProcess site{Routes()};
    TempFolder data;
    PageEvents events;
    std::unique_ptr<TestWindowHost> host;
    std::unique_ptr<gtkplatform::CWebKitBrowserFactory> factory;
    std::unique_ptr<platform::IBrowserEngine> engine;
};

TEST(WebKitReloadKeys, F5AndCtrlROnlyWithoutAltOrSuper) {
    struct Case {
        guint keyval;
        guint state;
        bool reload;
    };
    const Case cases[] = {
        {GDK_KEY_F5, 0, true},
        {GDK_KEY_F5, GDK_SHIFT_MASK, true},
        {GDK_KEY_F5, GDK_CONTROL_MASK, true},
        {GDK_KEY_r, GDK_CONTROL_MASK, true},
        {GDK_KEY_R, GDK_CONTROL_MASK | GDK_SHIFT_MASK, true},
        {GDK_KEY_F5, GDK_MOD1_MASK, false},
        {GDK_KEY_r, GDK_CONTROL_MASK | GDK_MOD1_MASK, false},
        {GDK_KEY_r, GDK_CONTROL_MASK | GDK_SUPER_MASK, false},
        {GDK_KEY_r, 0, false},
        {GDK_KEY_F4, 0, false},
        {GDK_KEY_F6, GDK_CONTROL_MASK, false},
        {GDK_KEY_Escape, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gtkplatform::IsReloadKey(c.keyval, c.state), c.reload)
            << gdk_keyval_name(c.keyval) << " state " << c.state;
    }
}

TEST_F(WebKitPageKeysTest, TheFocusedPageTypesIntoItsAutofocusField) {
    // The fixture gave the page the focus (FocusPage) before it loaded, as
    // the login window does; without it the keys reach no field.
    Load("/autofocus.html");
    // The window manager gives the window the focus in its own time; the
    // keys are typed once the page has it and its field is the active one.
    ASSERT_TRUE(WaitFor(
        [&] {
            return Evaluate(
                       "String(document.hasFocus() && "
                       "document.activeElement.id == 'name')") == "true";
        },
        10000));
    for (const guint key : {GDK_KEY_a, GDK_KEY_b, GDK_KEY_c}) {
        PressKey(key, 0);
    }
    EXPECT_TRUE(
        WaitFor([&] { return Evaluate("document.getElementById('name').value") == "abc"; }, 5000));
}

TEST_F(WebKitPageKeysTest, F5AndCtrlRReloadThePageAndOtherKeysReachIt) {
    Load("/plain.html");
    Evaluate("document.getElementById('field').focus(); window.marker = 1; 'ok'");
    PressKey(GDK_KEY_F5, 0);
    ASSERT_TRUE(WaitFor([&] { return Loads("/plain.html") == 2; }));
    EXPECT_EQ(Evaluate("String(window.marker)"), "undefined");

    PressKey(GDK_KEY_r, GDK_CONTROL_MASK);
    ASSERT_TRUE(WaitFor([&] { return Loads("/plain.html") == 3; }));

    // A plain key is the page's: typed into its field, no reload.
    Evaluate("document.getElementById('field').focus(); 'ok'");
    PressKey(GDK_KEY_r, 0);
    PressKey(GDK_KEY_F5, GDK_MOD1_MASK);
    Pump(500);
    EXPECT_EQ(Loads("/plain.html"), 3u);
}

// Watches for print dialogs while the test waits, and closes each one it
// sees (the dialog runs its own loop inside the page's request).
class PrintDialogWatch {
public:
    PrintDialogWatch() { m_timer = g_timeout_add(50, &PrintDialogWatch::Look, this); }
    ~PrintDialogWatch() { g_source_remove(m_timer); }

    int seen = 0;
    // The window each dialog was transient for.
    std::vector<GtkWindow*> parents;
    // Whether that window had a window group of its own.
    std::vector<bool> ownGroups;

private:
    static gboolean Look(gpointer data) {
        auto* self = static_cast<PrintDialogWatch*>(data);
        for (GtkWidget* dialog : PrintDialogs()) {
            ++self->seen;
            GtkWindow* parent = gtk_window_get_transient_for(GTK_WINDOW(dialog));
            self->parents.push_back(parent);
            self->ownGroups.push_back(parent != nullptr && gtk_window_has_group(parent) &&
                                      gtk_window_get_group(GTK_WINDOW(dialog)) ==
                                          gtk_window_get_group(parent));
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        }
        return G_SOURCE_CONTINUE;
    }
    guint m_timer = 0;
};

TEST_F(WebKitPageKeysTest, PrintOnlyRightAfterThePlayersPressAndModalToItsWindow) {
    PrintDialogWatch watch;
    Load("/print.html");
    // The request at load is refused: the page goes on, no dialog came.
    ASSERT_TRUE(WaitFor([&] { return events.title == "asked at load"; }));
    Pump(300);
    EXPECT_EQ(watch.seen, 0);

    // The press's own request opens the dialog over the browser's window.
    Click(50, 50);
    ASSERT_TRUE(WaitFor([&] { return watch.seen == 1; }));
    EXPECT_EQ(watch.parents[0], GTK_WINDOW(host->Window()));
    EXPECT_TRUE(watch.ownGroups[0]);
    ASSERT_TRUE(WaitFor([&] { return events.title == "asked on a press"; }));

    // The player's press does not carry over to a page loaded after it,
    // whose request at load is refused.
    const int dialogs = watch.seen;
    Click(300, 350);
    Load("/print.html");
    ASSERT_TRUE(WaitFor([&] { return events.title == "asked at load"; }));
    Pump(300);
    EXPECT_EQ(watch.seen, dialogs);

    // A script's request a while after the press is refused again.
    Pump(static_cast<guint>(gtkplatform::CWebKitPrintPolicy::kGestureMicroseconds / 1000) + 200);
    Evaluate("window.print(); document.title = 'asked later'; 'ok'");
    ASSERT_TRUE(WaitFor([&] { return events.title == "asked later"; }));
    Pump(300);
    EXPECT_EQ(watch.seen, 1);
}

// Each case on a view of its own, as in the program: the login window's view
// always refuses and the game window's always takes. (In one view, WebKit
// sometimes no longer leaves a full screen taken after one it was refused.)
TEST_F(WebKitPageKeysTest, FullScreenRequestTheHostRefusesEndsAtOnce) {
    events.takeFullScreen = false;
    Load("/full.html");
    events.fullScreen.clear();
    Evaluate("document.getElementById('video').requestFullscreen(); 'asked'");
    ASSERT_TRUE(WaitFor([&] { return !events.fullScreen.empty(); }));
    EXPECT_TRUE(events.fullScreen[0]);
    // The page is taken out of it again at once.
    EXPECT_TRUE(WaitFor([&] { return Evaluate("String(document.fullscreenElement)") == "null"; }));
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(View())));
}

TEST_F(WebKitPageKeysTest, FullScreenRequestTheHostTakesEndsWithEscape) {
    events.takeFullScreen = true;
    Load("/full.html");
    events.fullScreen.clear();
    Evaluate("document.getElementById('video').requestFullscreen(); 'asked'");
    ASSERT_TRUE(WaitFor([&] { return !events.fullScreen.empty(); }));
    EXPECT_TRUE(events.fullScreen[0]);
    ASSERT_TRUE(WaitFor([&] { return events.title == "full"; })) << events.title;
    // Escape ends it, and the host hears of it.
    PressKey(GDK_KEY_Escape, 0);
    ASSERT_TRUE(WaitFor([&] { return events.fullScreen.size() == 2; }));
    EXPECT_FALSE(events.fullScreen[1]);
    EXPECT_TRUE(WaitFor([&] { return events.title == "not full"; })) << events.title;
}

}  // namespace
