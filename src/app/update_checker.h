#pragma once
// The once-per-run update check: the remote version file, the offer to the
// player, the signed package and the silent upgrader. Its downloads complete
// through the callback the global module gives it, which hands the results
// back here.

#include <cstdint>
#include <string>

#include "app/launch_parameters.h"
#include "app/main_windows.h"
#include "app/settings_store.h"
#include "base/app_paths.h"
#include "net/http_downloader.h"
#include "platform/platform.h"

class CUpdateChecker {
public:
    CUpdateChecker(platform::Platform& platform, CAppPaths& paths, CSettingsStore& settings,
                   CMainWindows& windows, const CLaunchParameters& launch);

    // The downloader the tasks go to (null: nothing is fetched) and the
    // callback and context they complete with.
    void UseDownloader(CHttpDownloader* downloader, DownloadCallback callback, void* context);

    // Queues the remote version file; only the first call acts.
    void StartUpdateCheck();
    // Queues the full package under the upgrader's name.
    void StartPackageDownload();
    // A finished version file: an offer when it names a newer version, not
    // tried before, that may upgrade this one. Runs on a download worker.
    void OnVersionFileFinished(std::int32_t result, const CDownloadTask* task);
    // A finished package: the upgrader starts when its signature holds, else
    // the windows come back. Runs on a download worker.
    void OnPackageFinished(std::int32_t result, const CDownloadTask* task);

    // "currentversion" of the last version file read; empty until then.
    std::wstring newestVersion;
    // Set by the first StartUpdateCheck; the checker is the process's one,
    // so this is the process-wide once-only flag.
    bool updateCheckStarted = false;

private:
    void QueueTask(std::int32_t taskId, const std::wstring& url, const std::wstring& destination,
                   std::int32_t nameFromUrl);
    void OnVersionFile(const std::wstring& versionFile);
    bool StartVerifiedUpgrader(const std::wstring& upgrader);

    platform::Platform& m_platform;
    CAppPaths& m_paths;
    CSettingsStore& m_settings;
    CMainWindows& m_windows;
    const CLaunchParameters& m_launch;
    CHttpDownloader* m_downloader = nullptr;
    DownloadCallback m_callback = nullptr;
    void* m_callbackContext = nullptr;
};
