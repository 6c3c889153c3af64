#pragma once
// Facts about the running process and the user's standard folders.

#include <string>

namespace platform {

class ISystemInfo {
public:
    virtual ~ISystemInfo() = default;
    // The whole command line, program path included (Linux: argv joined with
    // single spaces).
    virtual std::wstring CommandLine() = 0;
    // Full path of the running program file.
    virtual std::wstring ModuleFileName() = 0;
    // The user's roaming application data folder (Linux: $XDG_DATA_HOME or
    // ~/.local/share); empty when the system cannot tell.
    virtual std::wstring ApplicationDataFolder() = 0;
    // The user's temporary folder, ending in the path separator.
    virtual std::wstring TemporaryFolder() = 0;
    // The user's folder for programs' settings, for a program whose own
    // folder cannot be written (Linux: $XDG_CONFIG_HOME or ~/.config); empty
    // where the settings file always stays beside the program (Windows).
    virtual std::wstring ConfigurationFolder() = 0;
};

}  // namespace platform
