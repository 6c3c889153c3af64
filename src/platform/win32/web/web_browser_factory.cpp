// The Windows browser factory. Implements: a new, not yet created,
// WebBrowser engine per call, and the program's choice of it. Cannot: share
// anything between the engines (each control keeps its own state).

#include "platform/win32/web/web_browser_factory.h"

#include "platform/win32/web/process_browser_factory.h"
#include "platform/win32/web/web_browser_engine.h"

namespace win32platform {

std::unique_ptr<platform::IBrowserEngine> CWebBrowserFactory::NewEngine() {
    auto engine = std::make_unique<CWebBrowserEngine>();
    engine->SetShell(&m_shell);
    return engine;
}

platform::IBrowserFactory& ProcessBrowserFactory(platform::IWindowSystem&, platform::IHttpClient&,
                                                 platform::IShell& shell) {
    static CWebBrowserFactory factory(shell);
    return factory;
}

}  // namespace win32platform
