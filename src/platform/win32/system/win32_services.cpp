#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <utility>

#include "base/diagnostics.h"
#include "platform/win32/files/system_error_text.h"
#include "platform/win32/system/win32_services.h"

namespace win32platform {

std::wstring CWin32SystemInfo::CommandLine() {
    const wchar_t* line = GetCommandLineW();
    return line != nullptr ? line : L"";
}

std::wstring CWin32SystemInfo::ModuleFileName() {
    // Longer than MAX_PATH so a deep install folder still works.
    std::wstring buffer(32768, L'\0');
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(length < buffer.size() ? length : 0);
    return buffer;
}

std::wstring CWin32SystemInfo::ApplicationDataFolder() {
    wchar_t buffer[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_APPDATA, FALSE)) {
        return std::wstring();
    }
    return buffer;
}

std::wstring CWin32SystemInfo::TemporaryFolder() {
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) {
        return std::wstring();
    }
    return std::wstring(buffer, length);
}

// The settings file always stays beside the program on Windows: the
// installer makes that folder the user's own.
std::wstring CWin32SystemInfo::ConfigurationFolder() {
    return std::wstring();
}

bool CWin32FileSystem::PathExists(const std::wstring& path) {
    return PathFileExistsW(path.c_str()) != FALSE;
}

bool CWin32FileSystem::CreateFolder(const std::wstring& path) {
    if (CreateDirectoryW(path.c_str(), nullptr)) {
        return true;
    }
    // Folders are made level by level, the existing ones too.
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS) {
        Diagnose(L"creating the folder " + path, L"CreateDirectoryW: " + SystemErrorText(error));
    }
    return false;
}

namespace {

class CWin32OutputFile : public platform::IOutputFile {
public:
    CWin32OutputFile(HANDLE file, std::wstring path) : m_file(file), m_path(std::move(path)) {}
    ~CWin32OutputFile() override { CloseHandle(m_file); }
    CWin32OutputFile(const CWin32OutputFile&) = delete;
    CWin32OutputFile& operator=(const CWin32OutputFile&) = delete;

    bool Write(const std::uint8_t* bytes, std::uint32_t length) override {
        DWORD written = 0;
        if (!WriteFile(m_file, bytes, length, &written, nullptr)) {
            Diagnose(L"writing " + m_path, L"WriteFile: " + LastErrorText());
            return false;
        }
        if (written != length) {
            Diagnose(L"writing " + m_path, L"WriteFile wrote " + std::to_wstring(written) +
                                               L" of " + std::to_wstring(length) + L" bytes");
            return false;
        }
        return true;
    }

private:
    HANDLE m_file;
    std::wstring m_path;
};

}  // namespace

std::unique_ptr<platform::IOutputFile> CWin32FileSystem::CreateOutputFile(
    const std::wstring& path) {
    // Shared for deletion, so that shutdown can remove the file of a worker
    // it lets go while that worker still holds it open.
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Diagnose(L"creating " + path, L"CreateFileW: " + LastErrorText());
        return nullptr;
    }
    return std::make_unique<CWin32OutputFile>(file, path);
}

bool CWin32FileSystem::RemoveFile(const std::wstring& path) {
    if (DeleteFileW(path.c_str())) {
        return true;
    }
    // A file that is not there is the usual case: failed downloads delete
    // their destination whether or not it was made.
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
        Diagnose(L"deleting " + path, L"DeleteFileW: " + SystemErrorText(error));
    }
    return false;
}

// Folder permissions are lists of access rules, so the one sure answer is a
// file made there: a temporary name, gone again when its handle closes.
bool CWin32FileSystem::CanWriteInFolder(const std::wstring& folder) {
    wchar_t probe[MAX_PATH] = {};
    if (GetTempFileNameW(folder.c_str(), L"tvw", 0, probe) == 0) {
        return false;
    }
    DeleteFileW(probe);
    return true;
}

bool CWin32Clock::NowLocal(platform::LocalTime& out) {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    out.year = local.wYear;
    out.month = local.wMonth;
    out.day = local.wDay;
    out.hour = local.wHour;
    out.minute = local.wMinute;
    out.second = local.wSecond;
    return true;
}

void CWin32Clock::Pause(std::uint32_t milliseconds) {
    Sleep(milliseconds);
}

std::string CWin32TextCodec::WideToAnsi(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, nullptr,
                                           0, nullptr, nullptr);
    if (length <= 0) {
        return std::string();
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, bytes.data(), length,
                        nullptr, nullptr);
    bytes.resize(static_cast<std::size_t>(length) - 1);
    return bytes;
}

std::wstring CWin32TextCodec::AnsiToWide(const std::string& text) {
    const int length = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.c_str(), -1, nullptr, 0);
    if (length <= 0) {
        return std::wstring();
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.c_str(), -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length) - 1);
    return wide;
}

bool CWin32GuidSource::CreateGuid(platform::Guid& out) {
    GUID guid{};
    if (FAILED(CoCreateGuid(&guid))) {
        return false;
    }
    out.data1 = guid.Data1;
    out.data2 = guid.Data2;
    out.data3 = guid.Data3;
    for (int i = 0; i < 8; ++i) {
        out.data4[i] = guid.Data4[i];
    }
    return true;
}

bool CWin32OsVersion::GetVersion(platform::OsVersionInfo& out) {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;  // 276 bytes
    if (!GetVersionExW(&version)) {
        return false;
    }
    out.majorVersion = version.dwMajorVersion;
    out.minorVersion = version.dwMinorVersion;
    out.buildNumber = version.dwBuildNumber;
    out.platformId = version.dwPlatformId;
    return true;
}

}  // namespace win32platform
