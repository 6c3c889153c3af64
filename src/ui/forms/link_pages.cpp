#include "ui/forms/link_pages.h"

#include "base/build_settings.h"
#include "base/site_addresses.h"

std::wstring LinkPageUrl(ELinkPage page, const IWindowHost& host) {
    switch (page) {
        case ELinkPage::GiftPack:
            return SiteAddress(kGiftHost, L"/getcard_313.html");
        case ELinkPage::CustomerService:
            return SiteAddress(kServiceHost, L"/service.html");
        case ELinkPage::Payment:
            return host.GetPayUrl();
        case ELinkPage::Forum:
            return SiteAddress(kForumHost, L"/list-3268-1.html");
        case ELinkPage::OfficialSite:
            return SiteAddress(kGameHost, L"/");
        case ELinkPage::None:
            break;
    }
    return std::wstring();
}

void OpenLinkPage(platform::IShell& shell, const IWindowHost& host, ELinkPage page) {
    if (page != ELinkPage::None) {
        shell.OpenUrlInBrowser(LinkPageUrl(page, host));
    }
}
