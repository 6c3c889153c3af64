#pragma once
// A helper of CWebKitSession: where the session keeps its cookies: a SQLite
// file in the engine's data folder, so a login the site remembers ("remember
// me", a cookie with an expiry) survives a quit and a restart.
//
// Cannot: keep session cookies beyond the run: WebKit writes only cookies with
// an expiry to the file.

#include <webkit2/webkit2.h>

#include <string>

namespace gtkplatform {

// The cookie file under the data folder.
std::string CookieFileIn(const std::string& dataFolder);

// Gives the data manager's cookies their file under the data folder.
void KeepCookiesIn(WebKitWebsiteDataManager* manager, const std::string& dataFolder);

}  // namespace gtkplatform
