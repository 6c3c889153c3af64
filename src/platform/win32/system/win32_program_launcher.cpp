#include <windows.h>

#include <shellapi.h>

#include "base/diagnostics.h"
#include "platform/win32/files/system_error_text.h"
#include "platform/win32/system/win32_program_launcher.h"

namespace win32platform {

bool CWin32ProgramLauncher::OpenWithDefaultAction(const std::wstring& path) {
    const HINSTANCE result =
        ShellExecuteW(nullptr, nullptr, path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(result) <= 32) {
        Diagnose(L"opening " + path, L"ShellExecuteW: " + LastErrorText());
        return false;
    }
    return true;
}

bool CWin32ProgramLauncher::StartHidden(const std::wstring& path,
                                        const std::wstring& commandLineTail) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets its own copy.
    std::wstring commandLine = commandLineTail;
    const BOOL started = CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                                        CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS, nullptr,
                                        nullptr, &startup, &process);
    if (!started) {
        Diagnose(L"starting " + path, L"CreateProcessW: " + LastErrorText());
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace win32platform
