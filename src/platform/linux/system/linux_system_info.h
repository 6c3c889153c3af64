#pragma once
// Process facts and folders on Linux, all four. The command line is rebuilt
// from the kernel's argument list joined with single spaces, so the quoting
// the caller typed is lost. Paths and arguments are read as UTF-8, an
// invalid byte becoming U+FFFD.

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
