#pragma once
// Implements platform::IShell on Windows, both features: addresses go to
// Internet Explorer, or to their registered handler when it cannot start; mail
// addresses go to their registered handler; and the shell application object
// toggles the desktop.

#include "platform/shell.h"

namespace win32platform {

class CWin32Shell : public platform::IShell {
public:
    // Internet Explorer with the address as one quoted argument; when that
    // cannot start, the address itself through its registered handler.
    void OpenUrlInBrowser(const std::wstring& url) override;
    // The address through its registered handler (the mail program).
    void OpenMailAddress(const std::wstring& url) override;
    // The shell application object's ToggleDesktop.
    bool ToggleDesktop() override;
};

// The address as one command-line argument: in double quotes, with every
// double quote inside written as %22.
std::wstring QuoteUrlArgument(const std::wstring& url);

}  // namespace win32platform
