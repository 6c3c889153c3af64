#pragma once
// A helper of CWebKitBrowserEngine: the page's own context menu in the
// launcher's views: no way back, forward, to stop or to reload (a launcher is
// no web browser: going back leaves the login view on a blank panel); its
// entries for new windows hand the address to the player's browser as a
// clicked new-window link does, and its entries for downloads go through the
// session's downloads as the player's choice.
//
// Leaves out: any entry of the launcher's own; the Windows control's menu is
// the system's, this one is WebKit's.

#include <webkit2/webkit2.h>

#include "platform/linux/web/webkit_downloads.h"
#include "platform/shell.h"

namespace gtkplatform {

// Changes the proposed menu in place; false when nothing is left of it (no
// menu is then shown). shell may be null.
bool TrimPageMenu(WebKitWebView* view, WebKitContextMenu* menu, WebKitHitTestResult* hit,
                  platform::IShell* shell, CWebKitDownloads& downloads);

}  // namespace gtkplatform
