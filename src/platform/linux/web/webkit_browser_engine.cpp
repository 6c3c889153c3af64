// The WebKitGTK browser engine: event mapping and commands (see the header
// for what it implements and what it cannot).

#include "platform/linux/web/webkit_browser_engine.h"

#include "base/diagnostics.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/web/webkit_context_menu.h"
#include "platform/linux/web/webkit_dpi_zoom.h"
#include "platform/linux/web/webkit_error_status.h"
#include "platform/linux/web/webkit_new_window_policy.h"
#include "platform/linux/web/webkit_reload_keys.h"

namespace gtkplatform {

namespace {

// Scroll bars of every frame's document stay hidden (scripts can still
// scroll the page); elements that scroll inside a page keep theirs.
constexpr char kNoScrollBars[] =
    "html, body { overflow: hidden !important; }"
    " html::-webkit-scrollbar, body::-webkit-scrollbar { display: none !important; }";

// A refused full-screen request is ended from here.
constexpr char kLauncherScriptWorld[] = "tarvolen-launcher";
constexpr char kLeaveFullScreen[] =
    "if (document.fullscreenElement) { document.exitFullscreen(); }";

std::wstring Wide(const char* text) {
    return text != nullptr ? DecodeUtf8Lenient(text) : std::wstring();
}

std::string Header(WebKitURIRequest* request, const char* name) {
    SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
    const char* value = headers != nullptr ? soup_message_headers_get_one(headers, name) : nullptr;
    return value != nullptr ? value : std::string();
}

std::string Text(const char* text) {
    return text != nullptr ? text : std::string();
}

}  // namespace

CWebKitBrowserEngine::CWebKitBrowserEngine(IGtkChildHost& host, CWebKitSession& session)
    : m_host(host), m_session(session) {}

CWebKitBrowserEngine::~CWebKitBrowserEngine() {
    if (!m_view) {
        return;
    }
    g_signal_handlers_disconnect_by_data(m_view.Get(), this);
    // The window system forgets the child's handle when the view is
    // destroyed (here, or earlier with its parent window): never by the
    // handle value, which may belong to another window by now.
    if (!m_destroyed) {
        gtk_widget_destroy(m_view.Get());
    }
}

WindowHandle CWebKitBrowserEngine::Create(const std::wstring& initialUrl, const WindowRect& rect,
                                          WindowHandle parent, platform::IBrowserEvents& events) {
    if (m_view) {
        return nullptr;
    }
    // The view and its first load come before the parent's widgets: the
    // first load starts the web processes, which then start up while the
    // windows get their widgets and their theme.
    if (!m_host.PrepareChild(parent)) {
        return nullptr;
    }
    m_events = &events;
    m_content.Reset(webkit_user_content_manager_new());
    // Related to a view that is there already, so both share one web process.
    WebKitWebView* related = m_session.RelatedView();
    // Games start their sound at load, as the Windows control lets them.
    CGObjectPtr<WebKitWebsitePolicies> policies(
        webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));
    m_view = CGObjectPtr<GtkWidget>::Share(GTK_WIDGET(
        related != nullptr
            ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "user-content-manager",
                           m_content.Get(), "website-policies", policies.Get(), nullptr)
            : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", m_session.Context(),
                           "user-content-manager", m_content.Get(), "website-policies",
                           policies.Get(), nullptr)));
    m_session.AddView(View());
    GtkWidget* widget = m_view.Get();
    g_signal_connect(widget, "decide-policy", G_CALLBACK(&OnResponsePolicy), this);
    g_signal_connect(widget, "decide-policy", G_CALLBACK(&OnDecidePolicy), this);
    g_signal_connect(widget, "web-process-terminated", G_CALLBACK(&OnWebProcessTerminated), this);
    g_signal_connect(widget, "load-changed", G_CALLBACK(&OnLoadChanged), this);
    g_signal_connect(widget, "load-failed", G_CALLBACK(&OnLoadFailed), this);
    g_signal_connect(widget, "notify::title", G_CALLBACK(&OnTitleChanged), this);
    g_signal_connect(widget, "script-dialog", G_CALLBACK(&OnScriptDialog), this);
    g_signal_connect(widget, "context-menu", G_CALLBACK(&OnContextMenu), this);
    g_signal_connect(widget, "destroy", G_CALLBACK(&OnDestroyed), this);
    g_signal_connect(widget, "enter-fullscreen", G_CALLBACK(&OnEnterFullScreen), this);
    g_signal_connect(widget, "leave-fullscreen", G_CALLBACK(&OnLeaveFullScreen), this);
    ConnectReloadKeys(View());
    m_printPolicy.Attach(View());
    WatchNewWindows(View(), m_session.Shell());
    m_session.Downloads().Watch(View());
    // The page is no drop target.
    gtk_drag_dest_unset(widget);
    KeepPageAtProgramPixels(View());
    gtk_widget_set_size_request(widget, rect.right - rect.left, rect.bottom - rect.top);
    if (!initialUrl.empty()) {
        webkit_web_view_load_uri(View(), EncodeUtf8(initialUrl).c_str());
    }
    GtkFixed* container = m_host.ChildContainer(parent);
    if (container == nullptr) {
        return nullptr;
    }
    gtk_fixed_put(container, widget, rect.left, rect.top);
    gtk_widget_show(widget);
    m_window = m_host.RegisterChild(parent, widget);
    return m_window;
}

bool CWebKitBrowserEngine::IsReachable() {
    return m_view && !m_destroyed;
}

bool CWebKitBrowserEngine::Navigate(const std::wstring& url) {
    const std::string address = EncodeUtf8(url);
    if (!IsReachable() || address.empty() || g_uri_peek_scheme(address.c_str()) == nullptr) {
        return false;
    }
    webkit_web_view_load_uri(View(), address.c_str());
    return true;
}

void CWebKitBrowserEngine::SetSilent() {
    m_silent = true;
}

void CWebKitBrowserEngine::Refresh() {
    if (IsReachable()) {
        webkit_web_view_reload(View());
    }
}

void CWebKitBrowserEngine::Stop() {
    if (IsReachable()) {
        webkit_web_view_stop_loading(View());
    }
}

void CWebKitBrowserEngine::FocusPage() {
    if (IsReachable()) {
        gtk_widget_grab_focus(m_view.Get());
    }
}

void CWebKitBrowserEngine::InstallDocumentHandler() {
    m_pageMenus = true;
}

void CWebKitBrowserEngine::HideScrollBars(platform::FrameId) {
    // One style sheet serves every frame, present and future.
    if (!IsReachable() || m_scrollBarsHidden) {
        return;
    }
    WebKitUserStyleSheet* sheet =
        webkit_user_style_sheet_new(kNoScrollBars, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                    WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(m_content.Get(), sheet);
    webkit_user_style_sheet_unref(sheet);
    m_scrollBarsHidden = true;
}

void CWebKitBrowserEngine::Move(int x, int y, int width, int height, bool repaint) {
    if (!IsReachable()) {
        return;
    }
    GtkWidget* widget = m_view.Get();
    GtkWidget* parent = gtk_widget_get_parent(widget);
    if (parent != nullptr && GTK_IS_FIXED(parent)) {
        gtk_fixed_move(GTK_FIXED(parent), widget, x, y);
    }
    gtk_widget_set_size_request(widget, width, height);
    if (repaint) {
        gtk_widget_queue_draw(widget);
    }
}

WindowHandle CWebKitBrowserEngine::GetWindow() {
    return m_window;
}

bool CWebKitBrowserEngine::OwnsWindow(WindowHandle window) {
    return window != nullptr && window == m_window;
}

bool CWebKitBrowserEngine::ForwardMessage(const WindowMessage&) {
    return false;
}

WebKitWebView* CWebKitBrowserEngine::View() const {
    return m_view ? WEBKIT_WEB_VIEW(m_view.Get()) : nullptr;
}

gboolean CWebKitBrowserEngine::OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                              WebKitPolicyDecisionType type, gpointer self) {
    auto* engine = static_cast<CWebKitBrowserEngine*>(self);
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        return FALSE;  // new windows and responses: WebKit's default
    }
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    CWebKitFrameTracker::Navigation navigation;
    navigation.url = Text(webkit_uri_request_get_uri(request));
    navigation.referrer = Header(request, "Referer");
    navigation.viewUrl = Text(webkit_web_view_get_uri(view));
    navigation.isRedirect = webkit_navigation_action_is_redirect(action) != FALSE;
    navigation.isOtherType =
        webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_OTHER;
    const platform::FrameId frame = engine->m_frames.FrameOf(navigation);
    bool cancel = false;
    engine->m_events->OnBeforeNavigate(frame, DecodeUtf8Lenient(navigation.url), cancel);
    // A scheme no page is made of (mailto:) is handed on, never loaded, so
    // it is no load error either.
    if (!cancel && !HandOnForeignNavigation(action, engine->m_session.Shell())) {
        return FALSE;
    }
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

void CWebKitBrowserEngine::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event,
                                         gpointer self) {
    auto* engine = static_cast<CWebKitBrowserEngine*>(self);
    const char* uri = webkit_web_view_get_uri(view);
    if (event == WEBKIT_LOAD_STARTED) {
        engine->m_loadFailed = false;
    } else if (event == WEBKIT_LOAD_COMMITTED) {
        engine->m_frames.MainCommitted(Text(uri));
        engine->m_events->OnNavigateComplete(CWebKitFrameTracker::kMainFrame, Wide(uri));
    } else if (event == WEBKIT_LOAD_FINISHED) {
        engine->m_frames.MainFinished();
        if (engine->m_loadFailed) {
            engine->m_loadFailed = false;
            return;
        }
        engine->m_events->OnDocumentComplete(CWebKitFrameTracker::kMainFrame, Wide(uri));
    }
}

gboolean CWebKitBrowserEngine::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* failingUri,
                                            GError* error, gpointer self) {
    auto* engine = static_cast<CWebKitBrowserEngine*>(self);
    // WebKit reports the end of the failed load as finished right after this.
    engine->m_loadFailed = true;
    const std::int32_t status = NavigationStatusOf(error);
    if (status != platform::kNavigationAborted) {
        Diagnose(L"WebKit loading " + Wide(failingUri),
                 error != nullptr ? Wide(error->message) : std::wstring(L"unknown error"));
    }
    bool cancel = false;
    engine->m_events->OnNavigateError(CWebKitFrameTracker::kMainFrame, Wide(failingUri), status,
                                      cancel);
    // TRUE: handled, WebKit shows no error page of its own.
    return cancel ? TRUE : FALSE;
}

void CWebKitBrowserEngine::OnTitleChanged(GObject* view, GParamSpec*, gpointer self) {
    auto* engine = static_cast<CWebKitBrowserEngine*>(self);
    engine->m_events->OnTitleChange(Wide(webkit_web_view_get_title(WEBKIT_WEB_VIEW(view))));
}

gboolean CWebKitBrowserEngine::OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog,
                                              gpointer self) {
    auto* engine = static_cast<CWebKitBrowserEngine*>(self);
    if (!engine->m_silent) {
        return FALSE;
    }
    // Unanswered: an alert is dismissed, a confirmation and a prompt are
    // declined; a question before leaving a page lets the page go, as
    // nobody can be asked.
    if (webkit_script_dialog_get_dialog_type(dialog) ==
        WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
    }
    return TRUE;
}

gboolean CWebKitBrowserEngine::OnContextMenu(WebKitWebView* view, WebKitContextMenu* menu,
                                             GdkEvent*, WebKitHitTestResult* hit, gpointer self) {
    auto* engine = static_cast<CWebKitBrowserEngine*>(self);
    // TRUE: handled, no menu.
    if (!engine->m_pageMenus) {
        return TRUE;
    }
    return TrimPageMenu(view, menu, hit, engine->m_session.Shell(), engine->m_session.Downloads())
               ? FALSE
               : TRUE;
}

void CWebKitBrowserEngine::OnDestroyed(GtkWidget*, gpointer self) {
    static_cast<CWebKitBrowserEngine*>(self)->m_destroyed = true;
}

gboolean CWebKitBrowserEngine::OnEnterFullScreen(WebKitWebView* view, gpointer self) {
    auto* engine = static_cast<CWebKitBrowserEngine*>(self);
    if (engine->m_events->OnFullScreen(true)) {
        // Taken: WebKit puts the top-level window in full screen too.
        return FALSE;
    }
    // TRUE keeps the window as it is, but WebKit still shows the element
    // over the whole view: the page is taken out of full screen again, from
    // a script world of the launcher's own that the page cannot change.
    webkit_web_view_evaluate_javascript(view, kLeaveFullScreen, -1, kLauncherScriptWorld, nullptr,
                                        nullptr, nullptr, nullptr);
    return TRUE;
}

gboolean CWebKitBrowserEngine::OnLeaveFullScreen(WebKitWebView*, gpointer self) {
    static_cast<CWebKitBrowserEngine*>(self)->m_events->OnFullScreen(false);
    return FALSE;
}

}  // namespace gtkplatform
