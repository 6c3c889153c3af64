#include "ui/browser/browser_view.h"

#include "base/text_helpers.h"

namespace {

constexpr wchar_t kBlankPage[] = L"about:blank";

}  // namespace

CBrowserView::CBrowserView(platform::IBrowserFactory& factory) : m_engine(factory.NewEngine()) {}

CBrowserView::~CBrowserView() = default;

WindowHandle CBrowserView::Create(const std::wstring& url, const WindowRect& rect,
                                  WindowHandle parent) {
    return m_engine->Create(url, rect, parent, *this);
}

WindowHandle CBrowserView::GetHWND() const {
    return m_engine->GetWindow();
}

bool CBrowserView::Navigate(const std::wstring& url) {
    // Stored before the engine is asked, so GetUrl returns this address even when Navigate fails.
    m_url = url;
    if (!m_engine->IsReachable() || !m_engine->Navigate(url)) {
        return false;
    }
    m_engine->SetSilent();
    m_navigatePending = true;
    // Forgets the previous top frame, so OnDocumentComplete fires nothing until OnNavigateComplete
    // names the new one.
    m_topFrame = 0;
    return true;
}

void CBrowserView::Refresh() {
    if (m_engine->IsReachable()) {
        m_engine->Refresh();
    }
}

void CBrowserView::Stop() {
    if (m_engine->IsReachable()) {
        m_engine->Stop();
    }
}

void CBrowserView::FocusPage() {
    if (m_engine->IsReachable()) {
        m_engine->FocusPage();
    }
}

void CBrowserView::MoveWindow(int x, int y, int width, int height, bool repaint) {
    m_engine->Move(x, y, width, height, repaint);
}

bool CBrowserView::PreTranslateMessage(const WindowMessage& message) {
    const bool keyboard = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
    const bool mouse = message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST;
    if (!keyboard && !mouse) {
        return false;
    }
    // Input for windows outside the engine returns false and is left to the caller's message loop.
    if (!m_engine->OwnsWindow(message.hwnd)) {
        return false;
    }
    return m_engine->ForwardMessage(message);
}

void CBrowserView::OnBeforeNavigate(platform::FrameId, const std::wstring& url, bool& cancel) {
    // Cleared first so that a cancel from an earlier navigation does not carry over to this one.
    m_cancelNavigation = false;
    // Script addresses and the blank page are the engine's own business;
    // both tests are case-sensitive prefixes.
    if (!StartsWith(url, L"javascript") && !StartsWith(url, kBlankPage)) {
        m_url = url;
        m_notify.Fire(WN_BEFORE_NAVIGATE, 0, Self());
    }
    // Fire is synchronous, so the subscribers have answered by now. An address that fired no event
    // leaves the flag false.
    if (m_cancelNavigation) {
        cancel = true;
    }
}

void CBrowserView::OnNavigateComplete(platform::FrameId frame, const std::wstring& url) {
    // The first completed navigation after Navigate, other than the blank
    // page itself, names the top frame.
    if (m_navigatePending && url != kBlankPage) {
        m_url = url;
        // The state is settled before Fire: a subscriber that calls Navigate from its handler
        // keeps its new pending mark and cleared top frame.
        m_navigatePending = false;
        m_topFrame = frame;
        m_notify.Fire(WN_NAVIGATE_COMPLETE, 0, Self());
    }
    // Done for each completed navigation, including inner frames and the blank page.
    if (m_engine->IsReachable()) {
        m_engine->InstallDocumentHandler();
    }
}

void CBrowserView::OnDocumentComplete(platform::FrameId frame, const std::wstring& url) {
    // 0 means that no top frame is known yet; without the first test a frame numbered 0 would
    // match it.
    if (frame != 0 && frame == m_topFrame) {
        m_url = url;
        m_notify.Fire(WN_DOCUMENT_COMPLETE, 0, Self());
    }
    if (m_hideScrollBars && m_engine->IsReachable()) {
        m_engine->HideScrollBars(frame);
    }
}

void CBrowserView::OnNavigateError(platform::FrameId, const std::wstring& url, std::int32_t status,
                                   bool& cancel) {
    // An aborted navigation fires no event and leaves both m_url and cancel as they were.
    if (status == platform::kNavigationAborted) {
        return;
    }
    m_url = url;
    m_notify.Fire(WN_NAVIGATE_ERROR, 0, Self());
    // No error page of the engine's own.
    cancel = true;
}

void CBrowserView::OnTitleChange(const std::wstring& title) {
    // This event carries the title in place of the view. The pointer belongs to the caller's
    // string, so a subscriber that needs the text later must copy it.
    m_notify.Fire(WN_TITLE_CHANGE, 0, reinterpret_cast<NotifyParam>(title.c_str()));
}

void CBrowserView::OnGetExternal(void** dispatchSlot) {
    m_notify.Fire(WN_GET_EXTERNAL, reinterpret_cast<NotifyWParam>(dispatchSlot), Self());
}

void CBrowserView::OnProcessTerminated() {
    m_notify.Fire(WN_PROCESS_TERMINATED, 0, Self());
}

bool CBrowserView::OnFullScreen(bool enter) {
    m_acceptFullScreen = false;
    m_notify.Fire(WN_FULL_SCREEN, enter ? 1 : 0, Self());
    return enter && m_acceptFullScreen;
}
