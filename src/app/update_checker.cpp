// The once-per-run update check: the remote version file, the offer to the
// player, the signed package and the silent upgrader; and the completion
// handling that ends the report-only run modes.

#include "app/global_module.h"
#include "app/upgrade_range.h"
#include "base/app_version.h"
#include "ui/forms/private_messages.h"

namespace {

constexpr wchar_t kVersionSection[] = L"version";
constexpr wchar_t kCurrentVersionKey[] = L"currentversion";
constexpr wchar_t kUpgradeRangeKey[] = L"upgraderange";
constexpr wchar_t kLastUpgradeKey[] = L"lastUpgradeVer";
constexpr wchar_t kUpgraderArguments[] = L" /S";

}  // namespace

void CGlobalModule::QueueUpdateTask(std::int32_t taskId, const std::wstring& url,
                                    const std::wstring& destination, std::int32_t nameFromUrl) {
    if (downloader->started == 0) {
        downloader->StartWorkers();
    }
    CDownloadTask task;
    task.url = url;
    task.destination = destination;
    task.nameFromUrl = nameFromUrl;
    task.uniqueName = 0;
    task.deleteOnFailure = 1;
    task.retryCount = 0;
    task.callback = &CGlobalModule::OnDownloadEvent;
    task.callbackContext = this;
    task.taskId = taskId;
    downloader->AddTask(task);
}

void CGlobalModule::StartUpdateCheck() {
    if (updateCheckStarted || !downloader) {
        return;
    }
    QueueUpdateTask(kVersionFileTask, versionCheckUrl, m_paths.GetUpgradeFolder(), 1);
    updateCheckStarted = true;
}

void CGlobalModule::StartPackageDownload() {
    if (!downloader) {
        return;
    }
    QueueUpdateTask(kPackageTask, versionDownloadUrl, m_paths.GetUpgraderPath(), 0);
}

void CGlobalModule::OnDownloadEvent(void* context, std::int32_t taskId, std::int32_t event,
                                    std::int32_t result, std::intptr_t value) {
    if (event != DOWNLOAD_FINISHED || context == nullptr) {
        return;
    }
    auto* module = static_cast<CGlobalModule*>(context);
    module->OnDownloadFinished(result, taskId, reinterpret_cast<const CDownloadTask*>(value));
}

void CGlobalModule::OnDownloadFinished(std::int32_t result, std::int32_t taskId,
                                       const CDownloadTask* task) {
    switch (taskId) {
        case kVersionFileTask:
            if (result == 0 && task != nullptr) {
                OnVersionFile(task->destination);
            }
            break;
        case kPackageTask:
            if (result != 0 || task == nullptr || !StartVerifiedUpgrader(task->destination)) {
                // The player confirmed and both windows are gone: without an
                // upgrader running they come back rather than leave the
                // process without any window.
                m_platform.windows.RunOnUiThread([this] { ShowMainWindows(); });
            }
            break;
        case kInstallReportTask:
        case kUninstallReportTask:
            PostToLoginWindow(WM_QUIT_APP);
            break;
        default:
            break;
    }
}

void CGlobalModule::OnVersionFile(const std::wstring& versionFile) {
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
        ShowUpgradeNotice(current);
        HideMainWindows();
        StartPackageDownload();
    });
}

bool CGlobalModule::StartVerifiedUpgrader(const std::wstring& upgrader) {
    if (!m_platform.signatures.VerifyPackage(upgrader)) {
        m_platform.files.RemoveFile(upgrader);
        return false;
    }
    if (!m_platform.launcher.StartHidden(upgrader, kUpgraderArguments)) {
        return false;
    }
    m_settings.WriteIniString(kVersionSection, kLastUpgradeKey, newestVersion,
                              m_paths.GetLastUpgradeIniPath());
    PostToLoginWindow(WM_QUIT_APP);
    return true;
}
