#pragma once
// The per-user entry that starts a program when the user logs on (Windows:
// a value of HKCU\Software\Microsoft\Windows\CurrentVersion\Run; Linux: an
// XDG autostart entry).

#include <string>

namespace platform {

class ILogonStart {
public:
    virtual ~ILogonStart() = default;
    // Whether an entry of the name exists, whatever its type or content.
    virtual bool IsRegistered(const std::wstring& name) = 0;
    // Writes the entry so that logging on runs the program with the one
    // argument, the path kept one argument even when it holds spaces
    // (Windows: REG_SZ of the quoted path, a space and the argument).
    virtual bool Register(const std::wstring& name, const std::wstring& programPath,
                          const std::wstring& argument) = 0;
    // Deletes the entry; false when there was none or it could not go.
    virtual bool Unregister(const std::wstring& name) = 0;
};

}  // namespace platform
