// The login window's answers to a login page that never answers and to a
// page whose process ended: both leave the player the error layout with its
// retry text instead of an empty or frozen window.

#include "base/diagnostics.h"
#include "ui/forms/form_back.h"
#include "ui/forms/form_login.h"

void CFormLogin::WatchLoad() {
    // Watched only while its answer decides the layout: after the return from
    // a game the window shows the page it has, whatever the load does,
    // unless a lost page process left it the error layout.
    if (m_returnedFromGame && !m_errorLayout) {
        return;
    }
    m_loadWatched = m_platform.windows.SetTimer(m_hWnd, kLoginLoadTimer, kLoginLoadTimeout);
}

void CFormLogin::EndLoadWatch() {
    if (m_loadWatched) {
        m_loadWatched = false;
        m_platform.windows.KillTimer(m_hWnd, kLoginLoadTimer);
    }
}

void CFormLogin::OnLoadTimedOut() {
    m_platform.windows.KillTimer(m_hWnd, kLoginLoadTimer);
    if (!m_loadWatched) {
        return;
    }
    Diagnose(L"Loading the login page " + m_browser.GetUrl(),
             L"no answer within " + std::to_wstring(kLoginLoadTimeout / 1000) + L" s");
    m_browser.Stop();
    // The stop may have been reported as an error already.
    if (m_loadWatched) {
        m_loadWatched = false;
        OnFirstLoadAnswered(true);
    }
}

void CFormLogin::OnPageProcessTerminated() {
    EndLoadWatch();
    // Hidden behind a running game, the window shows nothing; its return
    // loads the login page again, in a new process.
    if (!m_platform.windows.IsVisible(m_hWnd)) {
        return;
    }
    ShowLoginWindow(true);
    m_host.BackWindow().ShowSkinWindow(m_retryClicked);
}
