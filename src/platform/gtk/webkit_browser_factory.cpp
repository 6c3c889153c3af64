// The factory of WebKitGTK browser engines sharing one session.

#include "platform/gtk/webkit_browser_factory.h"

#include "platform/gtk/webkit_browser_engine.h"

namespace gtkplatform {

CWebKitBrowserFactory::CWebKitBrowserFactory(IGtkChildHost& host,
                                             std::function<std::wstring()> dataFolder)
    : m_host(host), m_session(std::move(dataFolder)) {}

std::unique_ptr<platform::IBrowserEngine> CWebKitBrowserFactory::NewEngine() {
    return std::make_unique<CWebKitBrowserEngine>(m_host, m_session);
}

}  // namespace gtkplatform
