// Popup menus on Windows: the entries appended to a popup with AppendMenuW
// (MF_STRING, MF_SEPARATOR, MF_POPUP, MF_CHECKED) and TrackPopupMenu.

#include "platform/win32/windows/win32_popup_menu.h"

namespace win32platform {

// Calls itself for nested popups. When an entry fails, the partly built menu is dropped along with
// the popups already attached, so the caller gets the whole menu or an empty one.
CMenu BuildPopupMenu(const std::vector<platform::MenuItem>& items) {
    CMenu menu(CreatePopupMenu());
    if (!menu) {
        return CMenu();
    }
    for (const platform::MenuItem& item : items) {
        const UINT checked = item.checked ? MF_CHECKED : MF_UNCHECKED;
        switch (item.kind) {
            case platform::MenuItem::Kind::Separator:
                if (!AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr)) {
                    return CMenu();
                }
                break;
            case platform::MenuItem::Kind::Command:
                // The id goes through UINT first so that a negative one is not sign-extended in a
                // 64-bit UINT_PTR: -1 becomes 0xFFFFFFFF.
                if (!AppendMenuW(menu.Get(), MF_STRING | checked,
                                 static_cast<UINT_PTR>(static_cast<UINT>(item.commandId)),
                                 item.text.c_str())) {
                    return CMenu();
                }
                break;
            case platform::MenuItem::Kind::Popup: {
                // Until AppendMenuW succeeds the nested popup belongs to this local, which
                // destroys it on the failure path.
                CMenu popup = BuildPopupMenu(item.items);
                if (!popup ||
                    !AppendMenuW(menu.Get(), MF_STRING | MF_POPUP | checked,
                                 reinterpret_cast<UINT_PTR>(popup.Get()), item.text.c_str())) {
                    return CMenu();
                }
                // The menu destroys the popups it holds.
                popup.Detach();
                break;
            }
        }
    }
    return menu;
}

int TrackPopupMenuAt(HMENU menu, UINT flags, int x, int y, HWND owner) {
    SetForegroundWindow(owner);
    // Blocks until the menu closes. Without TPM_RETURNCMD the answer only tells success from
    // failure, and the choice reaches the owner as WM_COMMAND.
    const int chosen = static_cast<int>(::TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr));
    PostMessageW(owner, WM_NULL, 0, 0);
    return chosen;
}

}  // namespace win32platform
