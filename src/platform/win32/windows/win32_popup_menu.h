#pragma once
// A helper of CWin32WindowSystem: popup menus on Windows, a popup built from
// the boundary's menu entries (commands, separators, nested popups, check
// marks) and shown modally with TrackPopupMenu at a screen point. Every kind
// of entry is implemented.

#include <windows.h>

#include <vector>

#include "platform/resources.h"
#include "platform/win32/files/win32_handles.h"

namespace win32platform {

// CreatePopupMenu with the entries appended in order; empty when a call
// failed.
CMenu BuildPopupMenu(const std::vector<platform::MenuItem>& items);

// Shows the popup at the screen point for the owner and returns what
// TrackPopupMenu answered: with TPM_RETURNCMD the chosen command id, 0 when
// the menu was dismissed. The owner is made the foreground window first and
// gets WM_NULL afterwards, without which a menu opened from the
// notification area does not close when the user clicks elsewhere.
int TrackPopupMenuAt(HMENU menu, UINT flags, int x, int y, HWND owner);

}  // namespace win32platform
