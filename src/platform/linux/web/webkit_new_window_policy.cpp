// New windows and foreign schemes of WebKit views.

#include "platform/linux/web/webkit_new_window_policy.h"

#include <string>

#include "base/diagnostics.h"
#include "base/outside_addresses.h"
#include "platform/linux/files/utf8.h"

namespace gtkplatform {

namespace {

// A missing request or address becomes an empty string, so neither caller has to check for null.
std::wstring AddressOf(WebKitNavigationAction* action) {
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* url = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
    return DecodeUtf8Lenient(url != nullptr ? url : "");
}

void HandOn(platform::IShell* shell, const std::wstring& url, bool byClick,
            const std::wstring& what) {
    if (shell != nullptr) {
        OpenOutsideAddress(*shell, url, byClick, what);
    } else {
        Diagnose(L"page asking for a " + what + L" to " + url, L"ignored: no shell");
    }
}

GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer shell) {
    // Every address goes to HandOn here, page addresses included, since a new window is never
    // loaded in the view.
    HandOn(static_cast<platform::IShell*>(shell), AddressOf(action),
           webkit_navigation_action_is_user_gesture(action) != FALSE, L"new window");
    // No web view: WebKit opens nothing and the page's window.open gets null.
    return nullptr;
}

}  // namespace

void WatchNewWindows(WebKitWebView* view, platform::IShell* shell) {
    g_signal_connect(view, "create", G_CALLBACK(&OnCreate), shell);
}

bool HandOnForeignNavigation(WebKitNavigationAction* action, platform::IShell* shell) {
    const std::wstring url = AddressOf(action);
    // A page address returns before HandOn, so the view follows it itself. For any other, such as
    // a mailto: link, the result is true even when the shell is null, as the caller must ignore
    // the navigation either way.
    if (IsPageAddress(url)) {
        return false;
    }
    HandOn(shell, url, webkit_navigation_action_is_user_gesture(action) != FALSE, L"link");
    return true;
}

}  // namespace gtkplatform
