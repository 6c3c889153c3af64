#pragma once

#include "platform/registry.h"

namespace gtkplatform {

// Linux has no registry: no key exists, so no key opens.
class CAbsentRegistry : public platform::IRegistry {
public:
    std::unique_ptr<platform::IRegistryKey> OpenLocalMachineKey(const std::wstring&,
                                                                std::uint32_t) override {
        return nullptr;
    }
};

}  // namespace gtkplatform
