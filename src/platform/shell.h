#pragma once
// The desktop shell: the user's browser, the mail handler and the
// show-desktop toggle.

#include <string>

namespace platform {

class IShell {
public:
    virtual ~IShell() = default;
    // Hands the address to the system's browser as one argument, never
    // through a command interpreter. Failure is silent.
    virtual void OpenUrlInBrowser(const std::wstring& url) = 0;
    // Hands a mailto: address to the desktop's mail handler as one
    // argument, never through a command interpreter. Failure is silent.
    virtual void OpenMailAddress(const std::wstring& url) = 0;
    // Toggles between the desktop and the windows; false when the desktop
    // cannot be reached (the toggle is then skipped).
    virtual bool ToggleDesktop() = 0;
};

}  // namespace platform
