#pragma once
// The embedded browser of the login and game windows. It turns the engine's
// navigation events into the numbered event stream of its event source
// (m_notify), keeps the current address and the top frame of the last
// navigation, and cancels what its subscribers ask it to cancel.

#include <memory>
#include <string>

#include "platform/browser_engine.h"
#include "platform/platform.h"
#include "ui/browser/web_notify.h"

class CBrowserView : public platform::IBrowserEvents {
public:
    explicit CBrowserView(platform::IBrowserFactory& factory);
    ~CBrowserView() override;
    CBrowserView(const CBrowserView&) = delete;
    CBrowserView& operator=(const CBrowserView&) = delete;

    // Creates the browser window at the rectangle of the parent's client
    // area on the address; null on failure.
    WindowHandle Create(const std::wstring& url, const WindowRect& rect, WindowHandle parent);
    bool Navigate(const std::wstring& url);
    void Refresh();
    // Stops the load in progress; no error event follows.
    void Stop();
    std::wstring GetUrl() const { return m_url; }
    void FocusPage();
    // True when the page consumed the queued message; it must then not be
    // translated or dispatched.
    bool PreTranslateMessage(const WindowMessage& message);
    // MoveWindow of the browser window.
    void MoveWindow(int x, int y, int width, int height, bool repaint);
    WindowHandle GetHWND() const;

    CWebNotify m_notify;
    // Written by subscribers during WN_BEFORE_NAVIGATE.
    bool m_cancelNavigation = false;
    // Written by subscribers during WN_FULL_SCREEN with wparam 1: true takes
    // the page's request; nobody taking it refuses it.
    bool m_acceptFullScreen = false;

    // The engine's events.
    void OnBeforeNavigate(platform::FrameId frame, const std::wstring& url, bool& cancel) override;
    void OnNavigateComplete(platform::FrameId frame, const std::wstring& url) override;
    void OnDocumentComplete(platform::FrameId frame, const std::wstring& url) override;
    void OnNavigateError(platform::FrameId frame, const std::wstring& url, std::int32_t status,
                         bool& cancel) override;
    void OnTitleChange(const std::wstring& title) override;
    void OnGetExternal(void** dispatchSlot) override;
    void OnProcessTerminated() override;

    bool OnFullScreen(bool enter) override;

    bool IsNavigatePending() const { return m_navigatePending; }
    platform::FrameId TopFrame() const { return m_topFrame; }

private:
    NotifyParam Self() { return reinterpret_cast<NotifyParam>(this); }

    std::unique_ptr<platform::IBrowserEngine> m_engine;
    bool m_navigatePending = false;
    platform::FrameId m_topFrame = 0;
    std::wstring m_url;
    const bool m_hideScrollBars = true;
};
