#pragma once
// The desktop's notification area (the system tray): one icon per window and
// id that reports the mouse over it to its window as a message. Main thread
// only.

#include <cstdint>
#include <string>

#include "platform/window_types.h"

namespace platform {

struct IconHandleTag;
using IconHandle = IconHandleTag*;

// Which fields of the record count (Shell_NotifyIconW's uFlags).
inline constexpr std::uint32_t kNotifyIconMessage = 0x1;  // NIF_MESSAGE
inline constexpr std::uint32_t kNotifyIconIcon = 0x2;     // NIF_ICON
inline constexpr std::uint32_t kNotifyIconTip = 0x4;      // NIF_TIP
// The size of the record on Windows (NOTIFYICONDATAW), its size field: 956
// bytes in a 32-bit program, 976 in a 64-bit one (the window and icon
// handles are wider).
inline constexpr std::uint32_t kNotifyIconRecordSize = sizeof(void*) == 8 ? 976 : 956;

// The fields of NOTIFYICONDATAW that the launcher fills.
struct NotifyIconRecord {
    std::uint32_t size = kNotifyIconRecordSize;
    WindowHandle window = nullptr;
    std::uint32_t id = 0;
    std::uint32_t flags = 0;
    // Posted to the window with lParam = the mouse message over the icon
    // (WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONUP, ...) and wParam = id.
    MessageId callbackMessage = 0;
    IconHandle icon = nullptr;
    std::wstring tip;  // at most 127 characters
};

class INotificationArea {
public:
    virtual ~INotificationArea() = default;
    // LoadIconW: the program's icon group resource; null when missing. Owned
    // by the platform for the whole run.
    virtual IconHandle LoadIcon(InstanceHandle instance, int resourceId) = 0;
    // Shell_NotifyIconW with NIM_ADD: false when no notification area can
    // take the icon (none running, or it refused it).
    virtual bool AddIcon(const NotifyIconRecord& record) = 0;
    // Shell_NotifyIconW with NIM_DELETE of the window's icon with the
    // record's id; false when there is no such icon.
    virtual bool DeleteIcon(const NotifyIconRecord& record) = 0;
};

}  // namespace platform
