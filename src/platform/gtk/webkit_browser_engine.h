#pragma once
// The browser engine on WebKitGTK 4.1: a WebKitWebView placed in the client
// area of a window of the window system.
//
// Implements: before-navigate for every navigation action of the main frame
// and of sub-frames (decide-policy), with cancel; navigate-complete when the
// main frame commits; document-complete when the main frame finishes, not
// for a load that failed; navigate-error from load-failed (cancelled loads
// with the aborted status; cancel suppresses WebKit's own error page);
// title changes; navigate, reload, focus, hidden scroll bars (a user style
// sheet for all frames), no drop target, no page dialogs after SetSilent, no
// context menu until the document handler is installed and then the page's
// menu without navigation entries (webkit_context_menu.h), moving; new
// windows and foreign schemes handed on (webkit_new_window_policy.h) and
// downloads in the session's hands (webkit_downloads.h).
//
// Cannot: report the page's external object (WebKit has no such request;
// OnGetExternal is never raised); report load errors or completions of
// sub-frames (WebKitGTK reports loads of the main frame only); tell
// sub-frames apart exactly (see CWebKitFrameTracker). ForwardMessage always
// answers false: the web view receives its keys from GTK itself, so no
// queued message is ever consumed through this path.

#include <webkit2/webkit2.h>

#include "platform/browser_engine.h"
#include "platform/gtk/g_object_ptr.h"
#include "platform/gtk/gtk_child_host.h"
#include "platform/gtk/webkit_frame_tracker.h"
#include "platform/gtk/webkit_session.h"

namespace gtkplatform {

class CWebKitBrowserEngine : public platform::IBrowserEngine {
public:
    CWebKitBrowserEngine(IGtkChildHost& host, CWebKitSession& session);
    ~CWebKitBrowserEngine() override;

    CWebKitBrowserEngine(const CWebKitBrowserEngine&) = delete;
    CWebKitBrowserEngine& operator=(const CWebKitBrowserEngine&) = delete;

    WindowHandle Create(const std::wstring& initialUrl, const WindowRect& rect, WindowHandle parent,
                        platform::IBrowserEvents& events) override;
    bool IsReachable() override;
    bool Navigate(const std::wstring& url) override;
    void SetSilent() override;
    void Refresh() override;
    void FocusPage() override;
    void InstallDocumentHandler() override;
    void HideScrollBars(platform::FrameId frame) override;
    void Move(int x, int y, int width, int height, bool repaint) override;
    WindowHandle GetWindow() override;
    bool OwnsWindow(WindowHandle window) override;
    bool ForwardMessage(const WindowMessage& message) override;

    // The web view itself; null before Create.
    WebKitWebView* View() const;

private:
    static gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent event, gchar* failingUri,
                                 GError* error, gpointer self);
    static void OnTitleChanged(GObject* view, GParamSpec* property, gpointer self);
    static gboolean OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer self);
    static gboolean OnContextMenu(WebKitWebView* view, WebKitContextMenu* menu, GdkEvent* event,
                                  WebKitHitTestResult* hit, gpointer self);
    static void OnDestroyed(GtkWidget* widget, gpointer self);

    IGtkChildHost& m_host;
    CWebKitSession& m_session;
    platform::IBrowserEvents* m_events = nullptr;
    CGObjectPtr<WebKitUserContentManager> m_content;
    CGObjectPtr<GtkWidget> m_view;
    WindowHandle m_window = nullptr;
    CWebKitFrameTracker m_frames;
    bool m_destroyed = false;
    bool m_silent = false;
    bool m_pageMenus = false;
    bool m_scrollBarsHidden = false;
    // A load failed; the finish that WebKit reports after it is no document.
    bool m_loadFailed = false;
};

}  // namespace gtkplatform
