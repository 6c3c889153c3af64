#pragma once
// Implements platform::IBrowserFactory for the Linux build: WebKitGTK web
// views (CWebKitBrowserEngine) that share the process's one web context
// (CWebKitSession), placed in windows of the given child host. Implements
// every engine the core asks for; WebKit itself starts with the first engine
// that is created, not before.
//
// Cannot: give engines separate cookies or caches: every view shares the one
// session.

#include <functional>
#include <memory>
#include <string>

#include "platform/browser_engine.h"
#include "platform/linux/web/webkit_session.h"
#include "platform/linux/windows/gtk_child_host.h"
#include "platform/shell.h"

namespace gtkplatform {

class CWebKitBrowserFactory : public platform::IBrowserFactory {
public:
    // dataFolder gives the launcher's data folder when WebKit first needs it;
    // shell receives the addresses the pages hand on (null: none is).
    CWebKitBrowserFactory(IGtkChildHost& host, std::function<std::wstring()> dataFolder,
                          platform::IShell* shell = nullptr);

    std::unique_ptr<platform::IBrowserEngine> NewEngine() override;

    CWebKitSession& Session() { return m_session; }

private:
    IGtkChildHost& m_host;
    CWebKitSession m_session;
};

}  // namespace gtkplatform
