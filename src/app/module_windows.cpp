// The global module's operations on its windows, used by the update check
// and the report modes; the only way those reach the windows.

#include "app/global_module.h"

namespace {
constexpr wchar_t kUpgradeNoticeText[] = L"检测到最新版本[%s]，确认更新！";
constexpr wchar_t kUpgradeNoticeCaption[] = L"升级提醒";
}  // namespace

void CGlobalModule::ShowUpgradeNotice(const std::wstring& version) {
    std::wstring text = kUpgradeNoticeText;
    text.replace(text.find(L"%s"), 2, version);
    m_platform.windows.ShowMessageBox(loginWindow.GetHWND(), text, kUpgradeNoticeCaption, MB_OK);
}

void CGlobalModule::HideMainWindows() {
    m_platform.windows.Show(loginWindow.GetHWND(), SW_HIDE);
    m_platform.windows.Show(backWindow.GetHWND(), SW_HIDE);
}

void CGlobalModule::ShowMainWindows() {
    m_platform.windows.Show(backWindow.GetHWND(), SW_SHOWNA);
    m_platform.windows.Show(loginWindow.GetHWND(), SW_SHOWNA);
}

void CGlobalModule::PostToLoginWindow(MessageId message) {
    m_platform.windows.Post(loginWindow.GetHWND(), message, 0, 0);
}
