#include "ui/forms/link_pages.h"

#include "base/build_settings.h"

namespace {

std::wstring OnHost(const wchar_t* host, const wchar_t* path) {
    return std::wstring(L"http://") + host + path;
}

}  // namespace

std::wstring GiftPackPageUrl() {
    return OnHost(kGiftHost, L"/getcard_313.html");
}

std::wstring CustomerServicePageUrl() {
    return OnHost(kServiceHost, L"/service.html");
}

std::wstring ForumPageUrl() {
    return OnHost(kForumHost, L"/list-3268-1.html");
}

std::wstring OfficialSitePageUrl() {
    return OnHost(kGameHost, L"/");
}

std::wstring GameClientPageUrl() {
    return OnHost(kGameHost, L"/controller/client.php?game_id=313&tpl_type=game");
}

std::wstring GameClientPrefix() {
    return std::wstring(kGameHost) + L"/";
}
