// The WebKitGTK browser engine against the devsite: the raw events of page
// loads (order, frames, errors, titles), cancelling, silent pages, hidden
// scroll bars and the child window it makes in a plain GTK window.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "integration/dev_site_process.h"
#include "integration/temp_folder.h"
#include "integration/webkit_test_support.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/web/webkit_browser_engine.h"
#include "platform/linux/web/webkit_browser_factory.h"
#include "platform/linux/web/webkit_cookie_storage.h"
#include "platform/linux/web/webkit_url_cache.h"

namespace {

using gtkplatform::CWebKitBrowserEngine;
using gtkplatform::CWebKitFrameTracker;
using platform::FrameId;

const WindowHandle kParent = kTestParent;
const WindowHandle kChild = kTestChild;

// One callback of the engine. The status is filled in for "error" only and stays 0 for the other
// kinds.
struct Event {
    std::string kind;  // before, complete, document, error
    FrameId frame = 0;
    std::string url;
    std::int32_t status = 0;
};

// Keeps the navigation callbacks in one list in the order they arrive, so a test compares indexes
// to compare times. Titles go to a list of their own and have no place in that order. The engine
// reports to this object until it is destroyed, so the recorder has to outlive it.
class RecordingEvents : public platform::IBrowserEvents {
public:
    void OnBeforeNavigate(FrameId frame, const std::wstring& url, bool& cancel) override {
        events.push_back({"before", frame, gtkplatform::EncodeUtf8(url)});
        // The event is stored before the decision, so a cancelled navigation is still on record.
        // The empty marker is tested first because an empty text is found in every address and
        // would cancel them all.
        cancel = !cancelMarker.empty() && events.back().url.find(cancelMarker) != std::string::npos;
    }
    void OnNavigateComplete(FrameId frame, const std::wstring& url) override {
        events.push_back({"complete", frame, gtkplatform::EncodeUtf8(url)});
    }
    void OnDocumentComplete(FrameId frame, const std::wstring& url) override {
        events.push_back({"document", frame, gtkplatform::EncodeUtf8(url)});
    }
    void OnNavigateError(FrameId frame, const std::wstring& url, std::int32_t status,
                         bool& cancel) override {
        events.push_back({"error", frame, gtkplatform::EncodeUtf8(url), status});
        cancel = cancelErrors;
    }
    void OnTitleChange(const std::wstring& title) override {
        titles.push_back(gtkplatform::EncodeUtf8(title));
    }
    // The pointer is left as it came; only the request is counted.
    void OnGetExternal(void**) override { ++externalRequests; }
    void OnProcessTerminated() override { ++processEnds; }

    // The index of the first event of the kind for the address, from start
    // on; -1 when none.
    int Find(const std::string& kind, const std::string& url, int start = 0) const {
        // A start taken from events.size() before a load skips what earlier loads of the same
        // address left in the list.
        for (int i = start; i < static_cast<int>(events.size()); ++i) {
            if (events[i].kind == kind && events[i].url == url) {
                return i;
            }
        }
        return -1;
    }
    // Searches the whole history, so it cannot tell a second load of an address from the first.
    bool Has(const std::string& kind, const std::string& url) const { return Find(kind, url) >= 0; }
    bool HasTitle(const std::string& title) const {
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }

    std::vector<Event> events;
    std::vector<std::string> titles;
    // Part of an address; navigations that contain it are cancelled, and the empty text cancels
    // none.
    std::string cancelMarker;
    bool cancelErrors = true;
    int externalRequests = 0;
    int processEnds = 0;
};

std::string Page(const std::string& path, const std::string& html) {
    // The newline ends the route, which lets the routes be joined with a plain +.
    return path + " type=text/html body=" + RouteBody(html) + "\n";
}

// A login answer that sets a remembered cookie (with an expiry) and a
// session cookie, as a raw answer with its own head.
std::string CookiePage() {
    const std::string body = "<html><head><title>logged in</title></head></html>";
    // Since the head is written by hand, the length must be counted from the body. Only the first
    // cookie has a lifetime, so it alone should still be there in a later session.
    return "HTTP/1.1 200 OK\r\n"
           "Set-Cookie: remember=yes; Max-Age=86400; Path=/\r\n"
           "Set-Cookie: visit=1; Path=/\r\n"
           "Content-Type: text/html\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// A page that plays a short tone at load, without a click; its title
// becomes "played" or the name of the refusal.
std::string SoundPage() {
    // 0.1 s of 8-bit mono sound at 8000 Hz.
    const int samples = 800;
    std::string wave = "RIFF";
    // WAV numbers are stored low byte first. Shifting gives that order on any machine: 8000 is
    // 0x1F40 and becomes 40 1F 00 00.
    auto put32 = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            wave.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    auto put16 = [&](std::uint16_t value) {
        wave.push_back(static_cast<char>(value & 0xFF));
        wave.push_back(static_cast<char>(value >> 8));
    };
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 800
    // samples make 836, in a file of 844 bytes.
    put32(36 + samples);
    wave += "WAVEfmt ";
    // A format block of 16 bytes: PCM, one channel, 8000 samples a second, 8000 bytes a second, 1
    // byte for each sample and 8 bits in it. A change of rate or sample size has to be carried
    // through the byte rate and the block size too.
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(8000);
    put16(1);
    put16(8);
    wave += "data";
    put32(samples);
    for (int i = 0; i < samples; ++i) {
        // Eight-bit samples are unsigned around 0x80, so these two values swing 32 to either side.
        // Ten low and ten high make a period of 20 samples, a tone of 400 Hz.
        wave.push_back(static_cast<char>(i % 20 < 10 ? 0x60 : 0xA0));
    }
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(wave.data()), wave.size());
    // Both outcomes of play() change the title, so a test that waits for it to leave "waiting"
    // ends on a refusal as well.
    const std::string page =
        std::string("<html><head><title>waiting</title></head><body><script>") +
        "new Audio('data:audio/wav;base64," + encoded +
        "').play().then(() => { document.title = 'played'; },"
        " (e) => { document.title = e.name; });</script></body></html>";
    // GLib allocated the encoded text; the page already holds a copy of it.
    g_free(encoded);
    return page;
}

std::string Routes() {
    // The 5000-pixel blocks give the scroll bar tests something to scroll. The slow page leaves
    // time to replace a load that has not finished, and the busy page has a title so that a test
    // can see whether it was shown.
    return Page("/main.html",
                "<html><head><title>Main page</title></head><body>"
                "<iframe src=\"/frame.html\"></iframe>"
                "<a id=\"next\" href=\"/second.html\">next</a></body></html>") +
           Page("/frame.html", "<html><body>in the frame</body></html>") +
           Page("/second.html",
                "<html><head><title>Second page</title></head><body>"
                "<div style=\"height:5000px\">tall</div></body></html>") +
           Page("/refused.html", "<html><body>never asked for</body></html>") +
           "/slow.html type=text/html slow=5000 body=" + RouteBody("<html>slow</html>") + "\n" +
           "/busy.html status=503 type=text/html body=" +
           RouteBody("<html><head><title>busy</title></head><body>busy</body></html>") + "\n" +
           Page("/missing-image.html", "<html><body><img src=\"/nothing.png\"></body></html>") +
           "/login.html raw=" + RouteBody(CookiePage()) + "\n" +
           Page("/inner.html",
                "<html><head><style>#list { width: 200px; height: 100px; overflow: scroll; }"
                " #list::-webkit-scrollbar { width: 12px; }</style></head><body>"
                "<div id=\"list\"><div style=\"height:1000px\">servers</div></div>"
                "<div style=\"height:5000px\">tall</div></body></html>") +
           Page("/sound.html", SoundPage()) +
           Page("/dialogs.html",
                "<html><head><title>before</title></head><body><script>"
                "alert('a'); confirm('c'); prompt('p');"
                "document.title = 'after the dialogs';</script></body></html>");
}

// A loopback port with nothing listening on it.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 in the zeroed address lets the kernel pick a free port, which getsockname then reads
    // back. The socket never listens and is closed, so a connection to the port is refused as long
    // as no other program takes it.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool Requested(const DevSiteProcess& site, const std::string& path) {
    const std::vector<std::string> lines = site.Requests();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        // The character after the path must be the closing quote or the start of a query. A
        // request for a longer path that merely begins the same way does not count.
        return line.find("\"" + path + "\"") != std::string::npos ||
               line.find("\"" + path + "?") != std::string::npos;
    });
}

std::wstring Wide(const std::string& text) {
    return gtkplatform::DecodeUtf8Lenient(text);
}

// Runs one engine against a development site of its own, with a fresh data folder for each test.
// Tests usually call CreateOnBlank first and then Load or Navigate, and read the outcome from the
// recorded events.
class WebKitBrowserEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The display comes first because the host needs GTK. The host, the factory and the engine
        // then follow in the order in which each uses the one before.
        ASSERT_TRUE(OpenTestDisplay()) << "no display";
        ASSERT_GT(site.Port(), 0);
        host = std::make_unique<TestWindowHost>();
        factory = std::make_unique<gtkplatform::CWebKitBrowserFactory>(
            *host, [this] { return Wide(data.Path().string()); });
        engine = factory->NewEngine();
    }

    void TearDown() override {
        // The reverse of the set-up: the engine goes while its factory and the host's container
        // still exist.
        engine.reset();
        factory.reset();
        host.reset();
    }

    // Creates the browser on the blank page, as the windows do, and waits
    // until the blank page is there.
    void CreateOnBlank() {
        ASSERT_EQ(engine->Create(L"about:blank", WindowRect{10, 20, 610, 420}, kParent, events),
                  kChild);
        // Waiting here keeps the events of the blank page from mixing with those of the first real
        // load.
        ASSERT_TRUE(WaitFor([&] { return events.Has("document", "about:blank"); }));
    }

    void Load(const std::string& url) {
        // Taken before the navigation, so a document event from an earlier load of this address
        // cannot end the wait.
        const int start = static_cast<int>(events.events.size());
        ASSERT_TRUE(engine->Navigate(Wide(url)));
        ASSERT_TRUE(WaitFor([&] { return events.Find("document", url, start) >= 0; })) << url;
    }

    // The cast holds because the factory of this fixture makes WebKit engines.
    WebKitWebView* View() { return static_cast<CWebKitBrowserEngine&>(*engine).View(); }

    std::string Evaluate(const std::string& script) { return EvaluateInPage(View(), script); }

    DevSiteProcess site{Routes()};
    TempFolder data;
    // Declared before the engine, so it is still there when the engine is destroyed, even if
    // TearDown did not get that far.
    RecordingEvents events;
    std::unique_ptr<TestWindowHost> host;
    std::unique_ptr<gtkplatform::CWebKitBrowserFactory> factory;
    std::unique_ptr<platform::IBrowserEngine> engine;
};

TEST_F(WebKitBrowserEngineTest, PageLoadReportsBeforeCommitAndFinishWithTheFrameOnItsOwnId) {
    CreateOnBlank();
    const std::string main = site.Url("/main.html");
    const std::string frame = site.Url("/frame.html");
    Load(main);
    ASSERT_TRUE(WaitFor([&] { return events.Has("before", frame); }));

    const int before = events.Find("before", main);
    const int complete = events.Find("complete", main);
    const int document = events.Find("document", main);
    const int frameBefore = events.Find("before", frame);
    // One check is enough for the chain below. A missing event has index -1, and nothing that
    // follows an index of 0 or more in a rising chain can be -1.
    ASSERT_GE(before, 0);
    EXPECT_LT(before, complete);
    EXPECT_LT(complete, frameBefore);
    EXPECT_LT(frameBefore, document);
    EXPECT_EQ(events.events[before].frame, CWebKitFrameTracker::kMainFrame);
    EXPECT_EQ(events.events[complete].frame, CWebKitFrameTracker::kMainFrame);
    EXPECT_EQ(events.events[document].frame, CWebKitFrameTracker::kMainFrame);
    // Frames inside the page have an id that is neither the main frame's nor 0.
    EXPECT_NE(events.events[frameBefore].frame, CWebKitFrameTracker::kMainFrame);
    EXPECT_NE(events.events[frameBefore].frame, 0u);
    // The frame's document is no document of the page.
    EXPECT_FALSE(events.Has("complete", frame));
    EXPECT_FALSE(events.Has("document", frame));
    EXPECT_TRUE(WaitFor([&] { return events.HasTitle("Main page"); }));
    EXPECT_EQ(events.externalRequests, 0);
}

TEST_F(WebKitBrowserEngineTest, LinkAndSecondNavigateAreMainFrameLoads) {
    CreateOnBlank();
    Load(site.Url("/main.html"));
    const std::string second = site.Url("/second.html");
    // Remembered before the click, so the search below sees only what the link caused.
    const std::size_t mark = events.events.size();
    Evaluate("document.getElementById('next').click(); 'clicked'");
    ASSERT_TRUE(WaitFor([&] { return events.Has("document", second); }));
    const int linkBefore = events.Find("before", second, static_cast<int>(mark));
    ASSERT_GE(linkBefore, 0);
    EXPECT_EQ(events.events[linkBefore].frame, CWebKitFrameTracker::kMainFrame);
    // The title may follow the finish.
    EXPECT_TRUE(WaitFor([&] { return events.HasTitle("Second page"); }));

    const std::string main = site.Url("/main.html");
    const int again = static_cast<int>(events.events.size());
    Load(main);
    const int before = events.Find("before", main, again);
    ASSERT_GE(before, 0);
    EXPECT_EQ(events.events[before].frame, CWebKitFrameTracker::kMainFrame);
    EXPECT_LT(before, events.Find("complete", main, again));
}

TEST_F(WebKitBrowserEngineTest, CancelInBeforeNavigateKeepsTheRequestFromTheServer) {
    CreateOnBlank();
    Load(site.Url("/main.html"));
    // Set after the first page has loaded, so that page is not affected.
    events.cancelMarker = "refused.html";
    const std::string refused = site.Url("/refused.html");
    // Once from the page itself, once from the host.
    Evaluate("location.href = '/refused.html'; 'sent'");
    ASSERT_TRUE(WaitFor([&] { return events.Has("before", refused); }));
    // The call still succeeds: the cancellation happens in the event, not in the return value.
    ASSERT_TRUE(engine->Navigate(Wide(refused)));
    // The next load shows that the cancelled ones are over.
    Load(site.Url("/second.html"));

    // The server's own list is the proof, as the recorded events alone could not show that nothing
    // was sent.
    EXPECT_FALSE(Requested(site, "/refused.html"));
    EXPECT_FALSE(events.Has("complete", refused));
    EXPECT_FALSE(events.Has("document", refused));
    // A cancelled navigation need not report an error, but if it does, the status must say aborted
    // and not look like a failed connection.
    for (const Event& event : events.events) {
        if (event.kind == "error") {
            EXPECT_EQ(event.status, platform::kNavigationAborted) << event.url;
        }
    }
}

TEST_F(WebKitBrowserEngineTest, RefusedConnectionIsAnErrorWhoseErrorPageCancelSuppresses) {
    CreateOnBlank();
    // Runs the same failure with both answers of the error callback, on one browser.
    for (const bool cancelErrors : {true, false}) {
        SCOPED_TRACE(cancelErrors ? "error page cancelled" : "error page allowed");
        events.cancelErrors = cancelErrors;
        const std::string failing =
            "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/login.html";
        const int start = static_cast<int>(events.events.size());
        ASSERT_TRUE(engine->Navigate(Wide(failing)));
        ASSERT_TRUE(WaitFor([&] { return events.Find("error", failing, start) >= 0; }));
        // A copy, because the loads below add events and may move the list's storage.
        const Event error = events.events[events.Find("error", failing, start)];
        EXPECT_EQ(error.frame, CWebKitFrameTracker::kMainFrame);
        EXPECT_NE(error.status, platform::kNavigationAborted);
        // A failed connection has a negative status of its own, unlike an HTTP error, which
        // reports the server's positive number.
        EXPECT_LT(error.status, 0);
        if (cancelErrors) {
            // A later load shows that nothing more came of the failed one:
            // no page was committed or finished in between.
            const std::string next = site.Url("/second.html");
            Load(next);
            const int nextBefore = events.Find("before", next, start);
            // Looks only at the events from the error up to the start of the next load; the next
            // page's own commit and finish come later and are allowed.
            for (int i = events.Find("error", failing, start); i < nextBefore; ++i) {
                EXPECT_NE(events.events[i].kind, "complete") << events.events[i].url;
                EXPECT_NE(events.events[i].kind, "document") << events.events[i].url;
            }
        } else {
            // WebKit's own error page, under the failing address.
            EXPECT_TRUE(WaitFor([&] { return events.Find("document", failing, start) >= 0; }));
            // The commit comes before the finish, so once the document is there no further wait is
            // needed.
            EXPECT_GE(events.Find("complete", failing, start), 0);
        }
    }
}

TEST_F(WebKitBrowserEngineTest, LoadReplacedByAnotherIsAbortedWithoutDocument) {
    CreateOnBlank();
    const std::string slow = site.Url("/slow.html");
    ASSERT_TRUE(engine->Navigate(Wide(slow)));
    // Waits until the request has reached the server, so that a load really under way is replaced
    // and not one that had yet to start.
    ASSERT_TRUE(WaitFor([&] { return Requested(site, "/slow.html"); }));
    Load(site.Url("/second.html"));
    const int error = events.Find("error", slow);
    ASSERT_GE(error, 0);
    // Being replaced gives the same status as being cancelled, so a host can tell both from a page
    // that could not be reached.
    EXPECT_EQ(events.events[error].status, platform::kNavigationAborted);
    EXPECT_FALSE(events.Has("document", slow));
}

TEST_F(WebKitBrowserEngineTest, SilentPagesShowNoDialogs) {
    CreateOnBlank();
    // Has to come before the load, since the page opens its dialogs while it is being read.
    engine->SetSilent();
    const std::string dialogs = site.Url("/dialogs.html");
    ASSERT_TRUE(engine->Navigate(Wide(dialogs)));
    // The script goes on past its alert, confirmation and prompt only when
    // nobody waits for an answer.
    EXPECT_TRUE(WaitFor([&] { return events.HasTitle("after the dialogs"); }));
}

TEST_F(WebKitBrowserEngineTest, HiddenScrollBarsLeaveTheDocumentUnscrollableByHand) {
    CreateOnBlank();
    Load(site.Url("/second.html"));
    // The starting value, which shows that the change below comes from the call.
    EXPECT_EQ(Evaluate("getComputedStyle(document.documentElement).overflow"), "visible");
    // Works on the page already shown, without a reload.
    engine->HideScrollBars(CWebKitFrameTracker::kMainFrame);
    EXPECT_EQ(Evaluate("getComputedStyle(document.documentElement).overflow"), "hidden");
    EXPECT_EQ(Evaluate("getComputedStyle(document.body).overflow"), "hidden");
    // Scripts can still scroll it.
    EXPECT_EQ(Evaluate("window.scrollTo(0, 100); String(window.scrollY)"), "100");
}

TEST_F(WebKitBrowserEngineTest, ChildWindowInTheHostsContainer) {
    // Nothing of WebKit exists before the first browser is created.
    EXPECT_TRUE(factory->Session().DataFolder().empty());
    // Until Create has succeeded the engine has no window and refuses to navigate.
    EXPECT_FALSE(engine->IsReachable());
    EXPECT_EQ(engine->GetWindow(), nullptr);
    EXPECT_FALSE(engine->Navigate(L"about:blank"));

    // The host does not know this parent, so no window is made. The same engine can still be
    // created properly afterwards.
    EXPECT_EQ(engine->Create(L"", WindowRect{}, reinterpret_cast<WindowHandle>(0x999), events),
              nullptr);
    // The rectangle holds edges, not sizes: from -100 to -50 is a width and height of 50. It also
    // starts outside the visible area, and the negative position must be kept.
    ASSERT_EQ(engine->Create(L"", WindowRect{-100, -100, -50, -50}, kParent, events), kChild);
    EXPECT_EQ(factory->Session().DataFolder(), data.Path().string() + "/webkit-data");
    EXPECT_EQ(factory->Session().CacheFolder(), data.Path().string() + "/webkit-cache");
    // Exactly one, so the failed attempt above registered nothing.
    ASSERT_EQ(host->registered.size(), 1u);
    GtkWidget* widget = host->registered[0];
    EXPECT_EQ(widget, GTK_WIDGET(View()));
    EXPECT_EQ(gtk_widget_get_parent(widget), GTK_WIDGET(host->Fixed()));
    EXPECT_TRUE(engine->IsReachable());
    EXPECT_EQ(engine->GetWindow(), kChild);
    EXPECT_TRUE(engine->OwnsWindow(kChild));
    EXPECT_FALSE(engine->OwnsWindow(kParent));
    EXPECT_FALSE(engine->OwnsWindow(nullptr));
    // No drop target.
    EXPECT_EQ(gtk_drag_dest_get_target_list(widget), nullptr);
    EXPECT_FALSE(engine->ForwardMessage(WindowMessage{kChild, WM_KEYDOWN, 0x0D, 0}));

    int x = 0, y = 0, width = 0, height = 0;
    gtk_container_child_get(GTK_CONTAINER(host->Fixed()), widget, "x", &x, "y", &y, nullptr);
    gtk_widget_get_size_request(widget, &width, &height);
    EXPECT_EQ((std::vector<int>{x, y, width, height}), (std::vector<int>{-100, -100, 50, 50}));
    // Unlike the rectangle given to Create, these are position and size, so 707 and 279 must come
    // back unchanged.
    engine->Move(166, 319, 707, 279, false);
    gtk_container_child_get(GTK_CONTAINER(host->Fixed()), widget, "x", &x, "y", &y, nullptr);
    gtk_widget_get_size_request(widget, &width, &height);
    EXPECT_EQ((std::vector<int>{x, y, width, height}), (std::vector<int>{166, 319, 707, 279}));

    // An empty address and a text that is no address are refused at once, in the return value,
    // without waiting for an error event.
    EXPECT_FALSE(engine->Navigate(L""));
    EXPECT_FALSE(engine->Navigate(L"no address"));

    engine.reset();
    // GTK returns null for an empty list: the widget leaves the container together with its
    // engine.
    EXPECT_EQ(gtk_container_get_children(GTK_CONTAINER(host->Fixed())), nullptr);
}

}  // namespace

// The web processes that this test process started.
std::vector<pid_t> WebProcessIds() {
    // Goes through /proc and reads the stat file of each process, keeping those with the web
    // process name whose parent is this test. Other tests running at the same time have browsers
    // of their own, and the parent check leaves those out.
    std::vector<pid_t> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Process folders have names made of digits only; entries such as "self" are passed over.
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The name stands in parentheses and may itself contain spaces or a closing one, so the
        // fields are counted from the last. A process that ended before its file was read gives an
        // empty text and is skipped here too.
        const std::size_t close = text.rfind(')');
        // The kernel keeps 15 characters of a process name, so the last letter of WebKitWebProcess
        // is missing.
        if (close == std::string::npos || text.find("(WebKitWebProces") == std::string::npos) {
            continue;
        }
        // Skips the parenthesis and the space after it. From "812 (WebKitWebProces) S 77 ..." this
        // leaves "S 77 ...", which gives the state S and the parent 77.
        std::istringstream rest(text.substr(close + 2));
        std::string state;
        long parent = 0;
        rest >> state >> parent;
        if (parent == static_cast<long>(getpid())) {
            ids.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return ids;
}

int WebProcessesOfThisProcess() {
    return static_cast<int>(WebProcessIds().size());
}

TEST_F(WebKitBrowserEngineTest, TwoBrowsersOfOneSessionShareOneWebProcess) {
    CreateOnBlank();
    Load(site.Url("/main.html"));
    // A recorder of its own keeps the second browser's events apart from the first one's. It is
    // declared before that engine and so outlives it.
    RecordingEvents secondEvents;
    auto second = factory->NewEngine();
    ASSERT_EQ(second->Create(Wide(site.Url("/second.html")), WindowRect{0, 0, 300, 200}, kParent,
                             secondEvents),
              kChild);
    ASSERT_TRUE(
        WaitFor([&] { return secondEvents.Find("document", site.Url("/second.html"), 0) >= 0; }));
    // Counted while both browsers have a page loaded, so neither can be missing its process.
    EXPECT_EQ(WebProcessesOfThisProcess(), 1);
    second.reset();
    // The first browser still works once the second is gone.
    Load(site.Url("/second.html"));
}

TEST_F(WebKitBrowserEngineTest, AnHttpErrorOfTheTopDocumentIsANavigationErrorWithItsStatus) {
    CreateOnBlank();
    const std::string busy = site.Url("/busy.html");
    ASSERT_TRUE(engine->Navigate(Wide(busy)));
    ASSERT_TRUE(WaitFor([&] { return events.Has("error", busy); }));
    // A reference into the list, good only until another event is added; both checks are made
    // before the next load.
    const Event& error = events.events[static_cast<std::size_t>(events.Find("error", busy))];
    // The HTTP status is passed on as it is, not turned into one of the negative codes.
    EXPECT_EQ(error.status, 503);
    EXPECT_EQ(error.frame, CWebKitFrameTracker::kMainFrame);
    // Cancelled: the server's page is not shown and no document follows.
    Load(site.Url("/main.html"));
    EXPECT_FALSE(events.Has("document", busy));
    EXPECT_FALSE(events.Has("complete", busy));
    EXPECT_FALSE(events.HasTitle("busy"));

    // Not cancelled: the server's page is shown, still as no document.
    events.cancelErrors = false;
    ASSERT_TRUE(engine->Navigate(Wide(busy)));
    // The title is the sign that the page is shown, since no document event is expected to wait
    // for.
    ASSERT_TRUE(WaitFor([&] { return events.HasTitle("busy"); }));
    EXPECT_FALSE(events.Has("document", busy));

    // A missing image of a good page is no error of the page.
    const std::string page = site.Url("/missing-image.html");
    Load(page);
    EXPECT_FALSE(events.Has("error", page));
    EXPECT_FALSE(events.Has("error", site.Url("/nothing.png")));
}

TEST_F(WebKitBrowserEngineTest, RememberedCookiesOutliveTheSessionAndSessionCookiesDoNot) {
    CreateOnBlank();
    Load(site.Url("/login.html"));
    ASSERT_EQ(Evaluate("document.cookie"), "remember=yes; visit=1");
    // Clearing the cache keeps the cookies and the page's storage.
    EXPECT_EQ(Evaluate("localStorage.setItem('k', 'v'); localStorage.getItem('k')"), "v");
    gtkplatform::CWebKitUrlCache cache(factory->Session());
    EXPECT_TRUE(cache.ClearAll());
    // A new load after the clearing, so the values are read from a fresh document and not from the
    // old page.
    Load(site.Url("/second.html"));
    EXPECT_EQ(Evaluate("document.cookie"), "remember=yes; visit=1");
    EXPECT_EQ(Evaluate("localStorage.getItem('k')"), "v");
    EXPECT_TRUE(
        std::filesystem::exists(gtkplatform::CookieFileIn(data.Path().string() + "/webkit-data")));

    // The next run: a new session on the same data folder.
    engine.reset();
    // The session belongs to the factory, so a new factory on the same folder stands for a
    // restart. The old engine has to go first, because it uses the old session.
    factory = std::make_unique<gtkplatform::CWebKitBrowserFactory>(
        *host, [this] { return Wide(data.Path().string()); });
    engine = factory->NewEngine();
    // Empties the record. Otherwise the first run's blank page would satisfy the wait in
    // CreateOnBlank before the new one has loaded.
    events = RecordingEvents();
    CreateOnBlank();
    Load(site.Url("/second.html"));
    EXPECT_EQ(Evaluate("document.cookie"), "remember=yes");
}

TEST_F(WebKitBrowserEngineTest, AKilledWebProcessIsReportedAndARefreshLoadsInANewOne) {
    CreateOnBlank();
    const std::string main = site.Url("/main.html");
    Load(main);
    const std::vector<pid_t> before = WebProcessIds();
    // There must be exactly one, so that the kill is certain to hit the process that shows the
    // page.
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(::kill(before[0], SIGKILL), 0);
    // The report arrives through the main loop some time after the kill, so it has to be waited
    // for.
    ASSERT_TRUE(WaitFor([&] { return events.processEnds == 1; }));

    // A new document (WebKit may take it from its cache).
    const int start = static_cast<int>(events.events.size());
    engine->Refresh();
    ASSERT_TRUE(WaitFor([&] { return events.Find("document", main, start) >= 0; }));
    const std::vector<pid_t> after = WebProcessIds();
    ASSERT_EQ(after.size(), 1u);
    // A different id shows that the page runs in a new process.
    EXPECT_NE(after[0], before[0]);
    EXPECT_EQ(Evaluate("document.title"), "Main page");
    // Still one: starting again must not be reported as another end.
    EXPECT_EQ(events.processEnds, 1);
}

TEST_F(WebKitBrowserEngineTest, SoundMayPlayAtLoadWithoutAClick) {
    CreateOnBlank();
    Load(site.Url("/sound.html"));
    // Waits for either outcome; the check below then shows the name of the refusal if there was
    // one.
    ASSERT_TRUE(WaitFor([&] { return Evaluate("document.title") != "waiting"; }));
    EXPECT_EQ(Evaluate("document.title"), "played");
}

TEST_F(WebKitBrowserEngineTest, HiddenScrollBarsAreTheDocumentsOnlyAndInnerElementsKeepTheirs) {
    CreateOnBlank();
    // Called on the blank page, before the load, so the setting has to carry over to documents
    // that come later.
    engine->HideScrollBars(CWebKitFrameTracker::kMainFrame);
    Load(site.Url("/inner.html"));
    EXPECT_EQ(Evaluate("getComputedStyle(document.documentElement).overflow"), "hidden");
    // The list styles a 12-pixel bar of its own, which takes its width.
    EXPECT_EQ(Evaluate("const list = document.getElementById('list');"
                       " String(list.offsetWidth - list.clientWidth)"),
              "12");
}
