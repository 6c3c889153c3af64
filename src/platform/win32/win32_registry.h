#pragma once

#include "platform/registry.h"

namespace win32platform {

class CWin32Registry : public platform::IRegistry {
public:
    std::unique_ptr<platform::IRegistryKey> OpenLocalMachineKey(const std::wstring& path,
                                                                std::uint32_t access) override;
};

}  // namespace win32platform
