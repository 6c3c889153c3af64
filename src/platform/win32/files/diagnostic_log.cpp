#include "platform/win32/files/diagnostic_log.h"

#include <cstdio>
#include <utility>

#include "platform/win32/files/win32_handles.h"

namespace win32platform {

namespace {

bool WriteAll(HANDLE handle, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                       &written, nullptr) ||
            written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != FALSE;
}

std::wstring Utf16(const std::string& text) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

class CWin32AppendFile : public IDiagnosticLogFiles::IAppendFile {
public:
    explicit CWin32AppendFile(HANDLE file) : m_file(file) {}

    bool Size(std::uint64_t& size) override {
        LARGE_INTEGER value{};
        if (!GetFileSizeEx(m_file.Get(), &value)) {
            return false;
        }
        size = static_cast<std::uint64_t>(value.QuadPart);
        return true;
    }

    bool Append(const std::string& bytes) override { return WriteAll(m_file.Get(), bytes); }

private:
    CKernelHandle m_file;
};

// A plain file: no folder, no reparse point.
bool IsPlainFile(DWORD attributes) {
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

std::string Stamp() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    char text[64] = "";
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u [%lu] ", local.wYear,
                  local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond,
                  static_cast<unsigned long>(GetCurrentProcessId()));
    return text;
}

}  // namespace

std::unique_ptr<IDiagnosticLogFiles::IAppendFile> CWin32DiagnosticLogFiles::OpenForAppend(
    const std::wstring& path) {
    // A link is opened as itself, not followed, and then refused.
    const HANDLE handle = CreateFileW(
        path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    auto file = std::make_unique<CWin32AppendFile>(handle);
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        !IsPlainFile(info.dwFileAttributes)) {
        return nullptr;
    }
    return file;
}

bool CWin32DiagnosticLogFiles::MoveToOlder(const std::wstring& path, const std::wstring& older) {
    const DWORD attributes = GetFileAttributesW(older.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !IsPlainFile(attributes)) {
        return false;
    }
    return MoveFileExW(path.c_str(), older.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

CDiagnosticLog::CDiagnosticLog(std::function<std::wstring()> folder, bool toFile,
                               std::uint64_t limit, HANDLE echo)
    : m_file(m_files, std::move(folder), limit),
      m_toFile(toFile),
      m_echo(echo == INVALID_HANDLE_VALUE ? nullptr : echo) {}

HANDLE CDiagnosticLog::StandardError() {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        GetFileType(handle) == FILE_TYPE_UNKNOWN) {
        return nullptr;
    }
    return handle;
}

bool CDiagnosticLog::StandardErrorIsConsole() {
    const HANDLE handle = StandardError();
    return handle != nullptr && IsConsole(handle);
}

void CDiagnosticLog::Write(const std::string& line) {
    const std::string text = line + "\r\n";
    if (m_echo != nullptr) {
        if (IsConsole(m_echo)) {
            const std::wstring wide = Utf16(text);
            DWORD written = 0;
            WriteConsoleW(m_echo, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        } else {
            WriteAll(m_echo, text);
        }
    }
    if (m_toFile) {
        m_file.Append(Stamp() + text);
    }
}

}  // namespace win32platform
