// The WebBrowser control in the launcher's container, under Wine or
// Windows: the host window, the events the control raises, the cancel
// answers, the disconnect at destruction; and the event sink and the
// document host answers driven directly, for what the control cannot show
// here.
//
//   tarvolen_web_browser_tests [gtest flags] [--site=URL --log=FILE]
//
// With a site (a devsite) and its request log, the navigation tests check
// which requests reached the server.

#include <windows.h>

#include <exdisp.h>
#include <exdispid.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win32/web/browser_event_sink.h"
#include "platform/win32/web/doc_host_ui_handlers.h"
#include "platform/win32/web/ole_client_site.h"
#include "platform/win32/web/web_browser_engine.h"
#include "win32_test_windows.h"

namespace {

using win32platform::CWebBrowserEngine;

// Set once in main, before any test runs. Tests append paths such as "/service.html?case=allowed"
// directly, so it carries no trailing slash. While it is empty, the navigation test is skipped and
// the others leave out their site steps.
std::wstring g_site;
// Goes together with the site: the navigation test looks for its allowed request in this log, so a
// site without a readable log fails there.
std::string g_logPath;

// Cuts each wide character down to one char, so just ASCII text survives unchanged. It serves the
// printed output; comparisons are made on the wide strings.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// One shape for every kind of event. Fields that an event has no value for stay 0 or empty, and a
// title event carries its title in url, so Has and Find can search for titles too.
struct RecordedEvent {
    std::string kind;
    platform::FrameId frame = 0;
    std::wstring url;
    std::int32_t status = 0;
};

// Records every event; cancels the navigations and errors it is told to.
class CRecordingEvents : public platform::IBrowserEvents {
public:
    // Recorded before the cancel callback runs, so the event is in the list even when the callback
    // destroys the window.
    void OnBeforeNavigate(platform::FrameId frame, const std::wstring& url, bool& cancel) override {
        Record({"before", frame, url, 0});
        // The test for a set function comes first because calling an empty std::function throws.
        // With no callback set, the answer is not to cancel.
        cancel = cancelNavigation && cancelNavigation(url);
    }
    void OnNavigateComplete(platform::FrameId frame, const std::wstring& url) override {
        Record({"complete", frame, url, 0});
    }
    void OnDocumentComplete(platform::FrameId frame, const std::wstring& url) override {
        Record({"document", frame, url, 0});
    }
    void OnNavigateError(platform::FrameId frame, const std::wstring& url, std::int32_t status,
                         bool& cancel) override {
        Record({"error", frame, url, status});
        cancel = cancelErrors;
    }
    void OnTitleChange(const std::wstring& title) override { Record({"title", 0, title, 0}); }
    // Keeps the address of the caller's slot and stores nothing in it. The address is for
    // comparing; once the call has returned, the slot may be gone and must not be read through it.
    void OnGetExternal(void** slot) override {
        Record({"external", 0, L"", 0});
        externalSlot = slot;
    }
    void OnProcessTerminated() override { Record({"process ended", 0, L"", 0}); }

    bool Has(const std::string& kind, const std::wstring& url) const {
        for (const RecordedEvent& event : events) {
            if (event.kind == kind && event.url == url) {
                return true;
            }
        }
        return false;
    }
    // Returns the first match, as a pointer into the events vector. A later event may reallocate
    // that vector, so use the result before pumping messages again or clearing the list.
    const RecordedEvent* Find(const std::string& kind, const std::wstring& url) const {
        for (const RecordedEvent& event : events) {
            if (event.kind == kind && event.url == url) {
                return &event;
            }
        }
        return nullptr;
    }

    std::function<bool(const std::wstring&)> cancelNavigation;
    // True by default, so a failed load asks the control not to go on to its error page, which
    // would add events of its own.
    bool cancelErrors = true;
    std::vector<RecordedEvent> events;
    void** externalSlot = nullptr;

private:
    // Takes the event by value so that it can be moved into the list after printing. The status is
    // printed in hex, and std::dec then puts the shared stream back for whatever prints next.
    void Record(RecordedEvent event) {
        // What the control delivered, kept in the test's output.
        std::cout << "  event " << event.kind << " frame=" << (event.frame != 0 ? "set" : "0")
                  << " url=" << Narrow(event.url) << std::hex << " status=0x" << event.status
                  << std::dec << "\n";
        events.push_back(std::move(event));
    }
};

// Runs the thread's messages until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& condition, DWORD limitMs = 15000) {
    return wintest::PumpUntil(condition, limitMs);
}

// The condition never holds, so messages are dispatched for the whole time. Used to show that
// nothing more arrives, which a wait for a condition cannot show.
void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

// Opens the file anew on each call, so it sees what the server has written up to then. A file that
// cannot be opened gives an empty string, not an error.
std::string RequestLog() {
    std::ifstream in(g_logPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A top-level window for the browser to live in, destroyed with the test.
class CParentWindow {
public:
    // Every test registers the same class name. After the first time RegisterClassW fails because
    // the class exists, and CreateWindowExW then uses the existing one, so its result is not
    // checked; the window handle is what the tests check.
    CParentWindow() {
        WNDCLASSW info{};
        info.lpfnWndProc = &DefWindowProcW;
        info.hInstance = GetModuleHandleW(nullptr);
        info.lpszClassName = L"TarvolenBrowserTestParent";
        RegisterClassW(&info);
        m_window = CreateWindowExW(0, info.lpszClassName, L"browser test",
                                   WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800, 600, nullptr,
                                   nullptr, info.hInstance, nullptr);
    }
    // The object owns its window; a copy would destroy the same handle a second time.
    CParentWindow(const CParentWindow&) = delete;
    CParentWindow& operator=(const CParentWindow&) = delete;
    ~CParentWindow() { Destroy(); }

    // May be called early by a test and again by the destructor: the handle is cleared, so the
    // second call does nothing. DestroyWindow also destroys child windows, which is how the tests
    // take the browser's window away from under the engine.
    void Destroy() {
        if (m_window != nullptr) {
            DestroyWindow(m_window);
            m_window = nullptr;
        }
    }
    HWND Get() const { return m_window; }
    WindowHandle Handle() const { return reinterpret_cast<WindowHandle>(m_window); }

private:
    HWND m_window = nullptr;
};

class WebBrowserEngineTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running. The result of Create is kept without
    // a check, so each test asserts on the window or on IsReachable before it relies on the
    // control.
    void SetUp() override {
        ASSERT_NE(parent.Get(), nullptr);
        // The rectangle is given as edges, left, top, right, bottom: 10, 20, 410, 320 makes a
        // window of 400 by 300.
        window =
            engine.Create(L"about:blank", WindowRect{10, 20, 410, 320}, parent.Handle(), events);
    }
    HWND Host() const { return reinterpret_cast<HWND>(window); }

    // Declaration order matters. Members are destroyed last to first, so the engine goes before
    // the events object it was given by reference and before its parent window.
    CParentWindow parent;
    CRecordingEvents events;
    CWebBrowserEngine engine;
    WindowHandle window = nullptr;
};

// Runs without pumping any messages: the window, its style, text and place have to be right as
// soon as Create returns.
TEST_F(WebBrowserEngineTest, CreateMakesAVisibleTabBrowserChildWithTheAddressAsItsText) {
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(engine.IsReachable());
    EXPECT_EQ(engine.GetWindow(), window);

    wchar_t className[64] = {};
    GetClassNameW(Host(), className, 64);
    EXPECT_STREQ(className, L"TabBrowser");
    EXPECT_EQ(GetParent(Host()), parent.Get());
    const LONG_PTR style = GetWindowLongPtrW(Host(), GWL_STYLE);
    // Masks out the three bits of interest, so other style bits may be set without failing the
    // test.
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN),
              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
    EXPECT_EQ(GetWindowLongPtrW(Host(), GWL_EXSTYLE), 0);
    wchar_t text[64] = {};
    GetWindowTextW(Host(), text, 64);
    EXPECT_STREQ(text, L"about:blank");

    RECT place{};
    GetWindowRect(Host(), &place);
    // GetWindowRect answers in screen coordinates. Mapping the RECT as two points into the
    // parent's client area gives back the numbers passed to Create, wherever the parent stands on
    // the screen.
    MapWindowPoints(HWND_DESKTOP, parent.Get(), reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, 10);
    EXPECT_EQ(place.top, 20);
    EXPECT_EQ(place.right - place.left, 400);
    EXPECT_EQ(place.bottom - place.top, 300);

    // Unlike Create, Move takes a position and a size. With 5, 6, 200, 100 the left edge is 5 and
    // bottom minus top is 100; read as edges, the height would be 94.
    engine.Move(5, 6, 200, 100, false);
    GetWindowRect(Host(), &place);
    MapWindowPoints(HWND_DESKTOP, parent.Get(), reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, 5);
    EXPECT_EQ(place.bottom - place.top, 100);

    // The browser's own window and whatever the control put inside it are
    // the engine's; the parent is not.
    EXPECT_TRUE(engine.OwnsWindow(window));
    EXPECT_FALSE(engine.OwnsWindow(parent.Handle()));
    EXPECT_FALSE(engine.OwnsWindow(nullptr));
    // Whether the control has a window of its own at this point depends on the platform, so its
    // presence is printed and its ownership is checked if it exists.
    HWND inner = GetWindow(Host(), GW_CHILD);
    std::cout << "  control window inside the host: " << (inner != nullptr ? "yes" : "no") << "\n";
    if (inner != nullptr) {
        EXPECT_TRUE(engine.OwnsWindow(reinterpret_cast<WindowHandle>(inner)));
    }
}

// Cancels one navigation, lets a second one through and compares both in the events and in the
// server's log. The allowed load is expected to reach the server and still end in an error event.
TEST_F(WebBrowserEngineTest, BeforeNavigateCancelStopsTheRequestAndLoadsEndInNavigateError) {
    if (g_site.empty()) {
        GTEST_SKIP() << "no --site given";
    }
    ASSERT_TRUE(engine.IsReachable());
    const std::wstring cancelled = g_site + L"/service.html?case=cancelled";
    const std::wstring allowed = g_site + L"/service.html?case=allowed";
    events.cancelNavigation = [&](const std::wstring& url) { return url == cancelled; };

    // True although this navigation will be cancelled: the result says that the control took the
    // request, while the cancel answer is given in the event.
    EXPECT_TRUE(engine.Navigate(cancelled));
    // Waits for the first event before navigating again, so that the second request cannot replace
    // the first one before it was asked about.
    ASSERT_TRUE(PumpUntil([&] { return events.Has("before", cancelled); }))
        << "no BeforeNavigate2 for the cancelled address";
    EXPECT_TRUE(engine.Navigate(allowed));
    ASSERT_TRUE(PumpUntil([&] { return events.Has("error", allowed); }))
        << "the allowed load did not end";

    const RecordedEvent* before = events.Find("before", allowed);
    ASSERT_NE(before, nullptr);
    // The frame id must be set and the same for both addresses, since callers tell the main frame
    // from others by comparing ids.
    EXPECT_NE(before->frame, 0u);
    EXPECT_EQ(before->frame, events.Find("before", cancelled)->frame)
        << "both top-level navigations name the same frame";
    const RecordedEvent* error = events.Find("error", allowed);
    EXPECT_EQ(error->frame, before->frame);
    // A real load failure has to be distinguishable from a cancelled navigation, which reports the
    // abort status checked below.
    EXPECT_NE(error->status, platform::kNavigationAborted);
    EXPECT_NE(error->status, 0);
    // A cancelled navigation fails with nothing but an abort, if at all.
    if (const RecordedEvent* cancelledError = events.Find("error", cancelled)) {
        EXPECT_EQ(cancelledError->status, platform::kNavigationAborted);
    }

    const std::string log = RequestLog();
    // This check comes first for a reason: finding the allowed request proves that the log is
    // being written and read. Without it, the absence of the cancelled request would prove
    // nothing.
    EXPECT_NE(log.find("\"path\":\"/service.html?case=allowed\""), std::string::npos) << log;
    // Searches for the bare query instead of the whole path, so the cancelled address is found in
    // whatever form it might have been logged.
    EXPECT_EQ(log.find("case=cancelled"), std::string::npos) << log;

    // The error was cancelled: no error page is loaded, and the control
    // still navigates afterwards.
    PumpFor(500);
    for (const RecordedEvent& event : events.events) {
        EXPECT_TRUE(event.url == cancelled || event.url == allowed)
            << "unexpected navigation to " << Narrow(event.url);
    }
    // A fresh address, so that Has cannot be satisfied by an event already in the list.
    const std::wstring again = g_site + L"/service.html?case=again";
    EXPECT_TRUE(engine.Navigate(again));
    EXPECT_TRUE(PumpUntil([&] { return events.Has("error", again); }));
}

// The commands have no results to check, apart from ForwardMessage. What counts is that the engine
// is still reachable afterwards and, with a site, still raises events for a new navigation.
TEST_F(WebBrowserEngineTest, CommandsWithoutADocumentChangeNothing) {
    ASSERT_TRUE(engine.IsReachable());
    // Under Wine the control never gets a document; each command must end
    // at the missing link and leave the control usable.
    engine.SetSilent();
    engine.FocusPage();
    engine.InstallDocumentHandler();
    engine.HideScrollBars(12345);
    engine.Refresh();
    WindowMessage key;
    key.hwnd = window;
    key.message = WM_KEYDOWN;
    key.wParam = VK_TAB;
    // The answer differs between platforms and so is printed, not checked.
    const bool consumed = engine.ForwardMessage(key);
    std::cout << "  Tab forwarded to the control: " << (consumed ? "translated" : "not translated")
              << "\n";
    // Focus on the host window is a message of its own for the engine to handle without a
    // document; the pump lets whatever follows from it run.
    SetFocus(Host());
    PumpFor(200);
    EXPECT_TRUE(engine.IsReachable());
    if (!g_site.empty()) {
        const std::wstring after = g_site + L"/service.html?case=after-commands";
        EXPECT_TRUE(engine.Navigate(after));
        EXPECT_TRUE(PumpUntil([&] { return events.Has("before", after); }));
    }
}

// The window goes away before the engine object does, because the parent is destroyed. The engine
// has to notice this itself and refuse later calls instead of using the released control.
TEST_F(WebBrowserEngineTest, DestroyingTheWindowDisconnectsAndReleasesTheControl) {
    ASSERT_TRUE(engine.IsReachable());
    EXPECT_GT(engine.ContainerReferences(), 0) << "the control holds the site";
    if (!g_site.empty()) {
        // Leaves a navigation under way, so there are events that could still arrive if the
        // disconnect did not work.
        EXPECT_TRUE(engine.Navigate(g_site + L"/service.html?case=destroyed"));
    }
    parent.Destroy();
    EXPECT_EQ(engine.GetWindow(), nullptr);
    EXPECT_FALSE(engine.IsReachable());
    EXPECT_FALSE(engine.Navigate(L"about:blank"));
    // Counted after the destruction: events raised up to that moment are allowed, later ones are
    // not.
    const size_t seen = events.events.size();
    PumpFor(1000);
    EXPECT_EQ(events.events.size(), seen) << "events after the disconnect";
    // Checked after the pump, which gives the control a second to drop references it releases
    // late. Anything above 0 means that something still points at the container.
    EXPECT_EQ(engine.ContainerReferences(), 0) << "references the control kept";
}

// The game window destroys its own window while the login page's
// navigation is being decided; the engine must survive it and the control
// must let go of the container.
TEST_F(WebBrowserEngineTest, AHandlerMayDestroyTheWindowInsideBeforeNavigate) {
    ASSERT_TRUE(engine.IsReachable());
    const std::wstring address = L"http://127.0.0.1:1/destroyed-inside-the-event";
    // Cancels whatever is asked, but destroys the parent for the one address under test. The
    // destruction runs while the control is still inside its call to the event sink.
    events.cancelNavigation = [&](const std::wstring& url) {
        if (url == address) {
            parent.Destroy();
        }
        return true;
    };
    EXPECT_TRUE(engine.Navigate(address));
    ASSERT_TRUE(PumpUntil([&] { return events.Has("before", address); }));
    EXPECT_EQ(engine.GetWindow(), nullptr);
    EXPECT_FALSE(engine.IsReachable());
    PumpFor(500);
    // The one event is the "before" itself, recorded ahead of the callback. A completion or error
    // for the destroyed page would raise the count, and so would an event for the address given to
    // Create.
    EXPECT_EQ(events.events.size(), 1u) << "nothing after the window went";
    EXPECT_EQ(engine.ContainerReferences(), 0);
}

// The opposite order to the tests above: the engine leaves its scope while the parent is still
// alive, so its destructor has to remove the child window. The final pump lets messages left over
// from it run.
TEST(WebBrowserEngine, EngineDestroyedBeforeItsParentTakesItsWindowAlong) {
    CParentWindow parent;
    CRecordingEvents events;
    HWND host = nullptr;
    {
        CWebBrowserEngine engine;
        host = reinterpret_cast<HWND>(
            engine.Create(L"about:blank", WindowRect{0, 0, 100, 100}, parent.Handle(), events));
        ASSERT_NE(host, nullptr);
    }
    EXPECT_FALSE(IsWindow(host));
    PumpFor(200);
}

// COM objects are released, never deleted through an interface pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// A frame whose IDispatch is not its identity, as with a tear-off.
class CFakeFrame : public IDispatch {
public:
    // Gives out different pointers for the two interfaces. COM defines an object's identity by its
    // IUnknown pointer, so a sink that took the IDispatch pointer as the frame id would fail the
    // comparisons with frameId.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (IsEqualIID(iid, IID_IUnknown)) {
            *object = &identity;
            return S_OK;
        }
        if (IsEqualIID(iid, IID_IDispatch)) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed answers, because the fixture owns the frame. No reference count is kept and Release
    // frees nothing.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                        UINT*) override {
        return E_NOTIMPL;
    }

    // Stands for the frame's identity through its address alone; its QueryInterface offers nothing
    // further.
    class CIdentity : public IUnknown {
    public:
        STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        STDMETHODIMP_(ULONG) AddRef() override { return 2; }
        STDMETHODIMP_(ULONG) Release() override { return 1; }
    } identity;
};

#pragma GCC diagnostic pop

// The arguments of one event as the control passes them: last first, the
// address and status by reference to a VARIANT, cancel by reference.
class CEventArguments {
public:
    CEventArguments() = default;
    // A copy would free the same strings twice, and its by-reference arguments would still point
    // into the original.
    CEventArguments(const CEventArguments&) = delete;
    CEventArguments& operator=(const CEventArguments&) = delete;
    // The strings are freed here and nowhere else. The VARIANTs merely borrow them and must not be
    // passed to VariantClear, which would free them a second time.
    ~CEventArguments() {
        for (BSTR text : m_texts) {
            SysFreeString(text);
        }
    }
    // Stored without AddRef, so the caller keeps the frame alive until the event has been invoked.
    void Frame(IDispatch* frame) {
        VARIANTARG& argument = Next();
        V_VT(&argument) = VT_DISPATCH;
        V_DISPATCH(&argument) = frame;
    }
    // Two levels: the string sits in an inner VARIANT, and the argument itself holds a pointer to
    // that VARIANT.
    void TextByReference(const wchar_t* text) {
        VARIANT& inner = m_values.emplace_back();
        VariantInit(&inner);
        V_VT(&inner) = VT_BSTR;
        V_BSTR(&inner) = m_texts.emplace_back(SysAllocString(text));
        VARIANTARG& argument = Next();
        V_VT(&argument) = VT_BYREF | VT_VARIANT;
        V_VARIANTREF(&argument) = &inner;
    }
    // The string sits directly in the argument, as the title and new-window events pass it,
    // without the inner VARIANT.
    void Text(const wchar_t* text) {
        VARIANTARG& argument = Next();
        V_VT(&argument) = VT_BSTR;
        V_BSTR(&argument) = m_texts.emplace_back(SysAllocString(text));
    }
    void StatusByReference(std::int32_t status) {
        VARIANT& inner = m_values.emplace_back();
        VariantInit(&inner);
        V_VT(&inner) = VT_I4;
        V_I4(&inner) = status;
        VARIANTARG& argument = Next();
        V_VT(&argument) = VT_BYREF | VT_VARIANT;
        V_VARIANTREF(&argument) = &inner;
    }
    void Number(std::int32_t value) {
        VARIANTARG& argument = Next();
        V_VT(&argument) = VT_I4;
        V_I4(&argument) = value;
    }
    // Holds the place of an argument the test does not care about. It cannot be left out, since
    // the sink finds arguments by position and expects a fixed number of them.
    void Empty() { Next(); }
    // Points at this object's own cancel member, which the test reads after Invoke to see the
    // sink's answer.
    void Cancel() {
        VARIANTARG& argument = Next();
        V_VT(&argument) = VT_BYREF | VT_BOOL;
        V_BOOLREF(&argument) = &cancel;
    }

    // Invokes the sink; the arguments were added first first.
    void Invoke(IDispatch& sink, DISPID member) {
        // Event arguments arrive in reverse order. For BeforeNavigate2 the frame was added first
        // and cancel seventh, so in the reversed list cancel has index 0 and the frame index 6.
        // The copy is shallow: by-reference arguments still point at the same targets, and the
        // list can be invoked again.
        std::vector<VARIANTARG> reversed(m_arguments.rbegin(), m_arguments.rend());
        DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        sink.Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
    }

    // Starts as false, so a true value after the event was written by the sink.
    VARIANT_BOOL cancel = VARIANT_FALSE;

private:
    // The reference is good until the next call, which may reallocate the vector. Each method
    // fills in its argument before asking for another.
    VARIANTARG& Next() {
        VARIANTARG& argument = m_arguments.emplace_back();
        VariantInit(&argument);
        return argument;
    }

    // In the order the test added them; Invoke does the reversing.
    std::vector<VARIANTARG> m_arguments;
    // By-reference targets: a deque keeps them where they are.
    std::deque<VARIANT> m_values;
    std::vector<BSTR> m_texts;
};

class BrowserEventSinkTest : public testing::Test {
protected:
    // Runs after all members are constructed, so the sink gets the address of a finished events
    // object.
    BrowserEventSinkTest() { sink.SetEvents(&events); }

    win32platform::CSharedRefCount count;
    win32platform::CBrowserEventSink sink{count};
    CRecordingEvents events;
    CFakeFrame frame;
    // Computed from frame, so it has to be declared after it. The id is the address of the frame's
    // IUnknown.
    platform::FrameId frameId = reinterpret_cast<platform::FrameId>(&frame.identity);
};

TEST_F(BrowserEventSinkTest, BeforeNavigateReadsItsSevenArgumentsLastFirstAndWritesCancel) {
    for (const bool cancelIt : {false, true}) {
        CEventArguments before;
        before.Frame(&frame);
        before.TextByReference(L"http://a.example/x");
        before.Empty();  // flags
        before.Empty();  // target frame name
        before.Empty();  // post data
        before.Empty();  // headers
        before.Cancel();
        // The events object is shared by both rounds; clearing it keeps the count at 1 and index 0
        // on the current round.
        events.events.clear();
        IDispatch* frameSeen = nullptr;
        events.cancelNavigation = [&](const std::wstring&) {
            // Asked from inside the handler, the one time at which the sink is expected to turn
            // the id back into the frame's IDispatch.
            frameSeen = sink.FrameInEvent(frameId);
            return cancelIt;
        };
        before.Invoke(sink, DISPID_BEFORENAVIGATE2);
        ASSERT_EQ(events.events.size(), 1u);
        EXPECT_EQ(events.events[0].kind, "before");
        EXPECT_EQ(events.events[0].url, L"http://a.example/x");
        EXPECT_EQ(events.events[0].frame, frameId) << "the frame's IUnknown, not its IDispatch";
        EXPECT_EQ(frameSeen, &frame) << "the frame is found during its event";
        EXPECT_EQ(before.cancel, cancelIt ? VARIANT_TRUE : VARIANT_FALSE);
    }
    EXPECT_EQ(sink.FrameInEvent(frameId), nullptr) << "and not after it";
}

// Records what the sink hands on.
class CRecordingShell : public platform::IShell {
public:
    void OpenUrlInBrowser(const std::wstring& url) override { opened.push_back(url); }
    void OpenMailAddress(const std::wstring& url) override { mailed.push_back(url); }
    bool ToggleDesktop() override { return false; }
    std::vector<std::wstring> opened;
    std::vector<std::wstring> mailed;
};

TEST_F(BrowserEventSinkTest, NewWindowsNeverOpenTheControlsWindowAndOnlyAClickHandsThemOn) {
    // Worked through the cases: flags 6 contain the click bit 2, so the web address is opened; 2
    // with a mailto address goes to the mail call; 4 lacks the click bit and is dropped; 2 with an
    // unknown scheme is dropped as well. All four are cancelled.
    CRecordingShell shell;
    sink.SetShell(&shell);
    struct Case {
        const wchar_t* url;
        std::int32_t flags;
    };
    // NWMF_USERINITED (2) marks the player's click; NWMF_FIRST (4) alone
    // is a page's own pop-up.
    const Case cases[] = {{L"http://pay.example/", 2 | 4},
                          {L"mailto:service@example.com", 2},
                          {L"http://popup.example/", 4},
                          {L"foo://bar", 2}};
    for (const Case& c : cases) {
        CEventArguments window;
        window.Empty();  // the new window object
        // Here cancel is the second of five arguments, not the last. After the reversal it has
        // index 3 and the address index 0.
        window.Cancel();
        window.Number(c.flags);
        // The page that asks for the window. It must not be mistaken for the address to open,
        // which the comparison with shell.opened would show.
        window.Text(L"http://a.example/page");
        window.Text(c.url);
        window.Invoke(sink, DISPID_NEWWINDOW3);
        EXPECT_EQ(window.cancel, VARIANT_TRUE) << c.url;
    }
    EXPECT_EQ(shell.opened, (std::vector<std::wstring>{L"http://pay.example/"}));
    EXPECT_EQ(shell.mailed, (std::vector<std::wstring>{L"mailto:service@example.com"}));
    // New windows are dealt with between the sink and the shell; the browser events hear nothing
    // of them.
    EXPECT_TRUE(events.events.empty());
}

TEST_F(BrowserEventSinkTest, NavigateErrorReadsTheStatusAndWritesCancel) {
    for (const bool cancelIt : {false, true}) {
        CEventArguments error;
        error.Frame(&frame);
        error.TextByReference(L"http://a.example/down");
        error.TextByReference(L"");  // target frame name
        // The value does not fit a positive 32-bit integer, so the cast turns it into -2146697211,
        // the same bits as the HRESULT. The expectation below needs the same cast.
        error.StatusByReference(static_cast<std::int32_t>(0x800C0005));
        error.Cancel();
        events.events.clear();
        events.cancelErrors = cancelIt;
        error.Invoke(sink, DISPID_NAVIGATEERROR);
        ASSERT_EQ(events.events.size(), 1u);
        EXPECT_EQ(events.events[0].kind, "error");
        EXPECT_EQ(events.events[0].url, L"http://a.example/down");
        EXPECT_EQ(events.events[0].frame, frameId);
        EXPECT_EQ(events.events[0].status, static_cast<std::int32_t>(0x800C0005));
        EXPECT_EQ(error.cancel, cancelIt ? VARIANT_TRUE : VARIANT_FALSE);
    }
}

TEST_F(BrowserEventSinkTest, CompletionsAndTitleReachTheirEvents) {
    CEventArguments complete;
    complete.Frame(&frame);
    complete.TextByReference(L"http://a.example/done");
    complete.Invoke(sink, DISPID_NAVIGATECOMPLETE2);
    CEventArguments document;
    document.Frame(&frame);
    document.TextByReference(L"http://a.example/doc");
    document.Invoke(sink, DISPID_DOCUMENTCOMPLETE);
    CEventArguments title;
    // The title comes as a plain string, while the addresses above come by reference to a VARIANT;
    // the sink has to read both forms.
    title.Text(L"Tarvolen");
    title.Invoke(sink, DISPID_TITLECHANGE);

    ASSERT_EQ(events.events.size(), 3u);
    EXPECT_EQ(events.events[0].kind, "complete");
    EXPECT_EQ(events.events[0].url, L"http://a.example/done");
    EXPECT_EQ(events.events[0].frame, frameId);
    EXPECT_EQ(events.events[1].kind, "document");
    EXPECT_EQ(events.events[1].url, L"http://a.example/doc");
    EXPECT_EQ(events.events[1].frame, frameId);
    EXPECT_EQ(events.events[2].kind, "title");
    EXPECT_EQ(events.events[2].url, L"Tarvolen");
}

// The same two arguments are sent to events that expect seven, five or one. The sink has to
// compare the count before it reads by position: index 6 of a two-entry list lies outside the
// array.
TEST_F(BrowserEventSinkTest, OtherEventsAndMalformedArgumentListsRaiseNothing) {
    CEventArguments two;
    two.Frame(&frame);
    two.TextByReference(L"http://a.example/");
    two.Invoke(sink, DISPID_BEFORENAVIGATE2);  // seven expected
    two.Invoke(sink, DISPID_NAVIGATEERROR);    // five expected
    two.Invoke(sink, 251);                     // NewWindow2 is not listened to
    two.Invoke(sink, DISPID_NEWWINDOW3);       // five expected
    two.Invoke(sink, DISPID_TITLECHANGE);      // one expected
    EXPECT_TRUE(events.events.empty());
}

// Both objects implement the same interface with different answers, so each call is made on both
// and compared with its own column. An answer changed for one face must not leak into the other.
TEST(DocHostUiHandlers, HostFaceHidesTheControlsUiDocumentFaceLeavesThePageItsOwn) {
    win32platform::CSharedRefCount count;
    win32platform::COleInPlaceFrame frame(count);
    win32platform::COleClientSite site(count, frame);
    win32platform::CDocumentUiHandler document(count);
    IDocHostUIHandler& host = site.HostFace();
    IDocHostUIHandler& doc = document;

    POINT point{0, 0};
    EXPECT_EQ(host.ShowContextMenu(0, &point, nullptr, nullptr), S_OK) << "no menu";
    EXPECT_EQ(doc.ShowContextMenu(0, &point, nullptr, nullptr), S_FALSE) << "the page's menu";

    // One row per method: the name for the failure message, the expected answer of each face, and
    // the call itself, which takes the face as a parameter.
    struct Answer {
        const char* name;
        HRESULT hostAnswer;
        HRESULT documentAnswer;
        std::function<HRESULT(IDocHostUIHandler&)> call;
    };
    MSG message{};
    const std::vector<Answer> table = {
        {"ShowUI", S_OK, E_NOTIMPL,
         [](IDocHostUIHandler& h) { return h.ShowUI(0, nullptr, nullptr, nullptr, nullptr); }},
        {"HideUI", S_OK, S_OK, [](IDocHostUIHandler& h) { return h.HideUI(); }},
        {"UpdateUI", S_OK, S_OK, [](IDocHostUIHandler& h) { return h.UpdateUI(); }},
        {"EnableModeless", S_OK, E_NOTIMPL,
         [](IDocHostUIHandler& h) { return h.EnableModeless(TRUE); }},
        {"OnDocWindowActivate", S_OK, E_NOTIMPL,
         [](IDocHostUIHandler& h) { return h.OnDocWindowActivate(TRUE); }},
        {"OnFrameWindowActivate", S_OK, E_NOTIMPL,
         [](IDocHostUIHandler& h) { return h.OnFrameWindowActivate(TRUE); }},
        {"ResizeBorder", S_OK, E_NOTIMPL,
         [](IDocHostUIHandler& h) { return h.ResizeBorder(nullptr, nullptr, TRUE); }},
        // Not translated: the page keeps its keys.
        {"TranslateAccelerator", S_FALSE, E_NOTIMPL,
         [&](IDocHostUIHandler& h) { return h.TranslateAccelerator(&message, nullptr, 0); }},
        {"TranslateUrl", E_NOTIMPL, E_NOTIMPL,
         [](IDocHostUIHandler& h) {
             LPWSTR out = nullptr;
             return h.TranslateUrl(0, nullptr, &out);
         }},
        {"FilterDataObject", E_NOTIMPL, E_NOTIMPL,
         [](IDocHostUIHandler& h) {
             IDataObject* out = nullptr;
             return h.FilterDataObject(nullptr, &out);
         }},
    };
    for (const Answer& answer : table) {
        EXPECT_EQ(answer.call(host), answer.hostAnswer) << "host " << answer.name;
        EXPECT_EQ(answer.call(doc), answer.documentAnswer) << "document " << answer.name;
    }

    // An invalid address that is never dereferenced. Starting from it shows that the host face
    // writes null itself; a variable that was null already would hide a missing write.
    auto* garbage = reinterpret_cast<IDropTarget*>(static_cast<std::uintptr_t>(0x1234));
    IDropTarget* replacement = garbage;
    EXPECT_EQ(host.GetDropTarget(nullptr, &replacement), S_OK);
    EXPECT_EQ(replacement, nullptr);
    EXPECT_EQ(doc.GetDropTarget(nullptr, &replacement), E_NOTIMPL);
    // Both faces report success here, so the caller will look at the key. Each must therefore
    // overwrite the leftover value with null.
    for (IDocHostUIHandler* face : {&host, &doc}) {
        LPOLESTR key = reinterpret_cast<LPOLESTR>(static_cast<std::uintptr_t>(0x1234));
        EXPECT_EQ(face->GetOptionKeyPath(&key, 0), S_OK);
        EXPECT_EQ(key, nullptr);
    }
}

TEST(DocHostUiHandlers, DocumentHostInfoAddsTheDialogFlagsAndClearsTheRest) {
    win32platform::CSharedRefCount count;
    win32platform::CDocumentUiHandler document(count);
    DOCHOSTUIINFO info{};
    // A wrong size on purpose, to show that the handler writes the real one instead of leaving the
    // caller's.
    info.cbSize = 3;
    info.dwFlags = 0x00000040;  // a flag the caller had set stays
    info.dwDoubleClick = 2;
    wchar_t css[] = L"x";
    info.pchHostCss = css;
    info.pchHostNS = css;
    EXPECT_EQ(document.GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.cbSize, sizeof(DOCHOSTUIINFO));
    // The caller's 0x40 is kept and the handler adds 0x0020000F, which together make 0x0020004F.
    // Assigning instead of combining would lose the 0x40.
    EXPECT_EQ(info.dwFlags, 0x0020004Fu);
    EXPECT_EQ(info.dwDoubleClick, 0u);
    EXPECT_EQ(info.pchHostCss, nullptr);
    EXPECT_EQ(info.pchHostNS, nullptr);

    win32platform::COleInPlaceFrame frame(count);
    win32platform::COleClientSite site(count, frame);
    DOCHOSTUIINFO untouched{};
    untouched.cbSize = sizeof(untouched);
    untouched.dwFlags = 0x40;
    EXPECT_EQ(site.HostFace().GetHostInfo(&untouched), S_OK);
    EXPECT_EQ(untouched.dwFlags, 0x40u) << "the host level writes nothing";
}

TEST(DocHostUiHandlers, GetExternalAsksTheEventsWithAnEmptySlot) {
    win32platform::CSharedRefCount count;
    win32platform::COleInPlaceFrame frame(count);
    win32platform::COleClientSite site(count, frame);
    win32platform::CDocumentUiHandler document(count);
    CRecordingEvents events;
    // The host face and the document handler each keep their own pointer to the events, so both
    // have to be set.
    site.HostFace().SetEvents(&events);
    document.SetEvents(&events);
    for (IDocHostUIHandler* face : {static_cast<IDocHostUIHandler*>(&site.HostFace()),
                                    static_cast<IDocHostUIHandler*>(&document)}) {
        events.events.clear();
        // Starts as an invalid address. The recorder stores nothing in the slot, so the null
        // expected below has to come from the handler clearing it before it asks.
        IDispatch* external = reinterpret_cast<IDispatch*>(static_cast<std::uintptr_t>(0x1234));
        EXPECT_EQ(face->GetExternal(&external), S_OK);
        ASSERT_EQ(events.events.size(), 1u);
        // The events get the caller's own pointer as the slot, so an object stored there reaches
        // the caller without a further step.
        EXPECT_EQ(events.externalSlot, reinterpret_cast<void**>(&external));
        EXPECT_EQ(external, nullptr) << "nothing stored: the page has no external object";
    }
}

TEST(DocHostUiHandlers, QueryInterfaceAndTheSharedCount) {
    win32platform::CSharedRefCount count;
    win32platform::COleInPlaceFrame frame(count);
    win32platform::COleClientSite site(count, frame);
    win32platform::CDocumentUiHandler document(count);
    win32platform::CBrowserEventSink sink(count);

    // The document face: IUnknown and IDocHostUIHandler are itself.
    void* object = nullptr;
    EXPECT_EQ(document.QueryInterface(IID_IUnknown, &object), S_OK);
    // The cast picks the interface's address inside the object, which is what the void pointer
    // holds; the address of the whole object might differ.
    EXPECT_EQ(object, static_cast<IDocHostUIHandler*>(&document));
    EXPECT_EQ(document.QueryInterface(__uuidof(IDocHostUIHandler), &object), S_OK);
    EXPECT_EQ(object, static_cast<IDocHostUIHandler*>(&document));
    EXPECT_EQ(document.QueryInterface(IID_IDispatch, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(document.QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
    // Two of the four queries succeeded and each took one reference. The unknown interface and the
    // null target must not count.
    EXPECT_EQ(count.Current(), 2);

    // The host face is a face of the client site: one identity, and the
    // site hands it out for IDocHostUIHandler.
    IUnknown* siteIdentity = nullptr;
    ASSERT_EQ(site.QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&siteIdentity)), S_OK);
    IUnknown* hostIdentity = nullptr;
    ASSERT_EQ(site.HostFace().QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&hostIdentity)),
              S_OK);
    // Under COM's identity rule, queries for IUnknown through any face of one object must return
    // the same pointer.
    EXPECT_EQ(hostIdentity, siteIdentity);
    EXPECT_EQ(site.QueryInterface(__uuidof(IDocHostUIHandler), &object), S_OK);
    EXPECT_EQ(object, static_cast<IDocHostUIHandler*>(&site.HostFace()));
    EXPECT_EQ(site.QueryInterface(IID_IOleInPlaceSite, &object), S_OK);
    EXPECT_EQ(site.QueryInterface(IID_IDispatch, &object), E_NOINTERFACE)
        << "no ambient properties: the sink is not the site";
    EXPECT_EQ(sink.QueryInterface(__uuidof(DWebBrowserEvents2), &object), S_OK);
    // The 2 from before plus five successful queries: two for IUnknown, two on the site for its
    // handler and in-place interfaces, and one on the sink. The refused IDispatch adds nothing.
    EXPECT_EQ(count.Current(), 7);

    // One count for all of them, and reaching zero deletes nothing.
    for (int i = 0; i < 7; ++i) {
        // All seven references are given back through one object, although most were taken through
        // others.
        document.Release();
    }
    EXPECT_EQ(count.Current(), 0);
    // The objects are locals and must outlive a count of zero. The sink's 1 followed by the
    // frame's 2 shows that both still use the same count.
    EXPECT_EQ(sink.AddRef(), 1u);
    EXPECT_EQ(frame.AddRef(), 2u);
}

}  // namespace

int main(int argc, char** argv) {
    // Removes the flags it knows from argv, so the loop below sees what is left. Arguments
    // matching neither prefix are ignored.
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test. The prefix is seven characters long, hence substr(7); "--log=" has six.
        if (argument.rfind("--site=", 0) == 0) {
            const std::string site = argument.substr(7);
            // Widens character by character, which is right for an ASCII address.
            g_site.assign(site.begin(), site.end());
        } else if (argument.rfind("--log=", 0) == 0) {
            g_logPath = argument.substr(6);
        }
    }
    // The control needs a single-threaded apartment, and OleInitialize adds the OLE services on
    // top of COM. Each call is paired with its own uninitialize in reverse order, after the tests
    // have destroyed their engines.
    CoInitialize(nullptr);
    OleInitialize(nullptr);
    const int result = RUN_ALL_TESTS();
    OleUninitialize();
    CoUninitialize();
    return result;
}
