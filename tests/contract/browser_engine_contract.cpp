// A browser engine's raw events for pages of a local server, as every
// engine raises them: a page's load from before-navigate to its document,
// its title, HTTP error statuses and unreachable servers as navigation
// errors, cancelled navigations that never reach the server, and what
// Refresh and Stop do.

#include "contract/browser_engine_contract.h"

namespace {

const WindowRect kPlace{10, 10, 410, 310};
const int kWaitMs = 20000;
// How long a case looks for events that must not come.
const int kQuietMs = 700;

HttpAnswer Html(const std::string& html, std::uint32_t status = 200) {
    HttpAnswer answer;
    answer.status = status;
    answer.body = html;
    answer.contentType = "text/html";
    return answer;
}

HttpAnswer TitledPage(const std::string& title) {
    return Html("<html><head><title>" + title + "</title></head><body>page</body></html>");
}

}  // namespace

void BrowserEngineContract::OnBeforeNavigate(platform::FrameId frame, const std::wstring& url,
                                             bool& cancel) {
    events.push_back({"before", frame, url, 0});
    cancel = !cancelMarker.empty() && url.find(cancelMarker) != std::wstring::npos;
}

void BrowserEngineContract::OnNavigateComplete(platform::FrameId frame, const std::wstring& url) {
    events.push_back({"complete", frame, url, 0});
}

void BrowserEngineContract::OnDocumentComplete(platform::FrameId frame, const std::wstring& url) {
    events.push_back({"document", frame, url, 0});
}

void BrowserEngineContract::OnNavigateError(platform::FrameId frame, const std::wstring& url,
                                            std::int32_t status, bool& cancel) {
    events.push_back({"error", frame, url, status});
    // No engine error page: what follows a failed load is the engine's own.
    cancel = true;
}

void BrowserEngineContract::OnTitleChange(const std::wstring& title) {
    events.push_back({"title", 0, title, 0});
}

int BrowserEngineContract::Find(const std::string& kind, const std::wstring& text,
                                int start) const {
    for (int i = start; i < EventCount(); ++i) {
        if (events[static_cast<std::size_t>(i)].kind == kind &&
            events[static_cast<std::size_t>(i)].text == text) {
            return i;
        }
    }
    return -1;
}

void BrowserEngineContract::CreateOnBlank() {
    ASSERT_GT(server.Port(), 0);
    platform::IBrowserEngine& engine = subject->Engine();
    const WindowHandle window = engine.Create(L"about:blank", kPlace, subject->Parent(), *this);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(engine.GetWindow(), window);
    ASSERT_TRUE(WaitFor("document", L"about:blank", 0));
}

bool BrowserEngineContract::WaitFor(const std::string& kind, const std::wstring& text, int start) {
    const bool arrived = subject->PumpUntil([&] { return Find(kind, text, start) >= 0; }, kWaitMs);
    subject->PumpUntil([] { return false; }, 300);
    return arrived;
}

std::wstring BrowserEngineContract::Url(const std::string& path) const {
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + path;
    return std::wstring(url.begin(), url.end());
}

namespace {

TEST_P(BrowserEngineContract, CreateMakesTheBrowsersWindowInTheParent) {
    platform::IBrowserEngine& engine = subject->Engine();
    EXPECT_EQ(engine.GetWindow(), nullptr);
    EXPECT_FALSE(engine.IsReachable());
    CreateOnBlank();
    EXPECT_TRUE(engine.IsReachable());
    EXPECT_TRUE(engine.OwnsWindow(engine.GetWindow()));
    EXPECT_FALSE(engine.OwnsWindow(subject->Parent()));
    EXPECT_FALSE(engine.OwnsWindow(nullptr));
}

TEST_P(BrowserEngineContract, APageLoadsFromBeforeNavigateToItsDocumentAndGivesItsTitle) {
    CreateOnBlank();
    server.Serve(TitledPage("Contract page"));
    const std::wstring url = Url("/page.html");
    const int start = EventCount();
    ASSERT_TRUE(subject->Engine().Navigate(url));
    ASSERT_TRUE(WaitFor("document", url, start));
    ASSERT_TRUE(WaitFor("title", L"Contract page", start));

    const int before = Find("before", url, start);
    const int complete = Find("complete", url, start);
    const int document = Find("document", url, start);
    ASSERT_EQ(before, start);
    EXPECT_LT(before, complete);
    EXPECT_LT(complete, document);
    const platform::FrameId top = events[static_cast<std::size_t>(before)].frame;
    EXPECT_NE(top, 0u);
    EXPECT_EQ(events[static_cast<std::size_t>(complete)].frame, top);
    EXPECT_EQ(events[static_cast<std::size_t>(document)].frame, top);
    for (const BrowserEvent& event : events) {
        EXPECT_NE(event.kind, "error") << std::string(event.text.begin(), event.text.end());
    }
    EXPECT_GE(server.RequestCount(), 1);
    EXPECT_EQ(server.LastRequest().requestLine.rfind("GET /", 0), 0u);
}

TEST_P(BrowserEngineContract, AnHttpErrorStatusIsANavigationErrorWithThatStatusAndNoDocument) {
    CreateOnBlank();
    for (const std::uint32_t status : {404u, 500u}) {
        SCOPED_TRACE(status);
        server.Serve(
            Html("<html><head><title>failed</title></head><body>failed</body></html>", status));
        const std::wstring url = Url("/status-" + std::to_string(status) + ".html");
        const int start = EventCount();
        ASSERT_TRUE(subject->Engine().Navigate(url));
        ASSERT_TRUE(WaitFor("error", url, start));
        subject->PumpUntil([] { return false; }, kQuietMs);
        EXPECT_EQ(Find("before", url, start), start);
        EXPECT_EQ(events[static_cast<std::size_t>(Find("error", url, start))].status,
                  static_cast<std::int32_t>(status));
        EXPECT_LT(Find("document", url, start), 0);
        EXPECT_LT(Find("title", L"failed", start), 0);
    }
}

TEST_P(BrowserEngineContract, AnUnreachableServerIsANavigationErrorAndNoDocument) {
    CreateOnBlank();
    const std::uint16_t port = UnusedLocalPort();
    ASSERT_GT(port, 0);
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/page.html";
    const std::wstring url(address.begin(), address.end());
    const int start = EventCount();
    ASSERT_TRUE(subject->Engine().Navigate(url));
    ASSERT_TRUE(WaitFor("error", url, start));
    subject->PumpUntil([] { return false; }, kQuietMs);
    const std::int32_t status = events[static_cast<std::size_t>(Find("error", url, start))].status;
    EXPECT_NE(status, 0);
    EXPECT_NE(status, platform::kNavigationAborted);
    EXPECT_LT(Find("complete", url, start), 0);
    EXPECT_LT(Find("document", url, start), 0);
}

TEST_P(BrowserEngineContract, ACancelledNavigationLoadsNothing) {
    CreateOnBlank();
    server.Serve(TitledPage("never asked for"));
    cancelMarker = L"cancelled";
    const std::wstring url = Url("/cancelled.html");
    const int start = EventCount();
    subject->Engine().Navigate(url);
    ASSERT_TRUE(WaitFor("before", url, start));
    subject->PumpUntil([] { return false; }, kQuietMs);
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_LT(Find("complete", url, start), 0);
    EXPECT_LT(Find("document", url, start), 0);
    for (int i = start; i < EventCount(); ++i) {
        if (events[static_cast<std::size_t>(i)].kind == "error") {
            EXPECT_EQ(events[static_cast<std::size_t>(i)].status, platform::kNavigationAborted);
        }
    }
}

TEST_P(BrowserEngineContract, RefreshLoadsTheCurrentPageAgain) {
    CreateOnBlank();
    server.Serve(TitledPage("first"));
    const std::wstring url = Url("/refreshed.html");
    ASSERT_TRUE(subject->Engine().Navigate(url));
    ASSERT_TRUE(WaitFor("title", L"first", 0));
    ASSERT_TRUE(WaitFor("document", url, 0));
    const int fetched = server.RequestCount();

    server.Serve(TitledPage("second"));
    const int start = EventCount();
    subject->Engine().Refresh();
    ASSERT_TRUE(WaitFor("document", url, start));
    EXPECT_TRUE(WaitFor("title", L"second", start));
    EXPECT_GT(server.RequestCount(), fetched);
}

TEST_P(BrowserEngineContract, StopEndsTheLoadInProgressAndTheNextNavigationLoads) {
    CreateOnBlank();
    HttpAnswer slow = TitledPage("slow");
    slow.delayMilliseconds = 4000;
    server.Serve(slow);
    const std::wstring url = Url("/slow.html");
    const int start = EventCount();
    ASSERT_TRUE(subject->Engine().Navigate(url));
    ASSERT_TRUE(subject->PumpUntil([&] { return server.RequestCount() == 1; }, kWaitMs));
    subject->Engine().Stop();
    server.Serve(TitledPage("after the stop"));
    subject->PumpUntil([] { return false; }, 1000);
    EXPECT_LT(Find("complete", url, start), 0);
    EXPECT_LT(Find("document", url, start), 0);
    for (int i = start; i < EventCount(); ++i) {
        if (events[static_cast<std::size_t>(i)].kind == "error") {
            EXPECT_EQ(events[static_cast<std::size_t>(i)].status, platform::kNavigationAborted);
        }
    }

    const std::wstring next = Url("/after-stop.html");
    const int again = EventCount();
    ASSERT_TRUE(subject->Engine().Navigate(next));
    EXPECT_TRUE(WaitFor("document", next, again));
    EXPECT_TRUE(WaitFor("title", L"after the stop", again));
    EXPECT_LT(Find("document", url, start), 0);
    EXPECT_LT(Find("title", L"slow", start), 0);
}

}  // namespace
