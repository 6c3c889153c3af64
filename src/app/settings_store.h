#pragma once
// The three INI operations of the program. An empty file argument means the
// settings file beside the program, worked out anew at every call; nothing is
// cached.

#include <string>

#include "base/app_paths.h"
#include "platform/profile_store.h"

// The longest value a read returns, as the 260-character buffer of the
// Windows profile functions allows.
inline constexpr std::size_t kIniValueMaxLength = 259;

class CSettingsStore {
public:
    CSettingsStore(platform::IProfileStore& profiles, CAppPaths& paths);

    std::wstring ReadIniString(const std::wstring& section, const std::wstring& key,
                               const std::wstring& defaultValue, const std::wstring& file);
    void WriteIniString(const std::wstring& section, const std::wstring& key,
                        const std::wstring& value, const std::wstring& file);
    int ReadIniInt(const std::wstring& section, const std::wstring& key, int defaultValue,
                   const std::wstring& file);

private:
    std::wstring Resolve(const std::wstring& file);

    platform::IProfileStore& m_profiles;
    CAppPaths& m_paths;
};
