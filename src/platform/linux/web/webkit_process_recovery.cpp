// The end of a view's web process: WebKit keeps the view's last frame on
// screen and loads nothing more until asked; the view's owner decides what
// the player sees next. The next load starts a new web process.

#include "base/diagnostics.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/web/webkit_browser_engine.h"

namespace gtkplatform {

namespace {

const wchar_t* ReasonText(WebKitWebProcessTerminationReason reason) {
    switch (reason) {
        case WEBKIT_WEB_PROCESS_CRASHED:
            return L"the web process crashed";
        case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
            return L"the web process exceeded its memory limit";
        case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
            return L"the web process was ended on request";
    }
    return L"the web process ended";
}

}  // namespace

void CWebKitBrowserEngine::OnWebProcessTerminated(WebKitWebView* view,
                                                  WebKitWebProcessTerminationReason reason,
                                                  gpointer self) {
    auto* engine = static_cast<CWebKitBrowserEngine*>(self);
    const char* uri = webkit_web_view_get_uri(view);
    Diagnose(L"WebKit page " + (uri != nullptr ? DecodeUtf8Lenient(uri) : std::wstring()),
             ReasonText(reason));
    engine->m_loadFailed = false;
    engine->m_events->OnProcessTerminated();
}

}  // namespace gtkplatform
