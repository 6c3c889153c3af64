// The logon start entry on Windows: RegOpenKeyExW and RegQueryValueExW to
// ask, RegCreateKeyW with RegSetValueExW or RegDeleteValueW to change, each
// key closed by its owner.

#include <windows.h>

#include "platform/win32/desktop/win32_logon_start.h"
#include "platform/win32/files/win32_handles.h"

namespace win32platform {

namespace {

// RegCreateKeyW: the Run key opened, or created when it is missing; null on
// failure.
HKEY OpenOrCreateRunKey() {
    HKEY key = nullptr;
    return RegCreateKeyW(HKEY_CURRENT_USER, kRunKeyPath, &key) == ERROR_SUCCESS ? key : nullptr;
}

}  // namespace

std::wstring LogonCommandLine(const std::wstring& programPath, const std::wstring& argument) {
    return L"\"" + programPath + L"\" " + argument;
}

bool CWin32LogonStart::IsRegistered(const std::wstring& name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_ALL_ACCESS, &opened) !=
        ERROR_SUCCESS) {
        return false;
    }
    const CRegistryKeyHandle key(opened);
    DWORD type = 0;
    DWORD size = 0;
    return RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, nullptr, &size) ==
           ERROR_SUCCESS;
}

bool CWin32LogonStart::Register(const std::wstring& name, const std::wstring& programPath,
                                const std::wstring& argument) {
    const HKEY opened = OpenOrCreateRunKey();
    if (opened == nullptr) {
        return false;
    }
    const CRegistryKeyHandle key(opened);
    const std::wstring data = LogonCommandLine(programPath, argument);
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.Get(), name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(data.c_str()), bytes) == ERROR_SUCCESS;
}

bool CWin32LogonStart::Unregister(const std::wstring& name) {
    const HKEY opened = OpenOrCreateRunKey();
    if (opened == nullptr) {
        return false;
    }
    const CRegistryKeyHandle key(opened);
    return RegDeleteValueW(key.Get(), name.c_str()) == ERROR_SUCCESS;
}

}  // namespace win32platform
