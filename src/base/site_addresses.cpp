#include "base/site_addresses.h"

#include "base/build_settings.h"

std::wstring SiteAddress(const wchar_t* host, const wchar_t* path) {
    return std::wstring(kHttpScheme) + host + path;
}

std::wstring GameClientPageUrl() {
    return SiteAddress(kGameHost, L"/controller/client.php?game_id=313&tpl_type=game");
}

std::wstring GameClientPrefix() {
    return std::wstring(kGameHost) + L"/";
}
