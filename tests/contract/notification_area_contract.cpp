// The icon in the notification area, as every implementation of the
// notification area boundary shows it: the program's icon by resource id,
// one icon per window and id, deleted by window and id alone.

#include "contract/notification_area_contract.h"

#include "resource_ids.h"

void NotificationAreaContract::SetUp() {
    ContractTest<NotificationAreaSubject>::SetUp();
    ASSERT_NE(subject, nullptr);
    m_record.window = subject->Window();
    m_record.id = 156;
    m_record.flags =
        platform::kNotifyIconMessage | platform::kNotifyIconIcon | platform::kNotifyIconTip;
    m_record.callbackMessage = 1228;
    m_record.icon = subject->Tray().LoadIcon(subject->Instance(), IDI_APP_ICON);
    m_record.tip = L"Tarvolen";
}

void NotificationAreaContract::TearDown() {
    if (subject != nullptr) {
        subject->Tray().DeleteIcon(m_record);
    }
    ContractTest<NotificationAreaSubject>::TearDown();
}

namespace {

TEST_P(NotificationAreaContract, LoadsTheProgramsIconById) {
    platform::INotificationArea& tray = subject->Tray();
    ASSERT_NE(m_record.icon, nullptr);
    // The same handle each time, for the whole run.
    EXPECT_EQ(tray.LoadIcon(subject->Instance(), IDI_APP_ICON), m_record.icon);
    EXPECT_EQ(tray.LoadIcon(subject->Instance(), 9999), nullptr);
}

TEST_P(NotificationAreaContract, OneIconPerWindowAndIdGoesWhenDeletedByWindowAndId) {
    platform::INotificationArea& tray = subject->Tray();
    ASSERT_TRUE(tray.AddIcon(m_record));
    // The same window and id cannot have two icons.
    EXPECT_FALSE(tray.AddIcon(m_record));
    // The delete needs only the window and id.
    platform::NotifyIconRecord deletion;
    deletion.window = m_record.window;
    deletion.id = m_record.id;
    EXPECT_TRUE(tray.DeleteIcon(deletion));
    EXPECT_FALSE(tray.DeleteIcon(deletion));
    // Once it is gone, the icon can be added again.
    EXPECT_TRUE(tray.AddIcon(m_record));
    EXPECT_TRUE(tray.DeleteIcon(m_record));
}

TEST_P(NotificationAreaContract, DeleteOfAnIconNeverAddedAnswersFalse) {
    platform::NotifyIconRecord never = m_record;
    never.id = m_record.id + 1;
    EXPECT_FALSE(subject->Tray().DeleteIcon(never));
}

}  // namespace
