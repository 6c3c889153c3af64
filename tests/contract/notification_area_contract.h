#pragma once
// The notification area boundary's contract (platform/notification_area.h),
// with a notification area running. Clicks on the icon, and a desktop
// without any notification area, are each backend's own.

#include "contract/contract.h"
#include "platform/notification_area.h"

class NotificationAreaSubject {
public:
    virtual ~NotificationAreaSubject() = default;
    // An implementation with a notification area that takes icons.
    virtual platform::INotificationArea& Tray() = 0;
    // The instance of the program's resources, and a hidden window of the
    // program for the icons to report to.
    virtual InstanceHandle Instance() = 0;
    virtual WindowHandle Window() = 0;
};

class NotificationAreaContract : public ContractTest<NotificationAreaSubject> {
protected:
    void SetUp() override;
    void TearDown() override;

    // The game window's icon: its callback message, id, icon and tip.
    platform::NotifyIconRecord m_record;
};
