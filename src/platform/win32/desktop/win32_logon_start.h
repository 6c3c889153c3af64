#pragma once
// Implements platform::ILogonStart on Windows: a value of the per-user Run key
// (HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run), read,
// written as REG_SZ and deleted; complete.

#include "platform/logon_start.h"

namespace win32platform {

inline constexpr wchar_t kRunKeyPath[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class CWin32LogonStart : public platform::ILogonStart {
public:
    // Opens the key for all access and asks for the value's type and size
    // only: any value of the name counts, whatever its type.
    bool IsRegistered(const std::wstring& name) override;
    // The key opened or created, the value written as REG_SZ with its
    // terminating null.
    bool Register(const std::wstring& name, const std::wstring& programPath,
                  const std::wstring& argument) override;
    bool Unregister(const std::wstring& name) override;
};

// The command line of the entry: the quoted program path, a space and the
// argument.
std::wstring LogonCommandLine(const std::wstring& programPath, const std::wstring& argument);

}  // namespace win32platform
