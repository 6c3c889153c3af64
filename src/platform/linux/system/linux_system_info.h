#pragma once
// Implements platform::ISystemInfo on Linux, all five operations, from
// /proc/self and the XDG folders ($XDG_DATA_HOME, $XDG_CONFIG_HOME, $TMPDIR,
// each only when absolute). Paths and arguments are read as UTF-8, an invalid
// byte becoming U+FFFD.
//
// Cannot: give the command line as it was typed: it is rebuilt from the
// kernel's argument list joined with single spaces, so the caller's quoting is
// lost.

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
