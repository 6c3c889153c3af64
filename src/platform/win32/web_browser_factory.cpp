// The Windows browser factory. Implements: a new, not yet created,
// WebBrowser engine per call. Cannot: share anything between the engines
// (each control keeps its own state).

#include "platform/win32/web_browser_factory.h"

#include "platform/win32/web_browser_engine.h"

namespace win32platform {

std::unique_ptr<platform::IBrowserEngine> CWebBrowserFactory::NewEngine() {
    auto engine = std::make_unique<CWebBrowserEngine>();
    engine->SetShell(&m_shell);
    return engine;
}

}  // namespace win32platform
