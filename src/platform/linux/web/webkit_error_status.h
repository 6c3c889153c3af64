#pragma once
// A helper of CWebKitBrowserEngine: the navigation status the browser view is
// given for a WebKitGTK load error: the aborted status for loads that were
// cancelled (a newer load, a stop, or a navigation or response refused by
// policy), and for every other error a negative status in the style of the
// Windows control's Internet errors (cannot connect, not found, timed out, bad
// certificate, unknown protocol, and a general download failure for the rest).
//
// Cannot: give every Internet error of the Windows control: the rest share the
// general failure. HTTP error statuses are no load errors for WebKit: the
// server's page is shown, and the engine reports those itself.

#include <glib.h>

#include <cstdint>

namespace gtkplatform {

std::int32_t NavigationStatusOf(const GError* error);

}  // namespace gtkplatform
