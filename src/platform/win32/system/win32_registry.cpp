#include "platform/win32/system/win32_registry.h"

#include <windows.h>

#include "base/diagnostics.h"
#include "platform/win32/files/system_error_text.h"
#include "platform/win32/files/win32_handles.h"

namespace win32platform {

namespace {

class CWin32RegistryKey : public platform::IRegistryKey {
public:
    explicit CWin32RegistryKey(HKEY key) : m_key(key) {}

    bool QueryValue(const std::wstring& name, std::size_t capacity,
                    std::vector<std::uint8_t>& data) override {
        std::vector<std::uint8_t> buffer(capacity, 0);
        DWORD size = static_cast<DWORD>(capacity);
        if (RegQueryValueExW(m_key.Get(), name.c_str(), nullptr, nullptr,
                             buffer.empty() ? nullptr : buffer.data(), &size) != ERROR_SUCCESS) {
            return false;
        }
        buffer.resize(size);
        data = buffer;
        return true;
    }

private:
    CRegistryKeyHandle m_key;
};

}  // namespace

std::unique_ptr<platform::IRegistryKey> CWin32Registry::OpenLocalMachineKey(
    const std::wstring& path, std::uint32_t access) {
    HKEY key = nullptr;
    const LONG result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, &key);
    if (result != ERROR_SUCCESS) {
        // Most keys looked for belong to software that is not installed, and
        // a path written with a leading backslash never opens (161); any
        // other failure (access denied, say) hides a key that may be there.
        if (result != ERROR_FILE_NOT_FOUND && result != ERROR_PATH_NOT_FOUND &&
            result != ERROR_BAD_PATHNAME) {
            Diagnose(L"opening the registry key HKEY_LOCAL_MACHINE\\" + path,
                     L"RegOpenKeyExW: " + SystemErrorText(static_cast<DWORD>(result)));
        }
        return nullptr;
    }
    return std::make_unique<CWin32RegistryKey>(key);
}

}  // namespace win32platform
