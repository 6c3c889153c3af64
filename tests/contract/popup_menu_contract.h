#pragma once
// The window system's popup menu (IWindowSystem::TrackPopupMenu) on a real
// display, driven by input as a player would: a subject owns the owner
// window, reads the open menu and sends keys and clicks to it.

#include <functional>
#include <string>
#include <vector>

#include "contract/contract.h"
#include "platform/window_system.h"

// An entry of the open menu as the display shows it.
struct MenuEntryView {
    bool separator = false;
    bool checked = false;
    std::wstring text;  // for entries without access keys, as given
};

// The open menu as the display shows it.
struct MenuView {
    int x = -1, y = -1;  // the menu's top left corner on the screen
    std::vector<MenuEntryView> entries;
};

enum class MenuKey { Up, Down, Right, Return, Escape };

class PopupMenuSubject {
public:
    virtual ~PopupMenuSubject() = default;
    virtual platform::IWindowSystem& Windows() = 0;
    // A top-level window at 100, 100 of 300 x 200 or more, shown and
    // mapped, whose WM_COMMAND messages the subject keeps.
    virtual WindowHandle Owner() = 0;
    virtual void HideOwner() = 0;
    // Whether a popup menu is on the screen now.
    virtual bool MenuOnScreen() = 0;
    // While the menu is open.
    virtual MenuView ReadMenu() = 0;
    // Chooses the entry of the open menu with the pointer (for the
    // launcher's TPM_RIGHTBUTTON menus either button may choose).
    virtual void ClickEntry(std::size_t index) = 0;
    // A click on the screen away from the menu and its owner.
    virtual void ClickElsewhere() = 0;
    virtual void PressKeys(const std::vector<MenuKey>& keys) = 0;
    // Runs the owner's messages for a while, or until the condition holds.
    virtual bool PumpUntil(const std::function<bool()>& condition, int milliseconds) = 0;
    // The wParams of the WM_COMMAND messages the owner got, in order.
    virtual std::vector<WParam> Commands() = 0;
    // Ends a menu the case's input did not end, after a few seconds, so a
    // fault fails the case instead of hanging it; whether it had to.
    virtual void ArmStuckMenuGuard() = 0;
    virtual bool StuckMenuGuardFired() = 0;
};

class PopupMenuContract : public ContractTest<PopupMenuSubject> {
protected:
    // Opens the menu at the point; the action runs from the menu's own loop
    // once the menu is on the screen.
    int Track(const std::vector<platform::MenuItem>& items, std::uint32_t flags, int x, int y,
              const std::function<void()>& action);
    void WaitForMenuThen(const std::function<void()>& action, int triesLeft);

    bool m_shown = false;
};
