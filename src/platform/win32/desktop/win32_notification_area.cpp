// The notification area on Windows: LoadIconW of the program's icon group
// and Shell_NotifyIconW with NIM_ADD and NIM_DELETE.

#include "platform/win32/desktop/win32_notification_area.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace win32platform {

NOTIFYICONDATAW ToNotifyIconData(const platform::NotifyIconRecord& record) {
    NOTIFYICONDATAW data{};
    static_assert(sizeof(NOTIFYICONDATAW) == platform::kNotifyIconRecordSize,
                  "the record size the core fills is the shell's");
    data.cbSize = sizeof(NOTIFYICONDATAW);
    data.hWnd = reinterpret_cast<HWND>(record.window);
    data.uID = record.id;
    data.uFlags = record.flags;
    data.uCallbackMessage = record.callbackMessage;
    data.hIcon = reinterpret_cast<HICON>(record.icon);
    const std::size_t length = std::min(record.tip.size(), std::size(data.szTip) - 1);
    std::wmemcpy(data.szTip, record.tip.data(), length);
    data.szTip[length] = L'\0';
    return data;
}

platform::IconHandle CWin32NotificationArea::LoadIcon(InstanceHandle instance, int resourceId) {
    return reinterpret_cast<platform::IconHandle>(LoadIconW(
        static_cast<HINSTANCE>(instance), MAKEINTRESOURCEW(static_cast<WORD>(resourceId))));
}

bool CWin32NotificationArea::AddIcon(const platform::NotifyIconRecord& record) {
    NOTIFYICONDATAW data = ToNotifyIconData(record);
    return Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

bool CWin32NotificationArea::DeleteIcon(const platform::NotifyIconRecord& record) {
    NOTIFYICONDATAW data = ToNotifyIconData(record);
    return Shell_NotifyIconW(NIM_DELETE, &data) != FALSE;
}

}  // namespace win32platform
