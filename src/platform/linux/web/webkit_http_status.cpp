// HTTP error answers of the top document as navigation errors. WebKit shows
// a 404 or 503 page like any other; the Windows control reports its status
// through its navigation-error event, and the login window's error layout
// depends on that.

#include "base/diagnostics.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/web/webkit_browser_engine.h"

namespace gtkplatform {

namespace {

constexpr guint kFirstErrorStatus = 400;

}  // namespace

gboolean CWebKitBrowserEngine::OnResponsePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                                WebKitPolicyDecisionType type, gpointer self) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        return FALSE;
    }
    WebKitResponsePolicyDecision* answer = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!webkit_response_policy_decision_is_main_frame_main_resource(answer)) {
        return FALSE;
    }
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(answer);
    const guint status = response != nullptr ? webkit_uri_response_get_status_code(response) : 0;
    if (status < kFirstErrorStatus) {
        return FALSE;
    }
    auto* engine = static_cast<CWebKitBrowserEngine*>(self);
    const char* uri = webkit_uri_response_get_uri(response);
    const std::wstring url = uri != nullptr ? DecodeUtf8Lenient(uri) : std::wstring();
    Diagnose(L"WebKit loading " + url, L"HTTP status " + std::to_wstring(status));
    // Whatever follows of this load is no completed document.
    engine->m_loadFailed = true;
    bool cancel = false;
    engine->m_events->OnNavigateError(CWebKitFrameTracker::kMainFrame, url,
                                      static_cast<std::int32_t>(status), cancel);
    if (!cancel) {
        return FALSE;  // the server's page is shown
    }
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace gtkplatform
