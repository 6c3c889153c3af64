
#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "platform/win32/files/system_error_text.h"
#include "platform/win32/files/win32_profile_store.h"

namespace win32platform {

namespace {
constexpr DWORD kValueBufferLength = 260;
constexpr DWORD kWriteLockWait = 5000;

// Writers of one file take turns, across processes too: the profile
// functions read, change and write back the whole file, so two launchers
// writing at once lose each other's keys. The mutex is named after the
// file's full path, case folded; when it cannot be had in time the write
// goes ahead unguarded, as it would without the lock.
class CFileWriteLock {
public:
    explicit CFileWriteLock(const std::wstring& file) {
        const DWORD needed = GetFullPathNameW(file.c_str(), 0, nullptr, nullptr);
        std::vector<wchar_t> full(needed + 1, L'\0');
        const DWORD length =
            needed == 0 ? 0 : GetFullPathNameW(file.c_str(), needed + 1, full.data(), nullptr);
        if (length == 0 || length > needed) {
            return;
        }
        CharLowerBuffW(full.data(), length);
        std::uint64_t hash = 14695981039346656037ull;
        for (DWORD i = 0; i < length; ++i) {
            hash = (hash ^ static_cast<std::uint16_t>(full[i])) * 1099511628211ull;
        }
        wchar_t name[64];
        std::swprintf(name, std::size(name), L"Local\\TarvolenSettingsWrite-%016llx",
                      static_cast<unsigned long long>(hash));
        m_mutex = CreateMutexW(nullptr, FALSE, name);
        if (m_mutex == nullptr) {
            Diagnose(L"locking " + file + L" for a write",
                     L"CreateMutexW: " + LastErrorText() + L"; written unguarded");
            return;
        }
        const DWORD waited = WaitForSingleObject(m_mutex, kWriteLockWait);
        m_owned = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
        if (!m_owned) {
            Diagnose(L"locking " + file + L" for a write", L"another writer held it for " +
                                                               std::to_wstring(kWriteLockWait) +
                                                               L" ms; written unguarded");
        }
    }
    ~CFileWriteLock() {
        if (m_owned) {
            ReleaseMutex(m_mutex);
        }
        if (m_mutex != nullptr) {
            CloseHandle(m_mutex);
        }
    }
    CFileWriteLock(const CFileWriteLock&) = delete;
    CFileWriteLock& operator=(const CFileWriteLock&) = delete;

private:
    HANDLE m_mutex = nullptr;
    bool m_owned = false;
};

}  // namespace

std::wstring CWin32ProfileStore::ReadString(const std::wstring& section, const std::wstring& key,
                                            const std::wstring& defaultValue,
                                            const std::wstring& file) {
    wchar_t buffer[kValueBufferLength] = {};
    GetPrivateProfileStringW(section.c_str(), key.c_str(), defaultValue.c_str(), buffer,
                             kValueBufferLength, file.c_str());
    return buffer;
}

bool CWin32ProfileStore::WriteString(const std::wstring& section, const std::wstring& key,
                                     const std::wstring& value, const std::wstring& file) {
    const CFileWriteLock lock(file);
    if (!WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), file.c_str())) {
        Diagnose(L"writing " + file, L"WritePrivateProfileStringW: " + LastErrorText());
        return false;
    }
    return true;
}

int CWin32ProfileStore::ReadInt(const std::wstring& section, const std::wstring& key,
                                int defaultValue, const std::wstring& file) {
    return static_cast<int>(
        GetPrivateProfileIntW(section.c_str(), key.c_str(), defaultValue, file.c_str()));
}

}  // namespace win32platform
