#pragma once
// The values a start reads from the settings file and the login address
// composed from them. The global module reads them once while it is built;
// they stay as they are for the whole run.

#include <cstdint>
#include <string>

#include "app/settings_store.h"
#include "platform/clock.h"

struct CLaunchParameters {
    // The login page address with its query.
    std::wstring loginUrl;
    std::wstring versionCheckUrl;
    std::wstring versionDownloadUrl;
    std::wstring refer;
    std::wstring uid;
    // 1 keeps the login and skin windows on top.
    std::int32_t topMost = 0;
    // The run counter of this start; 0 until it has been counted.
    std::int32_t runCount = 0;

    // The update addresses, "Refer", "UID" and "TopMost" of the settings
    // file, each with its default; loginUrl empty and runCount 0.
    static CLaunchParameters Read(CSettingsStore& settings);
    // The install time of the settings file; when it is empty, the local time
    // now, which is written to the file first.
    static std::wstring ReadInstallTime(CSettingsStore& settings, platform::IClock& clock);
    // The stored run counter plus one, written back; an unwritable file keeps
    // the old number, so the next start counts the same again.
    static std::int32_t CountRun(CSettingsStore& settings);

    // The base login address with the query of these values, the install
    // date (the first ten characters of installTime without "-") and the
    // time of the start; "&regtimes=1" ends it on the first counted run.
    // Every value goes in unchanged.
    std::wstring ComposeLoginUrl(const std::wstring& installTime,
                                 const std::wstring& currentTime) const;
};

// The payment page for the game server and player name, inserted unchanged.
std::wstring ComposePayUrl(const std::wstring& gameServer, const std::wstring& userName);

// The patterns of the install time and of the login address's start time.
inline constexpr wchar_t kInstallTimePattern[] = L"%Y-%m-%d %H:%M:%S";
inline constexpr wchar_t kCurrentTimePattern[] = L"%Y%m%d%H%M%S";
