// The browser engines of the scripted test build: linked in place of the
// WebBrowser control's choice, so the shipped program holds no trace of it.

#include "platform/win32/web/process_browser_factory.h"
#include "platform/win32/web/scripted_browser_engine.h"

namespace win32platform {

platform::IBrowserFactory& ProcessBrowserFactory(platform::IWindowSystem& windows,
                                                 platform::IHttpClient& http, platform::IShell&) {
    static CScriptedBrowserFactory factory(windows, http);
    return factory;
}

}  // namespace win32platform
