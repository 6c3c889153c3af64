// The remote version file, the offer to the player, the signed package and
// the silent upgrader.

#include "app/update_checker.h"

#include "app/upgrade_range.h"
#include "base/app_version.h"
#include "telemetry/report_host.h"
#include "ui/forms/private_messages.h"

namespace {

constexpr wchar_t kVersionSection[] = L"version";
constexpr wchar_t kCurrentVersionKey[] = L"currentversion";
constexpr wchar_t kUpgradeRangeKey[] = L"upgraderange";
constexpr wchar_t kLastUpgradeKey[] = L"lastUpgradeVer";
constexpr wchar_t kUpgraderArguments[] = L" /S";

}  // namespace

CUpdateChecker::CUpdateChecker(platform::Platform& platform, CAppPaths& paths,
                               CSettingsStore& settings, CMainWindows& windows,
                               const CLaunchParameters& launch)
    : m_platform(platform),
      m_paths(paths),
      m_settings(settings),
      m_windows(windows),
      m_launch(launch) {}

void CUpdateChecker::UseDownloader(CHttpDownloader* downloader, DownloadCallback callback,
                                   void* context) {
    m_downloader = downloader;
    m_callback = callback;
    m_callbackContext = context;
}

void CUpdateChecker::QueueTask(std::int32_t taskId, const std::wstring& url,
                               const std::wstring& destination, std::int32_t nameFromUrl) {
    if (m_downloader->started == 0) {
        m_downloader->StartWorkers();
    }
    CDownloadTask task;
    task.url = url;
    task.destination = destination;
    task.nameFromUrl = nameFromUrl;
    task.uniqueName = 0;
    task.deleteOnFailure = 1;
    task.retryCount = 0;
    task.callback = m_callback;
    task.callbackContext = m_callbackContext;
    task.taskId = taskId;
    m_downloader->AddTask(task);
}

void CUpdateChecker::StartUpdateCheck() {
    if (updateCheckStarted || m_downloader == nullptr) {
        return;
    }
    QueueTask(kVersionFileTask, m_launch.versionCheckUrl, m_paths.GetUpgradeFolder(), 1);
    updateCheckStarted = true;
}

void CUpdateChecker::StartPackageDownload() {
    if (m_downloader == nullptr) {
        return;
    }
    QueueTask(kPackageTask, m_launch.versionDownloadUrl, m_paths.GetUpgraderPath(), 0);
}

void CUpdateChecker::OnVersionFileFinished(std::int32_t result, const CDownloadTask* task) {
    if (result == 0 && task != nullptr) {
        OnVersionFile(task->destination);
    }
}

void CUpdateChecker::OnPackageFinished(std::int32_t result, const CDownloadTask* task) {
    if (result != 0 || task == nullptr || !StartVerifiedUpgrader(task->destination)) {
        // The player confirmed and both windows are gone: without an
        // upgrader running they come back rather than leave the process
        // without any window.
        m_platform.windows.RunOnUiThread([this] { m_windows.Show(); });
    }
}

void CUpdateChecker::OnVersionFile(const std::wstring& versionFile) {
    const std::wstring current =
        m_settings.ReadIniString(kVersionSection, kCurrentVersionKey, L"", versionFile);
    const std::wstring range =
        m_settings.ReadIniString(kVersionSection, kUpgradeRangeKey, L"", versionFile);
    const std::wstring lastTried = m_settings.ReadIniString(kVersionSection, kLastUpgradeKey, L"",
                                                            m_paths.GetLastUpgradeIniPath());
    newestVersion = current;
    const int remote = DotlessVersion(current);
    if (remote == 0) {
        return;
    }
    const int tried = DotlessVersion(lastTried);
    if (remote <= APP_VERSION || tried >= remote || !IsInUpgradeRange(range, APP_VERSION)) {
        return;
    }
    // GTK belongs to the main thread, so the notice, the hiding and the next
    // download go there, in this order.
    m_platform.windows.RunOnUiThread([this, current] {
        m_windows.ShowUpgradeNotice(current);
        m_windows.Hide();
        StartPackageDownload();
    });
}

bool CUpdateChecker::StartVerifiedUpgrader(const std::wstring& upgrader) {
    if (!m_platform.signatures.VerifyPackage(upgrader)) {
        m_platform.files.RemoveFile(upgrader);
        return false;
    }
    if (!m_platform.launcher.StartHidden(upgrader, kUpgraderArguments)) {
        return false;
    }
    m_settings.WriteIniString(kVersionSection, kLastUpgradeKey, newestVersion,
                              m_paths.GetLastUpgradeIniPath());
    m_windows.PostToLogin(WM_QUIT_APP);
    return true;
}
