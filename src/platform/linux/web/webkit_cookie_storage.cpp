// The WebKit session's persistent cookie file.

#include "platform/linux/web/webkit_cookie_storage.h"

#include <glib/gstdio.h>

namespace gtkplatform {

std::string CookieFileIn(const std::string& dataFolder) {
    return dataFolder + "/cookies.sqlite";
}

void KeepCookiesIn(WebKitWebsiteDataManager* manager, const std::string& dataFolder) {
    if (manager == nullptr || dataFolder.empty()) {
        return;
    }
    // WebKit makes the file, not its folder, and the network process may
    // open it before any page has written other data.
    g_mkdir_with_parents(dataFolder.c_str(), 0700);
    webkit_cookie_manager_set_persistent_storage(
        webkit_website_data_manager_get_cookie_manager(manager), CookieFileIn(dataFolder).c_str(),
        WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
}

}  // namespace gtkplatform
