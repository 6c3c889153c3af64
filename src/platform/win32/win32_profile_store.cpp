
#include <windows.h>

#include "platform/win32/win32_profile_store.h"

namespace win32platform {

namespace {
constexpr DWORD kValueBufferLength = 260;
}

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
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), file.c_str()) !=
           FALSE;
}

int CWin32ProfileStore::ReadInt(const std::wstring& section, const std::wstring& key,
                                int defaultValue, const std::wstring& file) {
    // The system function returns an unsigned number, so a stored -1 arrives as 0xFFFFFFFF and the
    // cast restores it.
    return static_cast<int>(
        GetPrivateProfileIntW(section.c_str(), key.c_str(), defaultValue, file.c_str()));
}

}  // namespace win32platform
