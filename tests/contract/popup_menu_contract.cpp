// Popup menus as every window system shows them: the chosen command id with
// TPM_RETURNCMD, 0 when dismissed, the command posted to the owner without
// it, the menu at the point with its separators and check marks.

#include "contract/popup_menu_contract.h"

#include <chrono>
#include <thread>

#include "common/menu_items.h"

using menuitems::Command;
using menuitems::SampleMenu;
using platform::MenuItem;

namespace {

constexpr std::uint32_t kLauncherFlags = TPM_RETURNCMD | TPM_RIGHTBUTTON;

}  // namespace

int PopupMenuContract::Track(const std::vector<MenuItem>& items, std::uint32_t flags, int x, int y,
                             const std::function<void()>& action) {
    // The input of an earlier menu is handled first.
    subject->PumpUntil([] { return false; }, 100);
    m_shown = false;
    subject->Windows().RunOnUiThread([this, action] { WaitForMenuThen(action, 300); });
    subject->ArmStuckMenuGuard();
    return subject->Windows().TrackPopupMenu(items, flags, x, y, subject->Owner());
}

// The work runs inside the menu's loop, but the menu may reach the screen a
// moment later: the work hands itself over again until it is there.
void PopupMenuContract::WaitForMenuThen(const std::function<void()>& action, int triesLeft) {
    if (!subject->MenuOnScreen() && triesLeft > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        subject->Windows().RunOnUiThread(
            [this, action, triesLeft] { WaitForMenuThen(action, triesLeft - 1); });
        return;
    }
    m_shown = subject->MenuOnScreen();
    if (m_shown) {
        action();
    }
}

namespace {

TEST_P(PopupMenuContract, TheMenuOpensAtThePointWithItsSeparatorsAndCheckMarks) {
    MenuView shown;
    const int chosen = Track(SampleMenu(), kLauncherFlags, 160, 140, [&] {
        shown = subject->ReadMenu();
        subject->PressKeys({MenuKey::Escape});
    });
    ASSERT_TRUE(m_shown);
    EXPECT_FALSE(subject->StuckMenuGuardFired());
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(shown.x, 160);
    EXPECT_EQ(shown.y, 140);
    ASSERT_EQ(shown.entries.size(), 5u);
    const std::wstring texts[] = {L"刷新", L"清理缓存", L"", L"开机启动", L"More"};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown.entries[i].separator, i == 2);
        EXPECT_EQ(shown.entries[i].checked, i == 3);
        if (i != 2) {
            EXPECT_EQ(shown.entries[i].text, texts[i]);
        }
    }
}

TEST_P(PopupMenuContract, KeyboardChoosesACommandOrDismissesTheMenu) {
    struct Case {
        const char* name;
        std::vector<MenuKey> keys;
        int expected;
    };
    const Case cases[] = {
        {"first command", {MenuKey::Down, MenuKey::Return}, 32774},
        {"past the separator, checked",
         {MenuKey::Down, MenuKey::Down, MenuKey::Down, MenuKey::Return},
         32776},
        {"inside the nested popup",
         {MenuKey::Up, MenuKey::Right, MenuKey::Down, MenuKey::Return},
         8},
        {"escape", {MenuKey::Escape}, 0},
        {"escape after moving", {MenuKey::Down, MenuKey::Down, MenuKey::Escape}, 0},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        const int chosen =
            Track(SampleMenu(), kLauncherFlags, 150, 120, [&] { subject->PressKeys(one.keys); });
        EXPECT_TRUE(m_shown);
        EXPECT_FALSE(subject->StuckMenuGuardFired());
        EXPECT_EQ(chosen, one.expected);
        // Gone when the call returns.
        EXPECT_FALSE(subject->MenuOnScreen());
    }
}

TEST_P(PopupMenuContract, AClickOnAnEntryChoosesItAndAClickElsewhereDismisses) {
    const int chosen =
        Track(SampleMenu(), kLauncherFlags, 200, 150, [&] { subject->ClickEntry(1); });
    EXPECT_TRUE(m_shown);
    EXPECT_FALSE(subject->StuckMenuGuardFired());
    EXPECT_EQ(chosen, 32778);
    // Gone when the call returns.
    EXPECT_FALSE(subject->MenuOnScreen());
    // Nothing is posted to the owner when the command is returned.
    subject->PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(subject->Commands().empty());

    const int dismissed =
        Track(SampleMenu(), kLauncherFlags, 200, 150, [&] { subject->ClickElsewhere(); });
    EXPECT_TRUE(m_shown);
    EXPECT_FALSE(subject->StuckMenuGuardFired());
    EXPECT_EQ(dismissed, 0);
    // Gone when the call returns.
    EXPECT_FALSE(subject->MenuOnScreen());
}

TEST_P(PopupMenuContract, HiddenOwnersMenuChosenWithTheKeyboardPostsTheCommandWithoutReturnCmd) {
    // The notification area's menu opens while its window is hidden.
    subject->HideOwner();
    const std::vector<MenuItem> trayMenu = {Command(32781, L"打开"), Command(32782, L"退出")};
    const int result = Track(trayMenu, TPM_RIGHTBUTTON, 300, 200, [&] {
        subject->PressKeys({MenuKey::Down, MenuKey::Down, MenuKey::Return});
    });
    EXPECT_TRUE(m_shown);
    EXPECT_FALSE(subject->StuckMenuGuardFired());
    EXPECT_EQ(result, 1);
    ASSERT_TRUE(subject->PumpUntil([&] { return !subject->Commands().empty(); }, 3000));
    EXPECT_EQ(subject->Commands()[0], 32782u);
}

}  // namespace
