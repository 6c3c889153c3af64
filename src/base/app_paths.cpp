#include "base/app_paths.h"

#include "base/text_helpers.h"

using platform::kPathSeparator;

CAppPaths::CAppPaths(platform::ISystemInfo& system, platform::IFileSystem& files)
    : m_system(system), m_files(files) {}

std::wstring CAppPaths::GetModuleFolder() {
    const std::wstring path = m_system.ModuleFileName();
    const std::size_t last = path.rfind(kPathSeparator);
    if (last == std::wstring::npos) {
        return std::wstring();
    }
    return path.substr(0, last + 1);
}

std::wstring CAppPaths::GetSettingsFilePath() {
    const std::wstring folder = GetModuleFolder();
    const std::wstring config = m_system.ConfigurationFolder();
    if (config.empty() || folder.empty() || m_files.CanWriteInFolder(folder)) {
        return folder + kSettingsFileName;
    }
    // An installed program's folder belongs to the system: the player's own
    // configuration folder keeps the file instead.
    const std::wstring own = AddTrailingBackslash(config) + kConfigFolderName + kPathSeparator;
    CreateDirectoryTree(own);
    return own + kSettingsFileName;
}

std::wstring CAppPaths::GetAppDataFolder() {
    std::lock_guard<std::mutex> lock(m_cacheLock);
    if (m_appDataFolder.empty()) {
        // Without a known data folder the name alone would be relative to
        // whatever the current folder is; the temporary folder is a safer home.
        std::wstring root = m_system.ApplicationDataFolder();
        if (root.empty()) {
            root = m_system.TemporaryFolder();
        }
        m_appDataFolder = AddTrailingBackslash(root) + kAppDataFolderName + kPathSeparator;
        CreateDirectoryTree(m_appDataFolder);
    }
    return m_appDataFolder;
}

std::wstring CAppPaths::GetUpgradeFolder() {
    const std::wstring folder = GetAppDataFolder() + kUpgradeFolderName + kPathSeparator;
    CreateDirectoryTree(folder);
    return folder;
}

std::wstring CAppPaths::GetLastUpgradeIniPath() {
    return GetUpgradeFolder() + kLastUpgradeFileName;
}

std::wstring CAppPaths::GetUpgraderPath() {
    return GetUpgradeFolder() + kUpgraderFileName;
}

std::wstring CAppPaths::GetTempFolder() {
    std::lock_guard<std::mutex> lock(m_cacheLock);
    if (m_tempFolder.empty()) {
        m_tempFolder = m_system.TemporaryFolder();
    }
    return m_tempFolder;
}

bool CAppPaths::CreateDirectoryTree(const std::wstring& path) {
    if (path.empty()) {
        return false;
    }
    std::size_t separator = path.find(kPathSeparator);
    if (separator == std::wstring::npos) {
        if (!m_files.PathExists(path) && !m_files.CreateFolder(path)) {
            return false;
        }
    }
    while (separator != std::wstring::npos) {
        const std::wstring prefix = path.substr(0, separator + 1);
        // A prefix that is only the root ("/") or a drive ("C:\") exists.
        if (!m_files.PathExists(prefix) && !m_files.CreateFolder(prefix)) {
            return false;
        }
        separator = path.find(kPathSeparator, separator + 1);
    }
    if (m_files.PathExists(path)) {
        return true;
    }
    return m_files.CreateFolder(path);
}
