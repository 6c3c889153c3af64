/*
 * Gives access to the command line, the module file name and several folders as wide strings
 * through the ISystemInfo interface.
 */
#pragma once

#include "platform/system_info.h"

namespace gtkplatform {

class CLinuxSystemInfo : public platform::ISystemInfo {
public:
    std::wstring CommandLine() override;
    std::wstring ModuleFileName() override;
    std::wstring ApplicationDataFolder() override;
    std::wstring TemporaryFolder() override;
    std::wstring ConfigurationFolder() override;
};

}  // namespace gtkplatform
