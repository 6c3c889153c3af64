#include "platform/win32/win32_registry.h"

#include <windows.h>

#include "platform/win32/win32_handles.h"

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
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, &key) != ERROR_SUCCESS) {
        return nullptr;
    }
    return std::make_unique<CWin32RegistryKey>(key);
}

}  // namespace win32platform
