/*
 * Gives tests a private folder on disk and simple ways to look at the files in it. A TempFolder
 * creates its directory when constructed and clears it recursively when destroyed, so paths taken
 * from it are useful only while it lives. The two readers take full paths and report a file they
 * cannot reach as empty or of size zero.
 */
#pragma once
// Files of the Windows tests: a fresh folder under the temporary folder,
// removed with everything in it afterwards, and a file's bytes and size.

#include <windows.h>

#include <cstdint>
#include <string>

inline std::string ReadBytes(const std::wstring& path) {
    // Sharing everything lets a file be read while another handle still has it open for writing or
    // deletion.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    std::string bytes;
    if (file == INVALID_HANDLE_VALUE) {
        return bytes;
    }
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        bytes.append(buffer, read);
    }
    CloseHandle(file);
    return bytes;
}

inline std::uint64_t FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return 0;
    }
    // The size comes in two 32-bit halves; high 1 and low 5 give 4294967301. The cast comes first
    // because a 32-bit value cannot be shifted by 32.
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// A folder of the test's own under the temporary folder, removed with its
// files at the end.
class TempFolder {
public:
    TempFolder() {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        // The counter separates folders made within the same clock tick. The trailing backslash
        // matters: File and Remove simply append names to this path.
        m_path = std::wstring(temp) + L"tarvolen-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(s_count++) + L"\\";
        CreateDirectoryW(m_path.c_str(), nullptr);
    }
    ~TempFolder() { Remove(m_path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Path() const { return m_path; }
    std::wstring File(const std::wstring& name) const { return m_path + name; }

private:
    static void Remove(const std::wstring& folder) {
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") {
                    continue;
                }
                const std::wstring path = folder + name;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    Remove(path + L"\\");
                } else {
                    // DeleteFileW refuses read-only files, so the attributes are reset first.
                    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileW(path.c_str());
                }
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        // Only an empty folder can be removed, hence last, after its contents are gone and the
        // search handle is closed.
        RemoveDirectoryW(folder.c_str());
    }

    static inline int s_count = 0;
    std::wstring m_path;
};
