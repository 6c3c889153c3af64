#pragma once
// Where the program keeps its files: its own folder and settings file, the
// per-user data folder with its upgrade folder, and the temporary folder.
// Every folder returned ends in the platform's path separator.

#include <mutex>
#include <string>

#include "platform/file_system.h"
#include "platform/system_info.h"

class CAppPaths {
public:
    CAppPaths(platform::ISystemInfo& system, platform::IFileSystem& files);

    std::wstring GetModuleFolder();
    // Beside the program; where the program's folder cannot be written and
    // the system has a configuration folder, in its "tarvolen" folder (made
    // when missing). Worked out anew at every call.
    std::wstring GetSettingsFilePath();
    // Made and cached on the first call; later calls touch nothing on disk.
    std::wstring GetAppDataFolder();
    // Made again at every call, so a deleted chain is restored.
    std::wstring GetUpgradeFolder();
    std::wstring GetLastUpgradeIniPath();
    std::wstring GetUpgraderPath();
    // Cached on the first call.
    std::wstring GetTempFolder();

    // Creates every missing folder along path; true when the whole path
    // exists at the end.
    bool CreateDirectoryTree(const std::wstring& path);

private:
    platform::ISystemInfo& m_system;
    platform::IFileSystem& m_files;
    std::mutex m_cacheLock;
    std::wstring m_appDataFolder;
    std::wstring m_tempFolder;
};

inline constexpr wchar_t kAppDataFolderName[] = L"yt_zvqk";
inline constexpr wchar_t kUpgradeFolderName[] = L"Upgrade";
inline constexpr wchar_t kLastUpgradeFileName[] = L"LastUpgrade.ini";
inline constexpr wchar_t kUpgraderFileName[] = L"XqVantelUpgrade.exe";
inline constexpr wchar_t kSettingsFileName[] = L"Vantel.ini";
inline constexpr wchar_t kConfigFolderName[] = L"tarvolen";
