#pragma once
// The install record and the four statistics reports (install, active,
// uninstall, URL skip), each one GET request queued on the downloader.

#include <cstdint>
#include <string>

#include "telemetry/report_host.h"

class CStatisticsReporter {
public:
    explicit CStatisticsReporter(IReportHost& host);

    // Completes the record once per process: identifier and first-run time
    // (kept in the settings file), install type, start at logon, café
    // software and the machine identifier.
    void EnsureInstallRecord();

    void ReportInstall();
    // Once per process.
    void ReportActive();
    void ReportUninstall();
    // The texts are cut to 64 characters and before their first "&".
    void ReportUrlSkip(std::wstring first, std::wstring second);
    void SendStatRequest(const std::wstring& url, std::int32_t taskId,
                         const std::wstring& fileName);

    bool initialized = false;
    std::wstring installGuid;
    bool netbarDetected = false;
    bool startedByAutorun = false;
    std::wstring machineUid;
    std::wstring installTime;
    std::int32_t installType = 0;
    bool activeReported = false;

private:
    // Template A filled for an event code, behind the report address.
    std::wstring ReportUrlA(int eventCode) const;

    IReportHost& m_host;
};

// The address every report goes to, up to and including its "?".
std::wstring StatisticsAddressPrefix();
