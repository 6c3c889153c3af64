#pragma once
// The browser engines of the Windows build: each a WebBrowser control in a
// container of its own.

#include "platform/browser_engine.h"

namespace win32platform {

class CWebBrowserFactory : public platform::IBrowserFactory {
public:
    std::unique_ptr<platform::IBrowserEngine> NewEngine() override;
};

}  // namespace win32platform
