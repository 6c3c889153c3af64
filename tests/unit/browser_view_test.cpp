// The browser view's event contract over the scripted engine: which raw
// events become which numbered events, the address filters, top-frame
// tracking and cancelling.

#include <gtest/gtest.h>

#include "fakes/fake_browser.h"
#include "ui/browser/browser_view.h"

namespace {

using platform::FrameId;
// Frame numbers must differ from 0, which TopFrame returns while no top frame is known.
constexpr FrameId kTop = 1;
constexpr FrameId kSub = 2;

// Records what the view raises. Addresses and titles are copied during the callback, because the
// view's address moves on with later events and the title arrives only as a pointer.
class Subscriber {
public:
    // lparam has two meanings, chosen by id: the title text for a title change, and the view
    // itself for the other events. Reading it the wrong way round would treat an object as text.
    void OnEvent(UINT id, NotifyWParam, NotifyParam lparam) {
        events.push_back(id);
        if (id == WN_TITLE_CHANGE) {
            titles.push_back(reinterpret_cast<const wchar_t*>(lparam));
        } else {
            EXPECT_EQ(reinterpret_cast<CBrowserView*>(lparam), view);
            urls.push_back(view->GetUrl());
        }
        // Setting the flag during the callback is how a subscriber refuses a navigation; the view
        // reads it once the callback has returned.
        if (id == WN_BEFORE_NAVIGATE && cancel) {
            view->m_cancelNavigation = true;
        }
    }
    // Must be set before an event other than a title change arrives, since OnEvent reads the
    // address through it.
    CBrowserView* view = nullptr;
    bool cancel = false;
    std::vector<UINT> events;
    std::vector<std::wstring> urls;
    std::vector<std::wstring> titles;
};

class BrowserViewTest : public ::testing::Test {
protected:
    // The order matters: Create makes the view ask the factory for its engine, so there is no
    // engine to fetch before it. The subscriber learns its view before it is subscribed.
    void SetUp() override {
        view.Create(L"about:blank", WindowRect{-100, -100, -50, -50}, nullptr);
        engine = factory.engines.at(0);
        subscriber.view = &view;
        view.m_notify.Subscribe(&subscriber, &Subscriber::OnEvent);
    }
    // Declared before the view, which is constructed from it and must be destroyed first.
    FakeBrowserFactory factory;
    CBrowserView view{factory};
    // Borrowed from the factory's list; the fixture does not delete it.
    FakeBrowserEngine* engine = nullptr;
    Subscriber subscriber;
};

TEST_F(BrowserViewTest, BeforeNavigateFiltersScriptAndBlankAddressesCaseSensitively) {
    struct Case {
        const wchar_t* url;
        bool raised;
    };
    // The test looks at the start of the address and respects case: a capital S lets the script
    // address through, a suffix does not save the blank page, and the same word inside a query
    // does no harm.
    const Case cases[] = {
        {L"javascript:void(0)", false},
        {L"JavaScript:void(0)", true},
        {L"about:blank", false},
        {L"about:blank#top", false},
        {L"http://h/p?next=javascript", true},
        {L"http://h/login", true},
    };
    for (const Case& c : cases) {
        subscriber.events.clear();
        // Cancelling is requested in each row, so the returned flag tells whether the subscriber
        // was asked at all. The blank row after the cancelled JavaScript row also shows that an
        // earlier cancel does not stick.
        subscriber.cancel = true;
        const bool cancelled = engine->BeforeNavigate(kSub, c.url);
        EXPECT_EQ(!subscriber.events.empty(), c.raised) << c.url;
        // Only a raised event can be cancelled.
        EXPECT_EQ(cancelled, c.raised) << c.url;
        if (c.raised) {
            EXPECT_EQ(view.GetUrl(), c.url);
        }
    }
}

TEST_F(BrowserViewTest, OnlyTheFirstCompletionAfterNavigateNamesTheTopFrame) {
    ASSERT_TRUE(view.Navigate(L"http://h/login"));
    EXPECT_EQ(engine->navigations, std::vector<std::wstring>{L"http://h/login"});
    EXPECT_TRUE(view.IsNavigatePending());
    engine->NavigateComplete(kSub, L"about:blank");  // the blank page counts for nothing
    EXPECT_TRUE(view.IsNavigatePending());
    // The first completion that counts makes its frame the top one. Unlike the filter before
    // navigation, which also stops the blank page with a suffix, this test compares the whole
    // address.
    engine->NavigateComplete(kTop, L"about:blank#top");  // whole-text test: this one counts
    engine->NavigateComplete(kSub, L"http://h/frame");
    engine->DocumentComplete(kSub, L"http://h/frame");
    engine->DocumentComplete(kTop, L"http://h/login");
    engine->DocumentComplete(kTop, L"http://h/login#again");
    // Six engine calls give three events: the blank completion is ignored, and the two later calls
    // for the sub-frame do not match the top frame.
    EXPECT_EQ(subscriber.events, (std::vector<UINT>{WN_NAVIGATE_COMPLETE, WN_DOCUMENT_COMPLETE,
                                                    WN_DOCUMENT_COMPLETE}));
    EXPECT_EQ(subscriber.urls, (std::vector<std::wstring>{L"about:blank#top", L"http://h/login",
                                                          L"http://h/login#again"}));
    // Every completed document hides its scroll bars; every completed
    // navigation installs the document-level handler.
    EXPECT_EQ(std::count(engine->log.begin(), engine->log.end(), L"hide scroll bars 2"), 1);
    // The top frame completed two documents and the sub-frame one. The handler count below is 3
    // because the ignored blank completion installs it too.
    EXPECT_EQ(std::count(engine->log.begin(), engine->log.end(), L"hide scroll bars 1"), 2);
    EXPECT_EQ(std::count(engine->log.begin(), engine->log.end(), L"document handler"), 3);
    EXPECT_EQ(std::count(engine->log.begin(), engine->log.end(), L"silent"), 1);
}

TEST_F(BrowserViewTest, ASecondNavigateForgetsTheTopFrameUntilTheNextCompletion) {
    view.Navigate(L"http://h/one");
    engine->NavigateComplete(kTop, L"http://h/one");
    view.Navigate(L"http://h/two");
    // Navigate drops the known top frame at once, without waiting for the new page.
    EXPECT_EQ(view.TopFrame(), 0u);
    // A late completion from the first page finds no top frame to match and raises nothing, so a
    // subscriber does not take it for the second page.
    engine->DocumentComplete(kTop, L"http://h/one");
    EXPECT_EQ(subscriber.events, std::vector<UINT>{WN_NAVIGATE_COMPLETE});
    // The sub-frame number completes first this time and so becomes the top frame; the role
    // follows the order of completion and not the number.
    engine->NavigateComplete(kSub, L"http://h/two");
    engine->DocumentComplete(kSub, L"http://h/two");
    EXPECT_EQ(subscriber.events.back(), WN_DOCUMENT_COMPLETE);
}

TEST_F(BrowserViewTest, ErrorsOtherThanAbortAreRaisedAndTheirErrorPageSuppressed) {
    view.Navigate(L"http://h/login");
    // An aborted navigation leaves no trace: no event, and the address stays at the login page
    // instead of moving to the failed one.
    EXPECT_FALSE(engine->NavigateError(kTop, L"http://h/gone", platform::kNavigationAborted));
    EXPECT_EQ(view.GetUrl(), L"http://h/login");
    EXPECT_TRUE(subscriber.events.empty());
    // Returning true tells the engine not to show its own error page. Errors are raised for a
    // frame that is not the top one as well.
    EXPECT_TRUE(engine->NavigateError(kSub, L"http://h/frame", -2146697211));
    EXPECT_EQ(subscriber.events, std::vector<UINT>{WN_NAVIGATE_ERROR});
    EXPECT_EQ(view.GetUrl(), L"http://h/frame");
}

TEST_F(BrowserViewTest, TitleChangesCarryTheText) {
    engine->TitleChange(L"Tarvolen - S1");
    EXPECT_EQ(subscriber.titles, std::vector<std::wstring>{L"Tarvolen - S1"});
}

TEST(BrowserViewAlone, WithoutSubscribersTheStateStillMovesAndNothingIsCancelled) {
    FakeBrowserFactory factory;
    CBrowserView view(factory);
    view.Create(L"about:blank", WindowRect{}, nullptr);
    FakeBrowserEngine& engine = *factory.engines.at(0);
    EXPECT_EQ(engine.createdWith, L"about:blank");
    view.Navigate(L"http://h/a");
    // With nobody subscribed there is nobody to cancel, yet the address is still taken over from
    // the event.
    EXPECT_FALSE(engine.BeforeNavigate(kTop, L"http://h/a?wd_entergame=1"));
    EXPECT_EQ(view.GetUrl(), L"http://h/a?wd_entergame=1");
    engine.NavigateComplete(kTop, L"http://h/a");
    EXPECT_FALSE(view.IsNavigatePending());
    EXPECT_EQ(view.TopFrame(), kTop);
}

TEST(BrowserViewAlone, NavigateFailsWhenTheEngineIsUnreachableOrRefuses) {
    FakeBrowserFactory factory;
    CBrowserView view(factory);
    view.Create(L"about:blank", WindowRect{}, nullptr);
    FakeBrowserEngine& engine = *factory.engines.at(0);
    engine.navigateSucceeds = false;
    EXPECT_FALSE(view.Navigate(L"http://h/a"));
    // The address is stored even though the engine refused it, but no navigation is left pending,
    // so a caller does not wait for a completion that will not come.
    EXPECT_EQ(view.GetUrl(), L"http://h/a");
    EXPECT_FALSE(view.IsNavigatePending());
    engine.reachable = false;
    EXPECT_FALSE(view.Navigate(L"http://h/b"));
    // Only the refused attempt was recorded; the one made while the engine was unreachable did not
    // get that far.
    EXPECT_EQ(engine.navigations.size(), 1u);
}

TEST(BrowserViewAlone, OnlyKeyAndMouseMessagesOfItsOwnWindowsAreForwarded) {
    FakeBrowserFactory factory;
    CBrowserView view(factory);
    view.Create(L"about:blank", WindowRect{}, nullptr);
    FakeBrowserEngine& engine = *factory.engines.at(0);
    // The engine now claims whatever it receives, so a false result below can only mean that the
    // view did not forward the message.
    engine.consumeForwarded = true;
    // An arbitrary value that merely differs from the view's own window; it is compared and not
    // used as a window.
    auto other = reinterpret_cast<WindowHandle>(0x1234);
    EXPECT_TRUE(view.PreTranslateMessage(WindowMessage{view.GetHWND(), WM_KEYDOWN, 'A', 0}));
    EXPECT_TRUE(view.PreTranslateMessage(WindowMessage{view.GetHWND(), WM_MOUSEWHEEL, 0, 0}));
    EXPECT_FALSE(view.PreTranslateMessage(WindowMessage{view.GetHWND(), WM_PAINT, 0, 0}));
    EXPECT_FALSE(view.PreTranslateMessage(WindowMessage{other, WM_KEYDOWN, 'A', 0}));
    EXPECT_EQ(engine.forwarded, (std::vector<MessageId>{WM_KEYDOWN, WM_MOUSEWHEEL}));
}

}  // namespace
