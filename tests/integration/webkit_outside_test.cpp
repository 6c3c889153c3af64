// What the WebKit views do with pages that reach outside them, against the
// devsite: new windows and mail links handed to the desktop's default
// handlers (scratch handlers that log what they get), foreign schemes that
// are no load errors, downloads that only a click starts and that never
// replace a file the player did not choose, and the page's context menu.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "integration/dev_site_process.h"
#include "integration/temp_folder.h"
#include "integration/webkit_test_support.h"
#include "platform/linux/desktop/linux_shell.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/web/webkit_browser_engine.h"
#include "platform/linux/web/webkit_browser_factory.h"
#include "platform/linux/web/webkit_context_menu.h"

namespace {

namespace fs = std::filesystem;

const WindowHandle kParent = kTestParent;

struct Events : platform::IBrowserEvents {
    void OnBeforeNavigate(platform::FrameId, const std::wstring& url, bool&) override {
        before.push_back(gtkplatform::EncodeUtf8(url));
    }
    void OnNavigateComplete(platform::FrameId, const std::wstring&) override {}
    void OnDocumentComplete(platform::FrameId, const std::wstring& url) override {
        documents.push_back(gtkplatform::EncodeUtf8(url));
    }
    void OnNavigateError(platform::FrameId, const std::wstring& url, std::int32_t status,
                         bool& cancel) override {
        if (status != platform::kNavigationAborted) {
            errors.push_back(gtkplatform::EncodeUtf8(url));
        }
        cancel = true;
    }
    void OnTitleChange(const std::wstring&) override {}
    void OnGetExternal(void**) override {}
    void OnProcessTerminated() override {}

    std::vector<std::string> before;
    std::vector<std::string> documents;
    std::vector<std::string> errors;
};

// Every answer is raw and closes its connection: the devsite answers raw
// routes only on a connection's first request, and WebKit keeps
// connections for more.
std::string Raw(const std::string& path, const std::string& type, const std::string& body,
                const std::string& headers = "", std::size_t announced = 0) {
    const std::string head =
        "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\n" + headers +
        "Content-Length: " + std::to_string(announced != 0 ? announced : body.size()) +
        "\r\nConnection: close\r\n\r\n";
    return path + " raw=" + RouteBody(head + body) + "\n";
}

std::string Page(const std::string& path, const std::string& html) {
    return Raw(path, "text/html", html);
}

// An attachment answer with the server's name for it; the announced length
// may promise more than is sent, which cuts the download short.
std::string Attachment(const std::string& path, const std::string& name, const std::string& body,
                       std::size_t announced = 0) {
    return Raw(path, "text/plain", body,
               "Content-Disposition: attachment; filename=\"" + name + "\"\r\n", announced);
}

std::string Routes() {
    return Page("/main.html",
                "<html><head><title>main</title></head><body>"
                "<a id=\"blank\" href=\"/target.html\" target=\"_blank\">blank</a>"
                "<button id=\"open\" onclick=\"window.open('/opened.html')\">open</button>"
                "<a id=\"mail\" href=\"mailto:service@example.com\">mail</a>"
                "<a id=\"foo\" href=\"foo://bar\">foo</a>"
                "<a id=\"readme\" href=\"/readme\">readme</a>"
                "<a id=\"hidden\" href=\"/hidden\">hidden</a>"
                "<a id=\"cut\" href=\"/cut\">cut</a>"
                "</body></html>") +
           Page("/popup.html",
                "<html><body><script>window.open('/popup-target.html');"
                "setTimeout(function(){window.open('/late-popup.html');}, 100);"
                "</script></body></html>") +
           Page("/auto-download.html",
                "<html><body><a id=\"a\" href=\"/attribute.bin\" download=\"x.bin\">x</a>"
                "<script>document.getElementById('a').click();"
                "setTimeout(function(){location.href='/readme';}, 100);</script>"
                "</body></html>") +
           Page("/target.html", "<html>target</html>") +
           Page("/opened.html", "<html>opened</html>") + Page("/attribute.bin", "attribute") +
           Attachment("/readme", "readme.txt", "from the server") +
           Attachment("/hidden", "../.config/autostart/.evil.desktop", "evil") +
           Attachment("/cut", "cut.bin", "only this", 100000);
}

// Scratch default handlers for http, https and mailto that append
// "browser URL" or "mail URL" to a log, set up once for the process.
const std::string& HandlerLog() {
    static const std::string log = [] {
        static TempFolder folder;
        const std::string recorder = folder.File("recorder");
        WriteBytes(recorder, "#!/bin/sh\nprintf '%s %s\\n' \"$1\" \"$2\" >> \"$0.log\"\n");
        ::chmod(recorder.c_str(), 0755);
        fs::create_directories(folder.Path() / "data/applications");
        fs::create_directories(folder.Path() / "config");
        for (const char* kind : {"browser", "mail"}) {
            const std::string types = std::string(kind) == "browser"
                                          ? "x-scheme-handler/http;x-scheme-handler/https;"
                                          : "x-scheme-handler/mailto;";
            WriteBytes(folder.File(std::string("data/applications/") + kind + ".desktop"),
                       "[Desktop Entry]\nType=Application\nName=" + std::string(kind) +
                           "\nExec=" + recorder + " " + kind + " %u\nMimeType=" + types + "\n");
        }
        WriteBytes(folder.File("config/mimeapps.list"),
                   "[Default Applications]\nx-scheme-handler/http=browser.desktop\n"
                   "x-scheme-handler/https=browser.desktop\n"
                   "x-scheme-handler/mailto=mail.desktop\n");
        ::setenv("XDG_DATA_HOME", folder.File("data").c_str(), 1);
        // WebKit's own processes read the system's settings schemas there.
        ::setenv("XDG_DATA_DIRS", (folder.File("data") + ":/usr/local/share:/usr/share").c_str(),
                 1);
        ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", folder.File("config").c_str(), 1);
        return recorder + ".log";
    }();
    return log;
}

// Before main: GIO reads the handlers once, whichever test of the program
// needs them first.
const bool kHandlersReady = !HandlerLog().empty();

bool Logged(const std::string& line) {
    const std::string text = ReadBytes(HandlerLog());
    return text.find(line + "\n") != std::string::npos;
}

// Answers the question where to save as the test says, from the main loop
// as the desktop's chooser does.
class ScriptedChooser : public gtkplatform::ISaveChooser {
public:
    struct Question {
        std::string folder;
        std::string name;
    };
    void Ask(GtkWindow*, const std::string& folder, const std::string& name,
             std::function<void(const std::string&)> done) override {
        questions.push_back({folder, name});
        pending.push_back(std::move(done));
        g_idle_add(
            [](gpointer self) {
                auto* chooser = static_cast<ScriptedChooser*>(self);
                auto reply = std::move(chooser->pending.front());
                chooser->pending.pop_front();
                const Question question = chooser->questions.back();
                const std::string path =
                    chooser->answer ? chooser->answer(question) : std::string();
                reply(path);
                if (chooser->afterAnswer) {
                    chooser->afterAnswer(path);
                }
                return G_SOURCE_REMOVE;
            },
            this);
    }
    std::vector<Question> questions;
    std::deque<std::function<void(const std::string&)>> pending;
    std::function<std::string(const Question&)> answer;
    std::function<void(const std::string&)> afterAnswer;
};

class WebKitOutsideTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kHandlersReady);
        ASSERT_TRUE(OpenTestDisplay()) << "no display";
        ASSERT_GT(site.Port(), 0);
        host = std::make_unique<TestWindowHost>();
        factory = std::make_unique<gtkplatform::CWebKitBrowserFactory>(
            *host, [this] { return gtkplatform::DecodeUtf8Lenient(data.Path().string()); }, &shell);
        factory->Session().Downloads().SetChooser(&chooser);
        factory->Session().Downloads().SetFolder(downloads.Path().string());
        engine = factory->NewEngine();
        ASSERT_NE(engine->Create(L"about:blank", WindowRect{0, 0, 700, 500}, kParent, events),
                  nullptr);
    }
    void TearDown() override {
        engine.reset();
        factory.reset();
        host.reset();
    }

    void Load(const std::string& path) {
        const std::string url = site.Url(path);
        const std::size_t start = events.documents.size();
        ASSERT_TRUE(engine->Navigate(gtkplatform::DecodeUtf8Lenient(url)));
        ASSERT_TRUE(WaitFor([&] {
            return std::find(events.documents.begin() + static_cast<long>(start),
                             events.documents.end(), url) != events.documents.end();
        })) << url;
    }

    WebKitWebView* View() {
        return static_cast<gtkplatform::CWebKitBrowserEngine&>(*engine).View();
    }

    // Runs a script as the host; WebKit counts that as the player's click.
    void Click(const std::string& id) {
        bool done = false;
        const std::string script = "document.getElementById('" + id + "').click(); 1";
        webkit_web_view_evaluate_javascript(
            View(), script.c_str(), -1, nullptr, nullptr, nullptr,
            [](GObject* view, GAsyncResult* result, gpointer flag) {
                JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view),
                                                                             result, nullptr);
                // Kept for the process: releasing the last value ends the
                // script context's virtual machine, whose teardown calls
                // standard library code of this sanitized program with
                // objects of the uninstrumented engine (a false report).
                static std::vector<JSCValue*> kept;
                kept.push_back(value);
                *static_cast<bool*>(flag) = true;
            },
            &done);
        ASSERT_TRUE(WaitFor([&] { return done; }));
    }

    // The names in the download folder, partial files included.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(downloads.Path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    gtkplatform::CWebKitDownloads& Downloads() { return factory->Session().Downloads(); }

    // Waits until no download is under way any more.
    bool DownloadsEnded() {
        return WaitFor([&] { return Downloads().Active() == 0; });
    }

    DevSiteProcess site{Routes()};
    TempFolder data;
    TempFolder downloads;
    gtkplatform::CLinuxShell shell;
    ScriptedChooser chooser;
    Events events;
    std::unique_ptr<TestWindowHost> host;
    std::unique_ptr<gtkplatform::CWebKitBrowserFactory> factory;
    std::unique_ptr<platform::IBrowserEngine> engine;
};

TEST_F(WebKitOutsideTest, ClickedNewWindowsReachTheDefaultBrowserAndTheViewStays) {
    Load("/main.html");
    Click("blank");
    Click("open");
    EXPECT_TRUE(WaitFor([&] { return Logged("browser " + site.Url("/target.html")); }));
    EXPECT_TRUE(WaitFor([&] { return Logged("browser " + site.Url("/opened.html")); }));
    // Neither was loaded by the launcher, in this view or another.
    EXPECT_EQ(std::count(events.before.begin(), events.before.end(), site.Url("/target.html")), 0);
    EXPECT_EQ(webkit_web_view_get_uri(View()), site.Url("/main.html"));
    EXPECT_TRUE(events.errors.empty());
}

TEST_F(WebKitOutsideTest, WindowOpenWithoutAClickOpensNothing) {
    Load("/popup.html");
    Pump(500);
    // A clicked one afterwards shows that the handlers were reachable.
    Load("/main.html");
    Click("open");
    ASSERT_TRUE(WaitFor([&] { return Logged("browser " + site.Url("/opened.html")); }));
    EXPECT_FALSE(Logged("browser " + site.Url("/popup-target.html")));
    EXPECT_FALSE(Logged("browser " + site.Url("/late-popup.html")));
}

TEST_F(WebKitOutsideTest, MailAndForeignSchemeLinksAreHandedOnOrDroppedButNeverErrors) {
    Load("/main.html");
    Click("mail");
    Click("foo");
    ASSERT_TRUE(WaitFor([&] { return Logged("mail mailto:service@example.com"); }));
    Pump(300);
    EXPECT_FALSE(Logged("browser foo://bar"));
    EXPECT_FALSE(Logged("mail foo://bar"));
    // The subscribers saw them before they were handed on, as any link.
    EXPECT_NE(std::find(events.before.begin(), events.before.end(), "foo://bar"),
              events.before.end());
    EXPECT_TRUE(events.errors.empty());
    EXPECT_EQ(webkit_web_view_get_uri(View()), site.Url("/main.html"));
}

TEST_F(WebKitOutsideTest, ClickedDownloadAsksWithTheSafeNameAndSavesOnlyTheChosenFile) {
    WriteBytes((downloads.Path() / "readme.txt").string(), "the player's own");
    chooser.answer = [&](const ScriptedChooser::Question& question) {
        return question.folder + "/readme (copy).txt";
    };
    Load("/main.html");
    Click("readme");
    ASSERT_TRUE(WaitFor([&] { return chooser.questions.size() == 1; }));
    EXPECT_EQ(chooser.questions[0].folder, downloads.Path().string());
    EXPECT_EQ(chooser.questions[0].name, "readme.txt");
    ASSERT_TRUE(DownloadsEnded());
    EXPECT_EQ(ReadBytes((downloads.Path() / "readme (copy).txt").string()), "from the server");
    EXPECT_EQ(ReadBytes((downloads.Path() / "readme.txt").string()), "the player's own");
    EXPECT_EQ(Files(), (std::vector<std::string>{"readme (copy).txt", "readme.txt"}));
    // A download ends the page's load without an error.
    EXPECT_TRUE(events.errors.empty());

    // The server's hidden name with folders is offered as a plain name.
    chooser.answer = [](const ScriptedChooser::Question&) { return std::string(); };
    Click("hidden");
    ASSERT_TRUE(WaitFor([&] { return chooser.questions.size() == 2; }));
    EXPECT_EQ(chooser.questions[1].name.find('/'), std::string::npos);
    EXPECT_NE(chooser.questions[1].name.front(), '.');
    EXPECT_NE(chooser.questions[1].name.find("evil.desktop"), std::string::npos);
    ASSERT_TRUE(DownloadsEnded());
    EXPECT_EQ(Files(), (std::vector<std::string>{"readme (copy).txt", "readme.txt"}));
}

TEST_F(WebKitOutsideTest, AnExistingFileIsReplacedOnlyWhenThePlayerChoseIt) {
    const std::string own = (downloads.Path() / "readme.txt").string();
    Load("/main.html");

    // Chosen in the chooser, which asked before it gave an existing file.
    WriteBytes(own, "the player's own");
    chooser.answer = [&](const ScriptedChooser::Question&) { return own; };
    Click("readme");
    ASSERT_TRUE(WaitFor([&] { return chooser.questions.size() == 1; }));
    ASSERT_TRUE(DownloadsEnded());
    EXPECT_EQ(ReadBytes(own), "from the server");

    // A file that appears at the chosen name while the download runs stays.
    const std::string chosen = (downloads.Path() / "new.txt").string();
    chooser.answer = [&](const ScriptedChooser::Question&) { return chosen; };
    chooser.afterAnswer = [&](const std::string&) { WriteBytes(chosen, "appeared meanwhile"); };
    Click("readme");
    ASSERT_TRUE(WaitFor([&] { return chooser.questions.size() == 2; }));
    ASSERT_TRUE(DownloadsEnded());
    EXPECT_EQ(ReadBytes(chosen), "appeared meanwhile");
    EXPECT_EQ(Files(), (std::vector<std::string>{"new.txt", "readme.txt"}));
}

TEST_F(WebKitOutsideTest, CancelledAndFailedDownloadsLeaveNoFileBehind) {
    Load("/main.html");
    chooser.answer = [](const ScriptedChooser::Question&) { return std::string(); };
    Click("readme");
    ASSERT_TRUE(WaitFor([&] { return chooser.questions.size() == 1; }));
    ASSERT_TRUE(DownloadsEnded());
    EXPECT_TRUE(Files().empty());

    // The server ends the body long before its announced length.
    chooser.answer = [&](const ScriptedChooser::Question& question) {
        return question.folder + "/cut.bin";
    };
    Click("cut");
    ASSERT_TRUE(WaitFor([&] { return chooser.questions.size() == 2; }));
    ASSERT_TRUE(DownloadsEnded());
    EXPECT_TRUE(Files().empty());
}

TEST_F(WebKitOutsideTest, DownloadsThePageStartsWithoutAClickAreRefused) {
    chooser.answer = [&](const ScriptedChooser::Question& question) {
        return question.folder + "/" + question.name;
    };
    Load("/auto-download.html");
    // The page's script has both tried by the time the second attempt's
    // server answer is in.
    ASSERT_TRUE(WaitFor([&] {
        return std::find(events.before.begin(), events.before.end(), site.Url("/readme")) !=
               events.before.end();
    }));
    Pump(1000);
    ASSERT_TRUE(DownloadsEnded());
    EXPECT_TRUE(chooser.questions.empty());
    EXPECT_TRUE(Files().empty());
}

// A proposed menu of stock entries over a link, as WebKit makes it.
WebKitContextMenu* ProposedMenu(std::initializer_list<WebKitContextMenuAction> actions) {
    WebKitContextMenu* menu = webkit_context_menu_new();
    for (WebKitContextMenuAction action : actions) {
        webkit_context_menu_append(menu,
                                   action == WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION
                                       ? webkit_context_menu_item_new_separator()
                                       : webkit_context_menu_item_new_from_stock_action(action));
    }
    return menu;
}

std::vector<WebKitContextMenuAction> Actions(WebKitContextMenu* menu) {
    std::vector<WebKitContextMenuAction> actions;
    for (GList* item = webkit_context_menu_get_items(menu); item != nullptr; item = item->next) {
        actions.push_back(
            webkit_context_menu_item_get_stock_action(WEBKIT_CONTEXT_MENU_ITEM(item->data)));
    }
    return actions;
}

TEST_F(WebKitOutsideTest, PageMenuLosesNavigationAndRoutesNewWindowAndDownloadEntries) {
    Load("/main.html");
    const std::string link = site.Url("/readme");
    WebKitHitTestResult* hit = WEBKIT_HIT_TEST_RESULT(
        g_object_new(WEBKIT_TYPE_HIT_TEST_RESULT, "context",
                     WEBKIT_HIT_TEST_RESULT_CONTEXT_LINK | WEBKIT_HIT_TEST_RESULT_CONTEXT_DOCUMENT,
                     "link-uri", link.c_str(), nullptr));

    // A page's menu without a link: navigation entries only.
    WebKitContextMenu* page =
        ProposedMenu({WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
                      WEBKIT_CONTEXT_MENU_ACTION_STOP, WEBKIT_CONTEXT_MENU_ACTION_RELOAD});
    EXPECT_FALSE(gtkplatform::TrimPageMenu(View(), page, hit, &shell, Downloads()));
    EXPECT_TRUE(Actions(page).empty());
    g_object_unref(page);

    WebKitContextMenu* menu = ProposedMenu(
        {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
         WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
         WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION,
         WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_RELOAD});
    EXPECT_TRUE(gtkplatform::TrimPageMenu(View(), menu, hit, &shell, Downloads()));
    EXPECT_EQ(
        Actions(menu),
        (std::vector<WebKitContextMenuAction>{
            WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_CUSTOM,
            WEBKIT_CONTEXT_MENU_ACTION_CUSTOM, WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD}));

    // Picking the new-window entry opens the link in the player's browser;
    // the download entry asks where to save it.
    chooser.answer = [&](const ScriptedChooser::Question& question) {
        return question.folder + "/" + question.name;
    };
    GList* items = webkit_context_menu_get_items(menu);
    g_action_activate(
        webkit_context_menu_item_get_gaction(WEBKIT_CONTEXT_MENU_ITEM(g_list_nth_data(items, 1))),
        nullptr);
    g_action_activate(
        webkit_context_menu_item_get_gaction(WEBKIT_CONTEXT_MENU_ITEM(g_list_nth_data(items, 2))),
        nullptr);
    EXPECT_TRUE(WaitFor([&] { return Logged("browser " + link); }));
    ASSERT_TRUE(WaitFor([&] { return chooser.questions.size() == 1; }));
    ASSERT_TRUE(DownloadsEnded());
    EXPECT_EQ(ReadBytes((downloads.Path() / "readme.txt").string()), "from the server");
    g_object_unref(menu);
    g_object_unref(hit);
}

}  // namespace
