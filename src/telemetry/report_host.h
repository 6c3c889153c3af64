#pragma once
// What the statistics reporter needs of the application module that owns
// it: the parts of the machine it reads, the settings file, the launch values
// and the download service its requests are queued on. The module implements
// it.

#include <string>

#include "net/http_downloader.h"
#include "platform/clock.h"
#include "platform/process_list.h"
#include "platform/registry.h"
#include "telemetry/machine_access.h"

// Task ids of the requests the module's download callback tells apart.
inline constexpr std::int32_t kVersionFileTask = 0;
inline constexpr std::int32_t kPackageTask = 1;
inline constexpr std::int32_t kInstallReportTask = 3;
inline constexpr std::int32_t kUninstallReportTask = 4;
inline constexpr std::int32_t kReportTask = 5;  // the active and URL-skip reports

// The parts of the machine the reporter reads: the clock for its dates, the
// registry and the process list for café software, and the hardware for the
// machine identifier.
struct ReportMachine {
    platform::IClock& clock;
    platform::IRegistry& registry;
    platform::IProcessList& processes;
    MachineAccess hardware;

    static ReportMachine Of(platform::Platform& machine);
};

class IReportHost {
public:
    virtual ~IReportHost() = default;

    virtual ReportMachine Machine() = 0;
    virtual bool CommandLineHas(const std::wstring& switchText) = 0;
    virtual std::wstring GetRefer() const = 0;
    virtual std::wstring GetUid() const = 0;
    virtual std::wstring NewGuidString() = 0;
    virtual std::wstring TemporaryFolder() = 0;
    // The settings file's values, read and written as ReadIniString,
    // ReadIniInt and WriteIniString do.
    virtual std::wstring ReadSetting(const std::wstring& section, const std::wstring& key,
                                     const std::wstring& defaultValue) = 0;
    virtual int ReadSettingInt(const std::wstring& section, const std::wstring& key,
                               int defaultValue) = 0;
    virtual void WriteSetting(const std::wstring& section, const std::wstring& key,
                              const std::wstring& value) = 0;
    // The download service and the callback its report tasks complete with;
    // null when there is no downloader.
    virtual CHttpDownloader* Downloader() = 0;
    virtual DownloadCallback ReportCallback() = 0;
    virtual void* ReportCallbackContext() = 0;
};
