/*
 * Reads and writes INI values through the profile store, after Resolve has turned an empty file
 * argument into the path of the settings file. Strings that are read are cut to what a fixed C
 * buffer would hold; integers and written values pass through unchanged.
 */
#include "app/settings_store.h"

CSettingsStore::CSettingsStore(platform::IProfileStore& profiles, CAppPaths& paths)
    : m_profiles(profiles), m_paths(paths) {}

std::wstring CSettingsStore::Resolve(const std::wstring& file) {
    return file.empty() ? m_paths.GetSettingsFilePath() : file;
}

std::wstring CSettingsStore::ReadIniString(const std::wstring& section, const std::wstring& key,
                                           const std::wstring& defaultValue,
                                           const std::wstring& file) {
    std::wstring value = m_profiles.ReadString(section, key, defaultValue, Resolve(file));
    // The value ends at its first NUL, as a C buffer would end it.
    const std::size_t nul = value.find(L'\0');
    if (nul != std::wstring::npos) {
        value.resize(nul);
    }
    // Runs after the NUL cut, so only characters before the first NUL count: 300 of them come back
    // as the first 259.
    if (value.size() > kIniValueMaxLength) {
        value.resize(kIniValueMaxLength);
    }
    return value;
}

void CSettingsStore::WriteIniString(const std::wstring& section, const std::wstring& key,
                                    const std::wstring& value, const std::wstring& file) {
    m_profiles.WriteString(section, key, value, Resolve(file));
}

int CSettingsStore::ReadIniInt(const std::wstring& section, const std::wstring& key,
                               int defaultValue, const std::wstring& file) {
    return m_profiles.ReadInt(section, key, defaultValue, Resolve(file));
}
