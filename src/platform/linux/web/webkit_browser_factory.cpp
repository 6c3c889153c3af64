// The factory of WebKitGTK browser engines sharing one session.

#include "platform/linux/web/webkit_browser_factory.h"

#include "platform/linux/web/webkit_browser_engine.h"

namespace gtkplatform {

CWebKitBrowserFactory::CWebKitBrowserFactory(IGtkChildHost& host,
                                             std::function<std::wstring()> dataFolder,
                                             platform::IShell* shell)
    : m_host(host), m_session(std::move(dataFolder), shell) {}

// Each engine keeps references to the host and to this factory's session, so the host and the
// factory must both outlive every engine handed out here.
std::unique_ptr<platform::IBrowserEngine> CWebKitBrowserFactory::NewEngine() {
    return std::make_unique<CWebKitBrowserEngine>(m_host, m_session);
}

}  // namespace gtkplatform
