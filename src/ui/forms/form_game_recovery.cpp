// The game window's answer to the end of its page's process: one reload,
// and the way back to the login screen when the page does not survive it.

#include "base/diagnostics.h"
#include "ui/forms/form_game.h"

void CFormGame::OnPageProcessTerminated() {
    if (m_recentlyReloaded) {
        Diagnose(L"The game page", L"its process ended again right after a reload; back to login");
        m_recentlyReloaded = false;
        m_platform.windows.KillTimer(m_hWnd, kGamePageCrashTimer);
        // As the page's own return: at once, without a question.
        Close();
        return;
    }
    Diagnose(L"The game page", L"its process ended; reloading it");
    m_recentlyReloaded =
        m_platform.windows.SetTimer(m_hWnd, kGamePageCrashTimer, kGamePageCrashSpan);
    m_browser.Refresh();
}

void CFormGame::OnCrashSpanEnded() {
    m_platform.windows.KillTimer(m_hWnd, kGamePageCrashTimer);
    m_recentlyReloaded = false;
}
