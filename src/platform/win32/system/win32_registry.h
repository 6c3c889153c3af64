#pragma once
// Implements platform::IRegistry on Windows through advapi32: keys under
// HKEY_LOCAL_MACHINE opened with the access asked for, and the raw data of
// their values; complete.

#include "platform/registry.h"

namespace win32platform {

class CWin32Registry : public platform::IRegistry {
public:
    std::unique_ptr<platform::IRegistryKey> OpenLocalMachineKey(const std::wstring& path,
                                                                std::uint32_t access) override;
};

}  // namespace win32platform
