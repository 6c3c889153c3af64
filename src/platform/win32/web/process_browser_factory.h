#pragma once
// The platform::IBrowserFactory of the Windows program, chosen when it is
// linked: the WebBrowser control's in the shipped program
// (web_browser_factory.cpp), the scripted engine's in the test build
// (scripted_browser_factory.cpp). Made once, on the first call; the shell
// receives the addresses of new windows that the pages ask for.

#include "platform/browser_engine.h"
#include "platform/http_client.h"
#include "platform/shell.h"
#include "platform/window_system.h"

namespace win32platform {

platform::IBrowserFactory& ProcessBrowserFactory(platform::IWindowSystem& windows,
                                                 platform::IHttpClient& http,
                                                 platform::IShell& shell);

}  // namespace win32platform
