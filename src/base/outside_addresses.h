#pragma once
// Addresses that the launcher's own browser views do not show: new windows
// a page asks for, and links to schemes no page is made of. A player's
// click hands web pages to the player's browser (as the link buttons do) and
// mail addresses to the desktop's mail handler; everything else is dropped
// with a line on the diagnostic channel. Both builds' engines use these
// rules, so a page meets the same launcher on each.

#include <string>

#include "platform/shell.h"

enum class EOutsideRoute {
    Browser,      // http and https
    MailHandler,  // mailto
    Ignored,      // every other scheme, and text without a scheme
};

// The route of an address by its scheme (letters compared without case).
EOutsideRoute OutsideRouteOf(const std::wstring& url);

// Whether a browser view loads the address itself: the schemes pages are
// made of (http, https, about, data, blob, file, javascript). Any other
// address is no page, and a navigation to it is handed on, never loaded.
bool IsPageAddress(const std::wstring& url);

// Carries out the route of an address the page asked for. byClick: the
// player's click (a user gesture) asked for it; without one nothing is
// opened. what names the request in the log ("new window", "link").
// True when the address was handed on.
bool OpenOutsideAddress(platform::IShell& shell, const std::wstring& url, bool byClick,
                        const std::wstring& what);
