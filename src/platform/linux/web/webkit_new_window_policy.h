#pragma once
// A helper of CWebKitBrowserEngine: what a page's requests for other windows
// and other programs come to in a WebKit view: no window of WebKit's ever
// opens; a new window asked for by the player's click (a target="_blank" link,
// window.open in a click handler) and a clicked link to a scheme no page is
// made of (mailto:) are handed on by the rules of outside addresses; without a
// click nothing opens. A navigation the launcher chose not to follow is no
// load error.

#include <webkit2/webkit2.h>

#include "platform/shell.h"

namespace gtkplatform {

// Answers the view's new-window requests from now on; shell (may be null:
// nothing is handed on) must outlive the view.
void WatchNewWindows(WebKitWebView* view, platform::IShell* shell);

// For a navigation the view was going to follow: true when its address is
// no page, so the caller ignores the navigation; the address has then been
// handed on (with a click) or dropped, and logged.
bool HandOnForeignNavigation(WebKitNavigationAction* action, platform::IShell* shell);

}  // namespace gtkplatform
