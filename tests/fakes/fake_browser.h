#pragma once
// A scripted browser engine: tests raise the raw engine events by hand and
// read back the commands the view gave it.

#include <memory>
#include <string>
#include <vector>

#include "platform/browser_engine.h"

class FakeBrowserEngine : public platform::IBrowserEngine {
public:
    WindowHandle Create(const std::wstring& initialUrl, const WindowRect& rect, WindowHandle parent,
                        platform::IBrowserEvents& events) override;
    bool IsReachable() override { return reachable && m_events != nullptr; }
    bool Navigate(const std::wstring& url) override;
    void SetSilent() override { log.push_back(L"silent"); }
    void Refresh() override { log.push_back(L"refresh"); }
    void Stop() override { log.push_back(L"stop"); }
    void FocusPage() override { log.push_back(L"focus"); }
    void InstallDocumentHandler() override { log.push_back(L"document handler"); }
    void HideScrollBars(platform::FrameId frame) override;
    void Move(int x, int y, int width, int height, bool repaint) override;
    WindowHandle GetWindow() override { return m_window; }
    bool OwnsWindow(WindowHandle window) override {
        return window != nullptr && (window == m_window || window == pageWindow);
    }
    bool ForwardMessage(const WindowMessage& message) override;

    // The raw events, as the engine would raise them. Cancel results are
    // returned.
    bool BeforeNavigate(platform::FrameId frame, const std::wstring& url);
    void NavigateComplete(platform::FrameId frame, const std::wstring& url);
    void DocumentComplete(platform::FrameId frame, const std::wstring& url);
    bool NavigateError(platform::FrameId frame, const std::wstring& url, std::int32_t status);
    void TitleChange(const std::wstring& title);
    void ProcessTerminated();

    // The page asks for full screen or has left it; true when taken.
    bool FullScreen(bool enter);

    bool reachable = true;
    bool navigateSucceeds = true;
    bool consumeForwarded = false;
    WindowHandle pageWindow = nullptr;
    WindowRect createdAt;
    WindowHandle parent = nullptr;
    std::wstring createdWith;
    WindowRect placement;
    std::vector<std::wstring> navigations;
    std::vector<MessageId> forwarded;
    std::vector<std::wstring> log;

private:
    platform::IBrowserEvents* m_events = nullptr;
    WindowHandle m_window = nullptr;
};

class FakeBrowserFactory : public platform::IBrowserFactory {
public:
    std::unique_ptr<platform::IBrowserEngine> NewEngine() override;
    // Every engine made, in order; owned by the views.
    std::vector<FakeBrowserEngine*> engines;
};
