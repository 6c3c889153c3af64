#pragma once
// The game's web pages that the link buttons of both windows open in the
// player's browser. The hosts are build settings and the paths fixed; the
// payment page is the module's, as it carries the server and the player.

#include <string>

#include "platform/shell.h"
#include "ui/forms/window_host.h"

enum class ELinkPage {
    None,
    GiftPack,
    CustomerService,
    Payment,
    Forum,
    OfficialSite,
};

// The page's address; empty for None.
std::wstring LinkPageUrl(ELinkPage page, const IWindowHost& host);
// Hands the page's address to the player's browser; None opens nothing.
void OpenLinkPage(platform::IShell& shell, const IWindowHost& host, ELinkPage page);
