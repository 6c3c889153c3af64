#pragma once

#include "platform/shell.h"

namespace gtkplatform {

class CLinuxShell : public platform::IShell {
public:
    // Starts the desktop's opener ("xdg-open") with the address as its one
    // argument; no command interpreter sees it.
    void OpenUrlInBrowser(const std::wstring& url) override;
    // Flips the window manager's show-desktop state (EWMH) when an X11 window
    // manager that supports it answers.
    bool ToggleDesktop() override;
};

}  // namespace gtkplatform
