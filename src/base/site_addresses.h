#pragma once
// The addresses of the game's sites: "http://", a host of the build settings
// and a fixed path. Every address the program composes on one of its hosts
// is made here.

#include <string>

inline constexpr wchar_t kHttpScheme[] = L"http://";

// "http://" + host + path.
std::wstring SiteAddress(const wchar_t* host, const wchar_t* path);

// The game-client page on the game-site host, "http://" included; also the
// base of the login address.
std::wstring GameClientPageUrl();
// The game-client host followed by a slash: how an address without its
// "http://" begins when it is on the game-client page's host.
std::wstring GameClientPrefix();
