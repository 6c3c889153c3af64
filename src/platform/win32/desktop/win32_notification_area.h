#pragma once
// Implements platform::INotificationArea on Windows: the program's icon
// resources (LoadIconW) and icons added and deleted with Shell_NotifyIconW.
//
// Leaves out: every field the launcher does not fill (no balloons, no
// versions); a tip longer than 127 characters is cut.

#include <windows.h>

// <windows.h> spells LoadIconW as LoadIcon; the boundary's operation has
// that name of its own.
#undef LoadIcon

#include <shellapi.h>

#include "platform/notification_area.h"

namespace win32platform {

class CWin32NotificationArea : public platform::INotificationArea {
public:
    // The shared icon of the module, which the system keeps until the
    // module goes; shared icons must not be destroyed.
    platform::IconHandle LoadIcon(InstanceHandle instance, int resourceId) override;
    bool AddIcon(const platform::NotifyIconRecord& record) override;
    bool DeleteIcon(const platform::NotifyIconRecord& record) override;
};

// The shell's record of the boundary's one: the size of the full record,
// the window, id, flags, callback message and icon, and the tip cut to the
// 127 characters its field holds.
NOTIFYICONDATAW ToNotifyIconData(const platform::NotifyIconRecord& record);

}  // namespace win32platform
