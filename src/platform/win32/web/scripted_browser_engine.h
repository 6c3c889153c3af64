#pragma once
// Implements platform::IBrowserEngine and IBrowserFactory for the test build
// of the Windows program: a small scripted engine in place of the WebBrowser
// control, which cannot show a page under Wine. It fetches each address with
// WinINet and raises the engine events a browser would, reads the page's title
// and meta refresh, and paints its child window in the page's body colour, so
// a screenshot shows where the page is.
//
// Cannot: run scripts or draw page content; it has no sub-frames, scroll bars,
// document handler or external object, never ends a process or asks for full
// screen, and consumes no forwarded message.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/browser_engine.h"
#include "platform/http_client.h"
#include "platform/window_system.h"

namespace win32platform {

class CScriptedBrowserEngine final : public platform::IBrowserEngine {
public:
    // The window system hands the fetched pages to the main thread; both
    // parts must outlive every engine's workers (the process's do).
    CScriptedBrowserEngine(platform::IWindowSystem& windows, platform::IHttpClient& http);
    CScriptedBrowserEngine(const CScriptedBrowserEngine&) = delete;
    CScriptedBrowserEngine& operator=(const CScriptedBrowserEngine&) = delete;
    ~CScriptedBrowserEngine() override;

    WindowHandle Create(const std::wstring& initialUrl, const WindowRect& rect, WindowHandle parent,
                        platform::IBrowserEvents& events) override;
    bool IsReachable() override { return m_window != nullptr; }
    bool Navigate(const std::wstring& url) override;
    void SetSilent() override {}
    void Refresh() override;
    void Stop() override;
    void FocusPage() override;
    void InstallDocumentHandler() override {}
    void HideScrollBars(platform::FrameId) override {}
    void Move(int x, int y, int width, int height, bool repaint) override;
    WindowHandle GetWindow() override { return reinterpret_cast<WindowHandle>(m_window); }
    bool OwnsWindow(WindowHandle window) override;
    bool ForwardMessage(const WindowMessage&) override { return false; }

    // What a fetch came back with, on the worker that made it.
    struct Answer {
        bool answered = false;
        std::uint32_t status = 0;
        // The WinINet (or system) error of a fetch that got no answer.
        std::uint32_t error = 0;
        std::string body;
    };

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Raises before-navigate and, unless cancelled, fetches the address.
    void Begin(std::uint64_t generation, const std::wstring& url);
    void Fetch(std::uint64_t generation, const std::wstring& url);
    void Finish(std::uint64_t generation, const std::wstring& url, const Answer& answer);
    void Paint();

    platform::IWindowSystem& m_windows;
    platform::IHttpClient& m_http;
    platform::IBrowserEvents* m_events = nullptr;
    HWND m_window = nullptr;
    // Expires with the engine: work handed back by a worker checks it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Counts navigations; the work of an older one is dropped.
    std::uint64_t m_generation = 0;
    std::wstring m_address;
    COLORREF m_background = RGB(255, 255, 255);
    std::wstring m_refreshUrl;
    std::uint64_t m_refreshGeneration = 0;
};

class CScriptedBrowserFactory : public platform::IBrowserFactory {
public:
    CScriptedBrowserFactory(platform::IWindowSystem& windows, platform::IHttpClient& http)
        : m_windows(windows), m_http(http) {}
    std::unique_ptr<platform::IBrowserEngine> NewEngine() override;

private:
    platform::IWindowSystem& m_windows;
    platform::IHttpClient& m_http;
};

}  // namespace win32platform
