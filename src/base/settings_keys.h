#pragma once
// Sections and keys of the settings file "Vantel.ini", with the defaults the
// program uses when a key is missing.

inline constexpr wchar_t kSectionCommon[] = L"Common";
inline constexpr wchar_t kSectionInstall[] = L"Install";
inline constexpr wchar_t kSectionError[] = L"Error";

inline constexpr wchar_t kKeyVersionCheck[] = L"VersionCheck";
inline constexpr wchar_t kKeyVersionDownload[] = L"VersionDownLoad";
inline constexpr wchar_t kKeyRefer[] = L"Refer";
inline constexpr wchar_t kKeyUid[] = L"UID";
inline constexpr wchar_t kKeyTopMost[] = L"TopMost";
inline constexpr wchar_t kKeyRunCount[] = L"RunCount";
inline constexpr wchar_t kKeyActiveCount[] = L"ActiveCount";
inline constexpr wchar_t kKeyInstallTime[] = L"InstallTime";
inline constexpr wchar_t kKeyGuid[] = L"GUID";
inline constexpr wchar_t kKeyInstallType[] = L"InstallType";
inline constexpr wchar_t kKeyErrorUrl[] = L"ErrorUrl";

inline constexpr wchar_t kDefaultRefer[] = L"Zivevuviz";
inline constexpr wchar_t kDefaultUid[] = L"yt_zvqk";
inline constexpr int kDefaultTopMost = 0;
inline constexpr int kDefaultRunCount = 0;
inline constexpr int kDefaultActiveCount = 0;
inline constexpr int kDefaultInstallType = 0;

// Paths of the two update URLs on the download host.
inline constexpr wchar_t kVersionCheckPath[] = L"/Xq/qk/official/app.ini";
inline constexpr wchar_t kVersionDownloadPath[] = L"/Xq/qk/official/Xqqk.exe";
