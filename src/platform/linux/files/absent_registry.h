#pragma once
// The registry on Linux, which has none: no key exists, so every open
// answers that the key is missing and no value can ever be read.

#include "platform/registry.h"

namespace gtkplatform {

class CAbsentRegistry : public platform::IRegistry {
public:
    std::unique_ptr<platform::IRegistryKey> OpenLocalMachineKey(const std::wstring&,
                                                                std::uint32_t) override {
        return nullptr;
    }
};

}  // namespace gtkplatform
