// The scripted browser engine of the Windows test build, under Wine against
// the Windows road's site: the events of a page, of an error status and of
// a server that cannot be reached, a cancelled navigation, the meta refresh
// and the body colour painted.
//
//   tarvolen_scripted_browser_tests [gtest flags] --site=URL --log=FILE

#include <windows.h>

#include <gtest/gtest.h>
#include <wininet.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/web/scripted_browser_engine.h"
#include "win32_test_windows.h"

namespace {

using win32platform::CScriptedBrowserEngine;

// Both are filled by main before the tests run. An empty site makes the fixture skip its tests;
// the log is the file in which the tests look up the requests that reached the site.
std::wstring g_site;
std::string g_logPath;

// One callback as the tests compare it. The text is the address or the title, the frame stays 0
// for events that carry none, and the status is only set for an error.
struct Event {
    std::string kind;
    platform::FrameId frame = 0;
    std::wstring text;
    std::int32_t status = 0;
};

class CRecordingEvents : public platform::IBrowserEvents {
public:
    // The event is recorded before the decision, so a cancelled navigation still shows its
    // "before". Without a cancelNavigation function nothing is cancelled.
    void OnBeforeNavigate(platform::FrameId frame, const std::wstring& url, bool& cancel) override {
        events.push_back({"before", frame, url, 0});
        cancel = cancelNavigation && cancelNavigation(url);
    }
    void OnNavigateComplete(platform::FrameId frame, const std::wstring& url) override {
        events.push_back({"complete", frame, url, 0});
    }
    void OnDocumentComplete(platform::FrameId frame, const std::wstring& url) override {
        events.push_back({"document", frame, url, 0});
    }
    void OnNavigateError(platform::FrameId frame, const std::wstring& url, std::int32_t status,
                         bool&) override {
        events.push_back({"error", frame, url, status});
    }
    void OnTitleChange(const std::wstring& title) override {
        events.push_back({"title", 0, title, 0});
    }
    void OnGetExternal(void**) override { events.push_back({"external", 0, L"", 0}); }
    void OnProcessTerminated() override { events.push_back({"terminated", 0, L"", 0}); }

    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const Event& event : events) {
            kinds.push_back(event.kind);
        }
        return kinds;
    }
    std::size_t Count(const std::string& kind) const {
        std::size_t count = 0;
        for (const Event& event : events) {
            count += event.kind == kind ? 1 : 0;
        }
        return count;
    }

    std::function<bool(const std::wstring&)> cancelNavigation;
    std::vector<Event> events;
};

bool PumpUntil(const std::function<bool()>& condition, DWORD limitMs = 10000) {
    return wintest::PumpUntil(condition, limitMs);
}

// Reads the whole file anew on each call, so requests logged since the last call are included. A
// file that cannot be opened gives an empty string.
std::string RequestLog() {
    std::ifstream in(g_logPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test gets a fresh fixture and so starts with no events. Open() connects the engine to the
// recorder, the waiting helpers let its messages run, and the test then compares the recorded
// events.
class ScriptedBrowserEngineTest : public testing::Test {
protected:
    void SetUp() override {
        if (g_site.empty()) {
            GTEST_SKIP() << "no --site given";
        }
        WNDCLASSW info{};
        info.lpfnWndProc = &DefWindowProcW;
        info.hInstance = GetModuleHandleW(nullptr);
        info.lpszClassName = L"TarvolenScriptedTestParent";
        // The result is not checked because the class stays registered after the first test: later
        // calls fail, and the window is made from the class already there.
        RegisterClassW(&info);
        parent = CreateWindowExW(0, info.lpszClassName, L"scripted engine test",
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 400, 300,
                                 nullptr, nullptr, info.hInstance, nullptr);
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override {
        // The engine goes before the parent, because destroying the parent also destroys its child
        // windows, and the engine's page window would vanish under it.
        engine.reset();
        // TearDown also runs after a skipped SetUp, when no window was made.
        if (parent != nullptr) {
            DestroyWindow(parent);
        }
    }
    bool Open(const std::wstring& url) {
        engine = std::make_unique<CScriptedBrowserEngine>(platform::GetPlatform().windows,
                                                          platform::GetPlatform().http);
        return engine->Create(url, WindowRect{10, 10, 210, 110},
                              reinterpret_cast<WindowHandle>(parent), events) != nullptr;
    }
    // Waits until an event of the kind has come, and a moment longer for
    // any that would follow it.
    bool WaitFor(const std::string& kind, std::size_t count = 1) {
        const bool arrived = PumpUntil([&] { return events.Count(kind) >= count; });
        PumpUntil([] { return false; }, 300);
        return arrived;
    }
    COLORREF PagePixel() {
        // RDW_UPDATENOW has the window painted before the call returns, so the pixel read next is
        // the current page's.
        RedrawWindow(reinterpret_cast<HWND>(engine->GetWindow()), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_UPDATENOW);
        HDC context = GetDC(reinterpret_cast<HWND>(engine->GetWindow()));
        // The middle of the 200 x 100 window that Open() asks for.
        const COLORREF colour = GetPixel(context, 100, 50);
        ReleaseDC(reinterpret_cast<HWND>(engine->GetWindow()), context);
        return colour;
    }

    HWND parent = nullptr;
    // Declared before the engine and so destroyed after it, which keeps the recorder alive for as
    // long as the engine can call it.
    CRecordingEvents events;
    std::unique_ptr<CScriptedBrowserEngine> engine;
};

TEST_F(ScriptedBrowserEngineTest, APageRaisesItsEventsInOrderAndShowsItsBodyColour) {
    const std::wstring url = g_site + L"/controller/client.php?probe=page";
    ASSERT_TRUE(Open(url));
    ASSERT_TRUE(WaitFor("document"));
    EXPECT_EQ(events.Kinds(),
              (std::vector<std::string>{"before", "complete", "title", "document"}));
    EXPECT_EQ(events.events[0].text, url);
    EXPECT_EQ(events.events[2].text, L"Login");
    EXPECT_NE(events.events[1].frame, 0u);
    // Both events of one navigation have to name the same frame.
    EXPECT_EQ(events.events[1].frame, events.events[3].frame);
    EXPECT_EQ(PagePixel(), RGB(0x00, 0xC8, 0x53));
}

TEST_F(ScriptedBrowserEngineTest, AnErrorStatusIsRaisedAsANavigationErrorWithThatStatus) {
    ASSERT_TRUE(Open(g_site + L"/Xq/qk/official/no-such-package.exe"));
    ASSERT_TRUE(WaitFor("error"));
    // A failed navigation ends with its error: neither "complete" nor "document" may follow.
    EXPECT_EQ(events.Kinds(), (std::vector<std::string>{"before", "error"}));
    EXPECT_EQ(events.events[1].status, 404);
    EXPECT_EQ(PagePixel(), RGB(255, 255, 255));
}

TEST_F(ScriptedBrowserEngineTest, AServerThatCannotBeReachedGivesTheWinInetError) {
    // Nothing listens on port 1 of the loopback: the connection is refused.
    ASSERT_TRUE(Open(L"http://127.0.0.1:1/"));
    ASSERT_TRUE(WaitFor("error"));
    ASSERT_EQ(events.Kinds(), (std::vector<std::string>{"before", "error"}));
    // The status field carries either an HTTP status or a WinINet error. The latter start at
    // 12000, so the two cannot be mixed up.
    EXPECT_EQ(events.events[1].status, ERROR_INTERNET_CANNOT_CONNECT);
}

TEST_F(ScriptedBrowserEngineTest, ACancelledNavigationIsNeverFetched) {
    events.cancelNavigation = [](const std::wstring& url) {
        return url.find(L"cancelled") != std::wstring::npos;
    };
    ASSERT_TRUE(Open(g_site + L"/controller/client.php?probe=cancelled"));
    ASSERT_TRUE(WaitFor("before"));
    // Gives a fetch that was started in spite of the cancel time to reach the site's log before
    // the log is read.
    PumpUntil([] { return false; }, 700);
    EXPECT_EQ(events.Kinds(), (std::vector<std::string>{"before"}));
    EXPECT_EQ(RequestLog().find("probe=cancelled"), std::string::npos);
}

TEST_F(ScriptedBrowserEngineTest, AMetaRefreshNavigatesToItsAddressResolvedAgainstThePage) {
    ASSERT_TRUE(Open(g_site + L"/pages/refresh"));
    ASSERT_TRUE(WaitFor("document", 2));
    const std::vector<std::string> expected{"before", "complete", "title", "document",
                                            "before", "complete", "title", "document"};
    ASSERT_EQ(events.Kinds(), expected);
    // Entries 0 to 3 belong to the first page, so 4 is the second "before" and 6 the second title.
    EXPECT_EQ(events.events[4].text, g_site + L"/pages/after?from=refresh");
    EXPECT_EQ(events.events[6].text, L"After");
}

TEST_F(ScriptedBrowserEngineTest, NavigateStartsANewNavigationAndRefreshFetchesThePageAgain) {
    ASSERT_TRUE(Open(L"about:blank"));
    ASSERT_TRUE(WaitFor("document"));
    EXPECT_EQ(events.Kinds(), (std::vector<std::string>{"before", "complete", "document"}));
    // Cleared before each step, or WaitFor would be satisfied at once by the "document" of the
    // step before.
    events.events.clear();
    const std::wstring url = g_site + L"/controller/enter.php?probe=refresh";
    ASSERT_TRUE(engine->Navigate(url));
    ASSERT_TRUE(WaitFor("document"));
    EXPECT_EQ(events.Kinds(),
              (std::vector<std::string>{"before", "complete", "title", "document"}));
    EXPECT_EQ(PagePixel(), RGB(0xD8, 0x1B, 0x60));
    events.events.clear();
    engine->Refresh();
    ASSERT_TRUE(WaitFor("document"));
    // A reload is no new navigation.
    EXPECT_EQ(events.Kinds(), (std::vector<std::string>{"complete", "title", "document"}));
    std::string log = RequestLog();
    std::size_t fetched = 0;
    // Counts the occurrences by searching on from one place past the last hit. Two are expected,
    // one from Navigate and one from Refresh.
    for (std::size_t at = log.find("probe=refresh"); at != std::string::npos;
         at = log.find("probe=refresh", at + 1)) {
        ++fetched;
    }
    EXPECT_EQ(fetched, 2u);
}

TEST_F(ScriptedBrowserEngineTest, AnEngineDestroyedWhileItsPageLoadsRaisesNothingMore) {
    ASSERT_TRUE(Open(g_site + L"/controller/client.php?probe=destroyed"));
    // Not WaitFor, whose extra 300 ms could let the page finish loading before the engine is
    // destroyed.
    ASSERT_TRUE(PumpUntil([&] { return events.Count("before") == 1; }));
    // The fetch is on its way; its answer must find nothing to report to.
    ASSERT_EQ(events.Kinds(), (std::vector<std::string>{"before"}));
    engine.reset();
    PumpUntil([] { return false; }, 1000);
    EXPECT_EQ(events.Kinds(), (std::vector<std::string>{"before"}));
}

TEST_F(ScriptedBrowserEngineTest, AStoppedLoadRaisesNothingMoreAndTheNextNavigationLoads) {
    // The page is answered 1.5 s late, so the stop lands while it is fetched.
    ASSERT_TRUE(Open(g_site + L"/pages/slow?probe=stopped"));
    ASSERT_TRUE(PumpUntil([&] { return events.Count("before") == 1; }));
    engine->Stop();
    // Waits past the 1.5 s of the late answer, so an event it still raised would be recorded by
    // now.
    PumpUntil([] { return false; }, 2500);
    EXPECT_EQ(events.Kinds(), (std::vector<std::string>{"before"}));
    ASSERT_TRUE(engine->Navigate(g_site + L"/controller/client.php?probe=after-stop"));
    EXPECT_TRUE(PumpUntil([&] { return events.Count("document") == 1; }));
}

}  // namespace

// InitGoogleTest takes its own flags out of argv first, so the loop only meets what is left and
// passes over arguments it does not know.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--site=", 0) == 0) {
            const std::string site = argument.substr(7);
            // Widens byte by byte, which is right for an address in plain ASCII.
            g_site.assign(site.begin(), site.end());
        } else if (argument.rfind("--log=", 0) == 0) {
            g_logPath = argument.substr(6);
        }
    }
    // The tests make their windows and engines on this thread, so it is set up before the first of
    // them and closed down after the last.
    platform::GetPlatform().windows.InitializeUiThread();
    const int result = RUN_ALL_TESTS();
    platform::GetPlatform().windows.UninitializeUiThread();
    return result;
}
