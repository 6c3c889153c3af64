#include "telemetry/statistics_reporter.h"

#include "base/app_version.h"
#include "base/build_settings.h"
#include "base/local_time.h"
#include "base/settings_keys.h"
#include "base/site_addresses.h"
#include "base/text_helpers.h"
#include "platform/platform.h"
#include "telemetry/machine_fingerprint.h"
#include "telemetry/netbar_detection.h"

namespace {

constexpr wchar_t kGameId[] = L"313";
constexpr std::size_t kUrlSkipTextLimit = 64;

std::wstring CafeCode(bool netbarDetected) {
    return netbarDetected ? L"1" : L"2";
}

// First 64 characters, then only what comes before the first "&".
std::wstring CutUrlSkipText(std::wstring text) {
    if (text.size() > kUrlSkipTextLimit) {
        text.resize(kUrlSkipTextLimit);
    }
    // An ampersand left in the text would start a new query parameter; "a=1&b=2" becomes "a=1".
    const std::size_t ampersand = text.find(L'&');
    if (ampersand != std::wstring::npos) {
        text.resize(ampersand);
    }
    return text;
}

}  // namespace

std::wstring StatisticsAddressPrefix() {
    return SiteAddress(kStatisticsHost, L"/controller/istat.controller.php?");
}

ReportMachine ReportMachine::Of(platform::Platform& machine) {
    return ReportMachine{machine.clock, machine.registry, machine.processes,
                         MachineAccess::Of(machine)};
}

CStatisticsReporter::CStatisticsReporter(IReportHost& host) : m_host(host) {}

void CStatisticsReporter::EnsureInstallRecord() {
    if (initialized) {
        return;
    }
    initialized = true;
    installGuid = m_host.ReadSetting(kSectionInstall, kKeyGuid, L"");
    if (installGuid.empty()) {
        installGuid = RemoveSubstring(m_host.NewGuidString(), L"-");
        m_host.WriteSetting(kSectionInstall, kKeyGuid, installGuid);
    }
    const ReportMachine machine = m_host.Machine();
    installTime = m_host.ReadSetting(kSectionInstall, kKeyInstallTime, L"");
    if (installTime.empty()) {
        installTime = FormatLocalTime(machine.clock, L"%Y-%m-%d %H:%M:%S");
        m_host.WriteSetting(kSectionInstall, kKeyInstallTime, installTime);
    }
    installType = m_host.ReadSettingInt(kSectionInstall, kKeyInstallType, kDefaultInstallType);
    startedByAutorun = m_host.CommandLineHas(L"/autorun");
    netbarDetected = DetectNetbarSoftware(machine.registry, machine.processes) >= 0;
    machineUid = GetMachineUid(machineUid, machine.hardware);
}

// Reads the record without filling it, so EnsureInstallRecord must have run. Before that the
// identifiers would be empty and the café code would be 2.
std::wstring CStatisticsReporter::ReportUrlA(int eventCode) const {
    return StatisticsAddressPrefix() + L"item=0926rhf8t2&platform=Pelmor&game_id=" + kGameId +
           L"&ext_1=" + std::to_wstring(eventCode) + L"&ext_2=" + m_host.GetRefer() + L"&ext_3=" +
           m_host.GetUid() + L"&ext_4=" + installGuid + L"&ext_5=" + machineUid + L"&ext_6=" +
           CafeCode(netbarDetected) + L"&browser_type=" + std::to_wstring(APP_VERSION);
}

void CStatisticsReporter::ReportInstall() {
    EnsureInstallRecord();
    // Install type 1 is sent as event 3, any other type as event 2. No flag is kept here, so each
    // call queues another report.
    SendStatRequest(ReportUrlA(installType == 1 ? 3 : 2), kInstallReportTask, L"InstallStat.tmp");
}

void CStatisticsReporter::ReportActive() {
    if (activeReported) {
        return;
    }
    EnsureInstallRecord();
    // Marks the attempt, not the delivery: if SendStatRequest finds no downloader, later calls
    // still return early.
    activeReported = true;
    SendStatRequest(ReportUrlA(startedByAutorun ? 4 : 5), kReportTask, L"ActiveStat.tmp");
}

void CStatisticsReporter::ReportUninstall() {
    EnsureInstallRecord();
    const std::wstring today = FormatLocalTime(m_host.Machine().clock, L"%Y-%m-%d");
    // An empty date would be found in any text; without a date the
    // installation cannot be known to be today's.
    const int position = !today.empty() && installTime.find(today) != std::wstring::npos ? 1 : 2;
    // "2024-05-06 10:11:12" becomes "20240506". A text shorter than ten characters is taken whole,
    // since substr shortens the count to fit.
    const std::wstring installDate = RemoveSubstring(installTime.substr(0, 10), L"-");
    // The two extra parameters follow the shared query. An installation made and removed on
    // 2024-05-06 sends position=1 and ext_7=20240506.
    SendStatRequest(
        ReportUrlA(6) + L"&position=" + std::to_wstring(position) + L"&ext_7=" + installDate,
        kUninstallReportTask, L"UninstallStat.tmp");
}

void CStatisticsReporter::ReportUrlSkip(std::wstring first, std::wstring second) {
    EnsureInstallRecord();
    // Here position carries the machine identifier, not the same-day mark of the uninstall report,
    // and ext_1 to ext_4 hold other values than in ReportUrlA.
    const std::wstring url = StatisticsAddressPrefix() +
                             L"item=ykm3lqey10&platform=Pelmor&game_id=" + kGameId + L"&position=" +
                             machineUid + L"&ext_1=" + m_host.GetRefer() + L"&ext_2=" +
                             m_host.GetUid() + L"&ext_3=" + CutUrlSkipText(std::move(first)) +
                             L"&ext_4=" + CutUrlSkipText(std::move(second)) + L"&ext_7=dts_keap";
    SendStatRequest(url, kReportTask, L"UrlSkipStat.tmp");
}

void CStatisticsReporter::SendStatRequest(const std::wstring& url, std::int32_t taskId,
                                          const std::wstring& fileName) {
    CHttpDownloader* downloader = m_host.Downloader();
    // Without a downloader the report is dropped and the caller is not told.
    if (downloader == nullptr) {
        return;
    }
    if (downloader->started == 0) {
        downloader->StartWorkers();
    }
    CDownloadTask task;
    task.url = url;
    task.destination = m_host.TemporaryFolder() + fileName;
    task.retryCount = 0;
    task.callback = m_host.ReportCallback();
    task.callbackContext = m_host.ReportCallbackContext();
    task.taskId = taskId;
    // The reports above all pass a file name, so this is 0 for them; with an empty name the
    // destination is just the folder.
    task.nameFromUrl = fileName.empty() ? 1 : 0;
    task.uniqueName = 0;
    task.deleteOnFailure = 1;
    downloader->AddTask(task);
}
