// The launch values read from the settings and the addresses composed from
// them.

#include "app/launch_parameters.h"

#include "base/app_version.h"
#include "base/build_settings.h"
#include "base/local_time.h"
#include "base/settings_keys.h"
#include "base/site_addresses.h"
#include "base/text_helpers.h"

namespace {

// Puts each value in place of the next "%s", unchanged.
std::wstring FillPlaceholders(std::wstring text, const std::wstring& first,
                              const std::wstring& second) {
    std::size_t position = 0;
    for (const std::wstring* value : {&first, &second}) {
        position = text.find(L"%s", position);
        // With no placeholder left, the remaining values are dropped and the text stays as it is.
        if (position == std::wstring::npos) {
            break;
        }
        text.replace(position, 2, *value);
        // Steps past the inserted value, so a "%s" inside it is not filled in turn. For
        // "a=%s&b=%s" with first "x%s", the search resumes at 5 and finds the real second
        // placeholder at 8.
        position += value->size();
    }
    return text;
}

std::wstring DefaultUrlOnDownloadHost(const wchar_t* path) {
    return SiteAddress(kDownloadHost, path);
}

}  // namespace

CLaunchParameters CLaunchParameters::Read(CSettingsStore& settings) {
    CLaunchParameters values;
    values.versionCheckUrl = settings.ReadIniString(
        kSectionCommon, kKeyVersionCheck, DefaultUrlOnDownloadHost(kVersionCheckPath), L"");
    values.versionDownloadUrl = settings.ReadIniString(
        kSectionCommon, kKeyVersionDownload, DefaultUrlOnDownloadHost(kVersionDownloadPath), L"");
    values.refer = settings.ReadIniString(kSectionCommon, kKeyRefer, kDefaultRefer, L"");
    values.uid = settings.ReadIniString(kSectionCommon, kKeyUid, kDefaultUid, L"");
    values.topMost = settings.ReadIniInt(kSectionCommon, kKeyTopMost, kDefaultTopMost, L"");
    return values;
}

std::wstring CLaunchParameters::ReadInstallTime(CSettingsStore& settings, platform::IClock& clock) {
    std::wstring installTime = settings.ReadIniString(kSectionInstall, kKeyInstallTime, L"", L"");
    if (installTime.empty()) {
        installTime = FormatLocalTime(clock, kInstallTimePattern);
        settings.WriteIniString(kSectionInstall, kKeyInstallTime, installTime, L"");
    }
    return installTime;
}

std::int32_t CLaunchParameters::CountRun(CSettingsStore& settings) {
    const std::int32_t count =
        settings.ReadIniInt(kSectionCommon, kKeyRunCount, kDefaultRunCount, L"") + 1;
    settings.WriteIniString(kSectionCommon, kKeyRunCount, std::to_wstring(count), L"");
    return count;
}

std::wstring CLaunchParameters::ComposeLoginUrl(const std::wstring& installTime,
                                                const std::wstring& currentTime) const {
    const std::wstring installDate = RemoveSubstring(installTime.substr(0, 10), L"-");
    std::wstring query = L"refer=" + refer + L"&uid=" + uid + L"&version=" +
                         std::to_wstring(APP_VERSION) + L"&installtime=" + installDate +
                         L"&runcount=" + std::to_wstring(runCount) + L"&curtime=" + currentTime +
                         L"&showlogintype=3";
    if (runCount == 1) {
        query += L"&regtimes=1";
    }
    std::wstring url = GameClientPageUrl();
    url += (url.find(L'?') != std::wstring::npos ? L"&" : L"?") + query;
    return url;
}

std::wstring ComposePayUrl(const std::wstring& gameServer, const std::wstring& userName) {
    return FillPlaceholders(
        SiteAddress(kPayHost, L"/select.php?gamename=qk&gameserver=%s&username=%s"), gameServer,
        userName);
}
