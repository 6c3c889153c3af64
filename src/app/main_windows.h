#pragma once
// The login and skin windows as the update check and the run modes act on
// them from outside the windows: the upgrade notice, hiding and showing the
// pair, and the private messages posted to the login window.

#include <string>

#include "platform/window_system.h"
#include "ui/forms/form_back.h"
#include "ui/forms/form_login.h"

class CMainWindows {
public:
    CMainWindows(platform::IWindowSystem& windows, CFormLogin& login, CFormBack& back);

    // "检测到最新版本[version]，确认更新！" in a box owned by the login window.
    void ShowUpgradeNotice(const std::wstring& version);
    void Hide();
    void Show();
    void PostToLogin(MessageId message);

private:
    platform::IWindowSystem& m_windows;
    CFormLogin& m_login;
    CFormBack& m_back;
};
