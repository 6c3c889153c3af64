#include "app/main_windows.h"

namespace {
constexpr wchar_t kUpgradeNoticeText[] = L"检测到最新版本[%s]，确认更新！";
constexpr wchar_t kUpgradeNoticeCaption[] = L"升级提醒";
}  // namespace

CMainWindows::CMainWindows(platform::IWindowSystem& windows, CFormLogin& login, CFormBack& back)
    : m_windows(windows), m_login(login), m_back(back) {}

void CMainWindows::ShowUpgradeNotice(const std::wstring& version) {
    std::wstring text = kUpgradeNoticeText;
    text.replace(text.find(L"%s"), 2, version);
    m_windows.ShowMessageBox(m_login.GetHWND(), text, kUpgradeNoticeCaption, MB_OK);
}

void CMainWindows::Hide() {
    m_windows.Show(m_login.GetHWND(), SW_HIDE);
    m_windows.Show(m_back.GetHWND(), SW_HIDE);
}

void CMainWindows::Show() {
    m_windows.Show(m_back.GetHWND(), SW_SHOWNA);
    m_windows.Show(m_login.GetHWND(), SW_SHOWNA);
}

void CMainWindows::PostToLogin(MessageId message) {
    m_windows.Post(m_login.GetHWND(), message, 0, 0);
}
