#pragma once
// Implements platform::IShell on Linux. Addresses, mail addresses too, go to
// the desktop's default handler for their scheme (GIO's default application,
// no helper program).
//
// Cannot: toggle the desktop except on an X11 display whose window manager
// supports the EWMH show-desktop state; anywhere else (no X display, another
// window manager) it reports that it cannot.

#include "platform/shell.h"

namespace gtkplatform {

class CLinuxShell : public platform::IShell {
public:
    // Hands the address, as its one argument, to GIO's default application
    // for its scheme; no command interpreter sees it.
    void OpenUrlInBrowser(const std::wstring& url) override;
    // The same for the default handler of mailto: addresses.
    void OpenMailAddress(const std::wstring& url) override;
    // Flips the window manager's show-desktop state (EWMH) when an X11 window
    // manager that supports it answers.
    bool ToggleDesktop() override;
};

}  // namespace gtkplatform
