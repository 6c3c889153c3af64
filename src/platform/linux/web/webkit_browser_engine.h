#pragma once
// The browser engine on WebKitGTK 4.1: a WebKitWebView placed in the client
// area of a window of the window system.
//
// Implements: before-navigate for every navigation action of the main frame
// and of sub-frames (decide-policy), with cancel; navigate-complete when the
// main frame commits; document-complete when the main frame finishes, not for
// a load that failed; navigate-error from load-failed (cancelled loads with
// the aborted status; cancel suppresses WebKit's own error page) and from an
// HTTP error status (400 and above) of the main frame's document, with the
// status code as the error's status (cancel: the server's page is not shown);
// the end of the web process (the next load starts a new one); title changes;
// navigate, reload, stop, focus, hidden scroll bars of every frame's document
// (a user style sheet; scrolling elements inside a page keep theirs),
// autoplay with sound, no drop target, no page dialogs after SetSilent, no
// context menu until the document handler is installed and then the page's
// menu without navigation entries (webkit_context_menu.h), moving; new
// windows and foreign schemes handed on (webkit_new_window_policy.h);
// downloads in the session's hands (webkit_downloads.h); F5 and Ctrl+R reload
// the page (webkit_reload_keys.h); print requests only after the player's
// input (webkit_print_policy.h); full-screen requests go to the events'
// OnFullScreen, and one taken puts the top-level window in the window
// manager's full-screen state until the page leaves it.
//
// Cannot: report the page's external object (WebKit has no such request;
// OnGetExternal is never raised); report load errors or completions of
// sub-frames (WebKitGTK reports loads of the main frame only); tell
// sub-frames apart exactly (see CWebKitFrameTracker). ForwardMessage always
// answers false: the web view receives its keys from GTK itself, so no
// queued message is ever consumed through this path.

#include <webkit2/webkit2.h>

#include "platform/browser_engine.h"
#include "platform/linux/web/webkit_frame_tracker.h"
#include "platform/linux/web/webkit_print_policy.h"
#include "platform/linux/web/webkit_session.h"
#include "platform/linux/windows/g_object_ptr.h"
#include "platform/linux/windows/gtk_child_host.h"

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
    void Stop() override;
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
    // webkit_http_status.cpp: an HTTP error status of the top document is a
    // navigation error with that status.
    static gboolean OnResponsePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self);
    // webkit_process_recovery.cpp: the web process ended.
    static void OnWebProcessTerminated(WebKitWebView* view,
                                       WebKitWebProcessTerminationReason reason, gpointer self);

    static gboolean OnEnterFullScreen(WebKitWebView* view, gpointer self);
    static gboolean OnLeaveFullScreen(WebKitWebView* view, gpointer self);

    IGtkChildHost& m_host;
    CWebKitSession& m_session;
    platform::IBrowserEvents* m_events = nullptr;
    CGObjectPtr<WebKitUserContentManager> m_content;
    CGObjectPtr<GtkWidget> m_view;
    WindowHandle m_window = nullptr;
    CWebKitFrameTracker m_frames;
    CWebKitPrintPolicy m_printPolicy;
    bool m_destroyed = false;
    bool m_silent = false;
    bool m_pageMenus = false;
    bool m_scrollBarsHidden = false;
    // A load failed; the finish that WebKit reports after it is no document.
    bool m_loadFailed = false;
};

}  // namespace gtkplatform
