// Windows as message targets, as every implementation of the window system
// boundary handles them: posted messages and handed-over work from other
// threads reach the main thread's loop, which ends with the quit code; the
// filter sees messages before they are dispatched; closing destroys through
// the default procedure; styles keep their Windows values; the creation
// parameter reaches the procedure before creation returns.

#include "contract/window_system_contract.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <utility>

namespace {

// The messages the cases are about; a real window gets others too.
bool Contractual(MessageId message) {
    // A message a case expects has to be listed here, or Messages() leaves it out of the list it
    // returns and the comparison fails.
    switch (message) {
        case WM_NCCREATE:
        case WM_CREATE:
        case WM_CLOSE:
        case WM_DESTROY:
        case WM_NCDESTROY:
        case WM_USER + 1:
        case WM_USER + 2:
        case WM_USER + 7:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The order matters: s_current has to be set before a window exists, because Procedure has no
// instance of its own and already gets messages while a window is being created.
void WindowSystemContract::SetUp() {
    ContractTest<WindowSystemSubject>::SetUp();
    ASSERT_NE(subject, nullptr);
    s_current = this;
    // Counts across the cases of the run, so each registers a fresh class name (TarvolenContract1,
    // then TarvolenContract2); no case unregisters its class.
    static int s_classes = 0;
    m_className = L"TarvolenContract" + std::to_wstring(++s_classes);
    platform::WindowClassInfo info;
    info.procedure = &Procedure;
    info.className = m_className;
    ASSERT_TRUE(Windows().RegisterSharedClass(info));
}

// Windows go in reverse order of creation, children before their parents. Destroying sends
// messages to Procedure, which reads s_current, so that is cleared only afterwards. A case whose
// windows are already gone empties m_windows itself, so that none is destroyed twice here.
void WindowSystemContract::TearDown() {
    for (auto window = m_windows.rbegin(); window != m_windows.rend(); ++window) {
        Windows().DestroyNativeWindow(*window);
    }
    s_current = nullptr;
    ContractTest<WindowSystemSubject>::TearDown();
}

WindowHandle WindowSystemContract::Create(std::uint32_t style, int x, int y, int width, int height,
                                          WindowHandle parent, void* parameter) {
    WindowHandle window = Windows().CreateNativeWindow(0, m_className, L"Tarvolen", style, x, y,
                                                       width, height, parent, nullptr, parameter);
    // A failed creation is handed back as null but not kept, so TearDown meets only real handles.
    if (window != nullptr) {
        m_windows.push_back(window);
    }
    return window;
}

// Answers the listed messages in the order they came, since the case began or last cleared m_seen.
// The full list goes to the subject as well, which judges whether the extra ones are acceptable.
std::vector<MessageId> WindowSystemContract::Messages() {
    std::vector<MessageId> all, contractual;
    for (const Seen& seen : m_seen) {
        all.push_back(seen.message);
        if (Contractual(seen.message)) {
            contractual.push_back(seen.message);
        }
    }
    subject->ExpectNoOtherMessages(all, contractual);
    return contractual;
}

// Each message is recorded before it is handled, so those sent from inside the default procedure
// come after the one that caused them: WM_CLOSE, then WM_DESTROY.
LResult WindowSystemContract::Procedure(WindowHandle window, MessageId message, WParam wParam,
                                        LParam lParam) {
    WindowSystemContract* self = s_current;
    self->m_seen.push_back({window, message, lParam});
    // The cases' way to end the loop from a message: its wParam becomes the quit code, so a post
    // with 42 makes RunMessageLoop return 42.
    if (message == WM_USER + 7) {
        self->Windows().PostQuit(static_cast<int>(wParam));
        return 0;
    }
    return self->Windows().DefaultProcedure(window, message, wParam, lParam);
}

namespace {

TEST_P(WindowSystemContract, PostsAndWorkFromAnotherThreadReachTheLoop) {
    WindowHandle window = Create(WS_POPUP, 0, 0, 10, 10);
    ASSERT_NE(window, nullptr);
    std::atomic<int> workRuns{0};
    std::thread worker([&] {
        Windows().Post(window, WM_USER + 1, 0, 0);
        // The loop can end only through this work, run on the main thread.
        Windows().RunOnUiThread([&] {
            ++workRuns;
            // Goes the long way round: the post reaches Procedure, which calls PostQuit(42), and
            // only then does the loop return.
            Windows().Post(window, WM_USER + 7, 42, 0);
        });
    });
    const int code = Windows().RunMessageLoop(nullptr);
    // The worker uses locals of this case by reference, and a std::thread destroyed while still
    // joinable ends the program.
    worker.join();
    EXPECT_EQ(code, 42);
    EXPECT_EQ(workRuns.load(), 1);
    // There is no WM_DESTROY yet, as the window stays open until TearDown.
    EXPECT_EQ(Messages(),
              (std::vector<MessageId>{WM_NCCREATE, WM_CREATE, WM_USER + 1, WM_USER + 7}));
}

TEST_P(WindowSystemContract, CloseDestroysThroughTheDefaultProcedureAndForgetsTheWindow) {
    WindowHandle window = Create(WS_POPUP, 0, 0, 10, 10);
    ASSERT_NE(window, nullptr);
    Windows().Post(window, WM_CLOSE, 0, 0);
    Windows().Post(window, WM_USER + 7, 0, 0);  // to a window that is gone by then
    // The quit must not overtake the messages posted before it. Had the WM_USER + 7 above been
    // delivered, it would show in the recorded list.
    Windows().PostQuit(3);
    EXPECT_EQ(Windows().RunMessageLoop(nullptr), 3);
    EXPECT_EQ(Messages(),
              (std::vector<MessageId>{WM_NCCREATE, WM_CREATE, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    // A handle whose window is gone is answered with false and 0.
    EXPECT_FALSE(Windows().IsVisible(window));
    EXPECT_EQ(Windows().GetLong(window, GWL_STYLE), 0);
    m_windows.clear();
}

TEST_P(WindowSystemContract, FilterTakesMessagesBeforeTheyAreDispatched) {
    WindowHandle window = Create(WS_POPUP, 0, 0, 10, 10);
    ASSERT_NE(window, nullptr);
    // Answering true takes the message out of the loop, so WM_USER + 1 never reaches Procedure;
    // WM_USER + 2 is let through and recorded.
    struct : CMessageFilter {
        bool PreTranslateMessage(WindowMessage& message) override {
            return message.message == WM_USER + 1;
        }
    } filter;
    Windows().Post(window, WM_USER + 1, 0, 0);
    Windows().Post(window, WM_USER + 2, 0, 0);
    Windows().PostQuit(0);
    EXPECT_EQ(Windows().RunMessageLoop(&filter), 0);
    EXPECT_EQ(Messages(), (std::vector<MessageId>{WM_NCCREATE, WM_CREATE, WM_USER + 2}));
}

TEST_P(WindowSystemContract, StylesKeepTheirWindowsValues) {
    WindowHandle window = Create(WS_POPUP, 0, 0, 10, 10);
    ASSERT_NE(window, nullptr);
    Windows().SetLong(window, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    EXPECT_EQ(Windows().GetLong(window, GWL_EXSTYLE), WS_EX_TOOLWINDOW);
    // Style bits the system sets on its own are allowed for in both comparisons. The casts are
    // there because WS_POPUP is the top bit and GetLong's value is compared as unsigned.
    const std::uint32_t added = subject->SystemStyles();
    EXPECT_EQ(static_cast<std::uint32_t>(Windows().GetLong(window, GWL_STYLE)), WS_POPUP | added);
    EXPECT_FALSE(Windows().IsVisible(window));
    Windows().Show(window, SW_SHOWNORMAL);
    EXPECT_TRUE(Windows().IsVisible(window));
    // Showing the window has to set WS_VISIBLE in the stored style too, not just change what
    // IsVisible answers.
    EXPECT_EQ(static_cast<std::uint32_t>(Windows().GetLong(window, GWL_STYLE)),
              WS_POPUP | WS_VISIBLE | added);
}

TEST_P(WindowSystemContract, CreationParameterReachesTheProcedureBeforeCreateReturns) {
    int form = 0;
    WindowHandle window = Create(WS_POPUP, 0, 0, 10, 10, nullptr, &form);
    ASSERT_NE(window, nullptr);
    std::vector<std::pair<MessageId, LParam>> creation;
    for (const Seen& seen : m_seen) {
        // The messages sent during creation must already carry the handle that Create returns
        // later.
        EXPECT_EQ(seen.window, window);
        if (seen.message == WM_NCCREATE || seen.message == WM_CREATE) {
            creation.emplace_back(seen.message, seen.lParam);
        }
    }
    // The lParam is the parameter itself, not a pointer to a CREATESTRUCT as in plain Win32. Other
    // messages are skipped above because their lParam means something else.
    const LParam expected = reinterpret_cast<LParam>(&form);
    EXPECT_EQ(creation, (std::vector<std::pair<MessageId, LParam>>{{WM_NCCREATE, expected},
                                                                   {WM_CREATE, expected}}));

    // A child of the shared class belongs to its parent and gets its own
    // parameter; without a valid parent there is none.
    m_seen.clear();
    // A second variable has an address of its own, so the parent's parameter cannot be mistaken
    // for the child's.
    int childForm = 0;
    WindowHandle child = Create(WS_CHILD, 1, 2, 3, 4, window, &childForm);
    ASSERT_NE(child, nullptr);
    const auto created = std::find_if(m_seen.begin(), m_seen.end(),
                                      [](const Seen& seen) { return seen.message == WM_CREATE; });
    ASSERT_NE(created, m_seen.end());
    EXPECT_EQ(created->window, child);
    EXPECT_EQ(created->lParam, reinterpret_cast<LParam>(&childForm));
    WindowPoint point{0, 0};
    ASSERT_TRUE(Windows().ClientToScreen(child, point));
    // The parent is a borderless popup at 0, 0, so the child's client origin on the screen equals
    // the position it was created at, 1, 2.
    EXPECT_EQ(point.x, 1);
    EXPECT_EQ(point.y, 2);
    EXPECT_EQ(Create(WS_CHILD, 0, 0, 1, 1), nullptr);

    // The child goes with its parent.
    Windows().DestroyNativeWindow(window);
    // Holds both parent and child, and both are gone now; TearDown must not destroy them again.
    m_windows.clear();
    EXPECT_FALSE(Windows().ClientToScreen(child, point));
}

}  // namespace
