// Start-up reading of the settings and the login address composed from them.

#include <cwchar>

#include "app/global_module.h"
#include "base/app_version.h"
#include "base/build_settings.h"
#include "base/local_time.h"
#include "base/settings_keys.h"
#include "base/site_addresses.h"
#include "base/text_helpers.h"

namespace {

constexpr wchar_t kInstallTimePattern[] = L"%Y-%m-%d %H:%M:%S";
constexpr wchar_t kCurrentTimePattern[] = L"%Y%m%d%H%M%S";

// Puts each value in place of the next "%s", unchanged.
std::wstring FillPlaceholders(std::wstring text, const std::wstring& first,
                              const std::wstring& second) {
    std::size_t position = 0;
    for (const std::wstring* value : {&first, &second}) {
        position = text.find(L"%s", position);
        if (position == std::wstring::npos) {
            break;
        }
        text.replace(position, 2, *value);
        position += value->size();
    }
    return text;
}

std::wstring DefaultUrlOnDownloadHost(const wchar_t* path) {
    return SiteAddress(kDownloadHost, path);
}

}  // namespace

void CGlobalModule::LoadSettings() {
    versionCheckUrl = m_settings.ReadIniString(kSectionCommon, kKeyVersionCheck,
                                               DefaultUrlOnDownloadHost(kVersionCheckPath), L"");
    versionDownloadUrl = m_settings.ReadIniString(
        kSectionCommon, kKeyVersionDownload, DefaultUrlOnDownloadHost(kVersionDownloadPath), L"");
    refer = m_settings.ReadIniString(kSectionCommon, kKeyRefer, kDefaultRefer, L"");
    uid = m_settings.ReadIniString(kSectionCommon, kKeyUid, kDefaultUid, L"");
    topMost = m_settings.ReadIniInt(kSectionCommon, kKeyTopMost, kDefaultTopMost, L"");

    std::wstring installTime = m_settings.ReadIniString(kSectionInstall, kKeyInstallTime, L"", L"");
    if (installTime.empty()) {
        installTime = FormatLocalTime(m_platform.clock, kInstallTimePattern);
        m_settings.WriteIniString(kSectionInstall, kKeyInstallTime, installTime, L"");
    }

    runCount = 0;
    loginUrl = GameClientPageUrl();
    const std::wstring installDate = RemoveSubstring(installTime.substr(0, 10), L"-");
    const std::wstring currentTime = FormatLocalTime(m_platform.clock, kCurrentTimePattern);

    std::wstring query = L"refer=" + refer + L"&uid=" + uid + L"&version=" +
                         std::to_wstring(APP_VERSION) + L"&installtime=" + installDate +
                         L"&runcount=" + std::to_wstring(GetRunCount()) + L"&curtime=" +
                         currentTime + L"&showlogintype=3";
    if (GetRunCount() == 1) {
        query += L"&regtimes=1";
    }
    loginUrl += (loginUrl.find(L'?') != std::wstring::npos ? L"&" : L"?") + query;
}

int CGlobalModule::GetRunCount() {
    if (runCount != 0) {
        return runCount;
    }
    if (CommandLineHas(L"/setupsucc") || CommandLineHas(L"/ShowDeskTop")) {
        return 0;
    }
    runCount = m_settings.ReadIniInt(kSectionCommon, kKeyRunCount, kDefaultRunCount, L"") + 1;
    m_settings.WriteIniString(kSectionCommon, kKeyRunCount, std::to_wstring(runCount), L"");
    return runCount;
}

std::wstring CGlobalModule::GetPayUrl() const {
    return FillPlaceholders(
        SiteAddress(kPayHost, L"/select.php?gamename=qk&gameserver=%s&username=%s"), gameServer,
        userName);
}

bool CGlobalModule::IsActivated() {
    return m_settings.ReadIniInt(kSectionCommon, kKeyActiveCount, kDefaultActiveCount, L"") == 1;
}

void CGlobalModule::MarkActivated() {
    m_settings.WriteIniString(kSectionCommon, kKeyActiveCount, L"1", L"");
}

void CGlobalModule::LaunchIconAnimate() {
    const std::wstring path = m_paths.GetAppDataFolder() + L"iconAnimate.exe";
    if (m_platform.files.PathExists(path)) {
        m_platform.launcher.OpenWithDefaultAction(path);
    }
}

void CGlobalModule::ReportUrlSkipOnce(const std::wstring& first, const std::wstring& second) {
    if (urlSkipReported) {
        return;
    }
    statistics.ReportUrlSkip(first, second);
    urlSkipReported = true;
}
