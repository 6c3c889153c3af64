/*
 * Stands in for a browser engine with no page behind it: commands are written into public vectors,
 * and the event helpers call straight into the events object given to Create, on the caller's
 * stack. Before Create they call nothing, and those with a result return false. URLs passed to
 * Navigate and forwarded message ids go to vectors of their own, so their order against the text
 * log is not kept.
 */
#include "fakes/fake_browser.h"

WindowHandle FakeBrowserEngine::Create(const std::wstring& initialUrl, const WindowRect& rect,
                                       WindowHandle parentWindow,
                                       platform::IBrowserEvents& events) {
    createdWith = initialUrl;
    createdAt = rect;
    placement = rect;
    parent = parentWindow;
    // Not owned: the events object has to outlive the last event raised here.
    m_events = &events;
    // Any distinct value serves as the child window's handle.
    m_window = reinterpret_cast<WindowHandle>(this);
    log.push_back(L"create " + initialUrl);
    return m_window;
}

bool FakeBrowserEngine::Navigate(const std::wstring& url) {
    navigations.push_back(url);
    // The URL is recorded even when the scripted result is a failure.
    return navigateSucceeds;
}

void FakeBrowserEngine::HideScrollBars(platform::FrameId frame) {
    log.push_back(L"hide scroll bars " + std::to_wstring(frame));
}

void FakeBrowserEngine::Move(int x, int y, int width, int height, bool repaint) {
    // Position and size become edges: 10,20 with 300x200 gives right 310 and bottom 220. createdAt
    // keeps the first rectangle.
    placement = WindowRect{x, y, x + width, y + height};
    log.push_back(L"move " + std::to_wstring(x) + L"," + std::to_wstring(y) + L"," +
                  std::to_wstring(width) + L"x" + std::to_wstring(height) +
                  (repaint ? L" repaint" : L""));
}

bool FakeBrowserEngine::ForwardMessage(const WindowMessage& message) {
    forwarded.push_back(message.message);
    return consumeForwarded;
}

bool FakeBrowserEngine::BeforeNavigate(platform::FrameId frame, const std::wstring& url) {
    // A handler that leaves cancel alone lets the navigation go on.
    bool cancel = false;
    if (m_events != nullptr) {
        m_events->OnBeforeNavigate(frame, url, cancel);
    }
    return cancel;
}

void FakeBrowserEngine::NavigateComplete(platform::FrameId frame, const std::wstring& url) {
    if (m_events != nullptr) {
        m_events->OnNavigateComplete(frame, url);
    }
}

void FakeBrowserEngine::DocumentComplete(platform::FrameId frame, const std::wstring& url) {
    if (m_events != nullptr) {
        m_events->OnDocumentComplete(frame, url);
    }
}

bool FakeBrowserEngine::NavigateError(platform::FrameId frame, const std::wstring& url,
                                      std::int32_t status) {
    bool cancel = false;
    if (m_events != nullptr) {
        m_events->OnNavigateError(frame, url, status, cancel);
    }
    return cancel;
}

void FakeBrowserEngine::TitleChange(const std::wstring& title) {
    if (m_events != nullptr) {
        m_events->OnTitleChange(title);
    }
}

bool FakeBrowserEngine::FullScreen(bool enter) {
    return m_events != nullptr && m_events->OnFullScreen(enter);
}

std::unique_ptr<platform::IBrowserEngine> FakeBrowserFactory::NewEngine() {
    auto engine = std::make_unique<FakeBrowserEngine>();
    // Taken before ownership passes to the caller; the pointer dangles once that owner destroys
    // the engine.
    engines.push_back(engine.get());
    return engine;
}

void FakeBrowserEngine::ProcessTerminated() {
    if (m_events != nullptr) {
        m_events->OnProcessTerminated();
    }
}
