#pragma once
// A helper of CWebKitBrowserEngine: the one browser key the views have: F5, or
// Ctrl+R, reloads the current page, as the Windows control does on F5 by
// itself. WebKitGTK binds no such key, and no other key of a browser is given
// to the views.

#include <webkit2/webkit2.h>

namespace gtkplatform {

// Whether the key press asks for a reload: F5, or R with Control, neither
// with Alt or Super.
bool IsReloadKey(guint keyval, guint state);

// Makes the view reload its page on those keys; the page does not see them.
void ConnectReloadKeys(WebKitWebView* view);

}  // namespace gtkplatform
