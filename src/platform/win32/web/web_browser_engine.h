#pragma once
// Implements platform::IBrowserEngine on Windows: the system WebBrowser
// control in a container of the launcher's own (client site, in-place site and
// frame, the two document host handler faces and the event sink), inside a
// "TabBrowser" child window.
//
// Cannot: raise OnProcessTerminated. The control has no event for the end of
// the process that renders its pages, so a crash of it is never reported. Nor
// OnFullScreen: the sink does not listen for the control's full-screen event,
// so no page's request reaches the host.

#include <windows.h>

#include <exdisp.h>
#include <mshtml.h>
#include <ocidl.h>
#include <ole2.h>

#include "platform/browser_engine.h"
#include "platform/win32/web/browser_event_sink.h"
#include "platform/win32/web/com_ptr.h"
#include "platform/win32/web/doc_host_ui_handlers.h"
#include "platform/win32/web/ole_client_site.h"
#include "platform/win32/web/ole_in_place_frame.h"
#include "platform/win32/web/web_browser_host_window.h"

namespace win32platform {

class CWebBrowserEngine final : public platform::IBrowserEngine, private IBrowserHostOwner {
public:
    CWebBrowserEngine();
    CWebBrowserEngine(const CWebBrowserEngine&) = delete;
    CWebBrowserEngine& operator=(const CWebBrowserEngine&) = delete;
    ~CWebBrowserEngine() override;

    WindowHandle Create(const std::wstring& initialUrl, const WindowRect& rect, WindowHandle parent,
                        platform::IBrowserEvents& events) override;
    bool IsReachable() override { return static_cast<bool>(m_browser); }
    bool Navigate(const std::wstring& url) override;
    void SetSilent() override;
    void Refresh() override;
    void Stop() override;
    void FocusPage() override;
    void InstallDocumentHandler() override;
    void HideScrollBars(platform::FrameId frame) override;
    void Move(int x, int y, int width, int height, bool repaint) override;
    WindowHandle GetWindow() override { return reinterpret_cast<WindowHandle>(m_window); }
    bool OwnsWindow(WindowHandle window) override;
    bool ForwardMessage(const WindowMessage& message) override;

    // Where the page's clicked new-window addresses go (none: dropped).
    void SetShell(platform::IShell* shell) { m_sink.SetShell(shell); }

    // The references the control holds on the container's objects; 0 once
    // the control has let go of them all.
    long ContainerReferences() const { return m_count.Current(); }

private:
    bool OnHostCreate(HWND window, const std::wstring& address) override;
    void OnHostDestroy() override;
    void OnHostSetFocus() override;
    void OnHostSize(int width, int height) override;
    bool OnHostForward(MSG& message) override;

    // The control's current document; empty when there is none.
    CComPtr<IHTMLDocument2> CurrentDocument(IWebBrowser2& browser) const;
    void ReleaseControl();

    CSharedRefCount m_count;
    COleInPlaceFrame m_frame;
    COleClientSite m_site;
    CDocumentUiHandler m_documentFace;
    CBrowserEventSink m_sink;

    CComPtr<IOleObject> m_object;
    CComPtr<IOleInPlaceObject> m_inPlaceObject;
    CComPtr<IWebBrowser2> m_browser;
    CComPtr<IConnectionPoint> m_connection;
    DWORD m_cookie = 0;
    HWND m_window = nullptr;
};

}  // namespace win32platform
