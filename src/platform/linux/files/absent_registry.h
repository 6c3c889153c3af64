#pragma once
// The registry on Linux, which has none. Implements platform::IRegistry: no
// key exists, so every open answers that the key is missing.
//
// Cannot: read any value; whatever the callers look up there (installed
// runtimes, hardware keys) is taken from elsewhere or counted as absent.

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
