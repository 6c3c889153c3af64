#pragma once
// Implements platform::IBrowserFactory for the shipped Windows build: each
// engine a WebBrowser control (CWebBrowserEngine) in a container of its own;
// complete.

#include "platform/browser_engine.h"
#include "platform/shell.h"

namespace win32platform {

class CWebBrowserFactory : public platform::IBrowserFactory {
public:
    // The shell receives the new-window addresses of the engines' pages.
    explicit CWebBrowserFactory(platform::IShell& shell) : m_shell(shell) {}

    std::unique_ptr<platform::IBrowserEngine> NewEngine() override;

private:
    platform::IShell& m_shell;
};

}  // namespace win32platform
