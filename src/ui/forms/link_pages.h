#pragma once
// The game's web pages that the link buttons open in the player's browser,
// and the game-client page the URL-skip rule compares with. The hosts are
// build settings; the paths are fixed.

#include <string>

std::wstring GiftPackPageUrl();
std::wstring CustomerServicePageUrl();
std::wstring ForumPageUrl();
// The game site's home page.
std::wstring OfficialSitePageUrl();
// The game-client page, "http://" included.
std::wstring GameClientPageUrl();
// The game-client host followed by a slash: how an address without its
// "http://" begins when it is on the game-client page's host.
std::wstring GameClientPrefix();
