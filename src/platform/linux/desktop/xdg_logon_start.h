#pragma once
// Implements platform::ILogonStart on Linux, all three operations: an XDG
// autostart entry, the desktop entry file <name>.desktop in the autostart
// folder of the user's configuration folder ($XDG_CONFIG_HOME/autostart, or
//  /.config/autostart), which the session starts at logon.
//
// Cannot: make a session that does not follow the XDG autostart convention run
// the entry.

#include <string>

#include "platform/logon_start.h"
#include "platform/system_info.h"

namespace gtkplatform {

class CXdgLogonStart : public platform::ILogonStart {
public:
    // The configuration folder is the system's ConfigurationFolder, asked
    // for at each call, as the registry is read each time.
    explicit CXdgLogonStart(platform::ISystemInfo& system);

    bool IsRegistered(const std::wstring& name) override;
    // Writes the entry whole or not at all (a temporary file in the same
    // folder renamed over it), making the folders it needs.
    bool Register(const std::wstring& name, const std::wstring& programPath,
                  const std::wstring& argument) override;
    bool Unregister(const std::wstring& name) override;

    // The entry's path; empty for a name that cannot be a file name or
    // without a configuration folder.
    std::string EntryPath(const std::wstring& name);

private:
    platform::ISystemInfo& m_system;
};

// One argument as the Exec key of a desktop entry holds it before the
// key's string escapes: a literal % doubled, and the whole argument in
// double quotes when it has a reserved character, with ", `, $ and \ escaped
// by a backslash inside the quotes.
std::string QuoteExecArgument(const std::string& argument);

// A value with the string escapes of a desktop entry (\\, \n, \t, \r, and \s
// for a leading space).
std::string EscapeDesktopValue(const std::string& value);

}  // namespace gtkplatform
