#pragma once
// What the windows need of the application module that owns them: the texts
// of the window class, the settings read at start, the addresses, the
// statistics and the update check. The module implements it; the windows
// never include the application folder.

#include <string>

#include "platform/window_types.h"

class CFormBack;
class CFormLogin;

class IWindowHost {
public:
    virtual ~IWindowHost() = default;

    virtual const std::wstring& WindowClassName() const = 0;
    virtual const std::wstring& WindowTitle() const = 0;
    virtual InstanceHandle Instance() const = 0;
    // The "TopMost" setting; 1 keeps the login and skin windows on top.
    virtual int TopMost() const = 0;

    virtual CFormBack& BackWindow() = 0;
    virtual CFormLogin& LoginWindow() = 0;

    virtual std::wstring GetLoginUrl() const = 0;
    virtual std::wstring GetPayUrl() const = 0;
    // The player name and game server taken from page addresses.
    virtual void SetUserName(const std::wstring& name) = 0;
    virtual void SetGameServer(const std::wstring& server) = 0;

    virtual bool IsActivated() = 0;
    virtual void MarkActivated() = 0;
    virtual void ReportUrlSkipOnce(const std::wstring& first, const std::wstring& second) = 0;
    virtual void ReportActive() = 0;
    virtual void StartUpdateCheck() = 0;
    // WriteIniString on the settings file.
    virtual void WriteSetting(const std::wstring& section, const std::wstring& key,
                              const std::wstring& value) = 0;
};
