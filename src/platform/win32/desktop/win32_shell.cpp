#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shldisp.h>

#include "base/diagnostics.h"
#include "platform/win32/desktop/win32_shell.h"
#include "platform/win32/files/system_error_text.h"

namespace win32platform {

std::wstring QuoteUrlArgument(const std::wstring& url) {
    std::wstring quoted = L"\"";
    for (wchar_t ch : url) {
        if (ch == L'"') {
            quoted += L"%22";
        } else {
            quoted.push_back(ch);
        }
    }
    quoted.push_back(L'"');
    return quoted;
}

void CWin32Shell::OpenUrlInBrowser(const std::wstring& url) {
    const std::wstring argument = QuoteUrlArgument(url);
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", L"iexplore", argument.c_str(), nullptr, SW_SHOW);
    if (reinterpret_cast<INT_PTR>(result) <= 32) {
        GetLastError();
        const HINSTANCE fallback =
            ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOW);
        if (reinterpret_cast<INT_PTR>(fallback) <= 32) {
            Diagnose(L"opening " + url + L" in the browser", L"ShellExecuteW: " + LastErrorText());
        }
    }
}

void CWin32Shell::OpenMailAddress(const std::wstring& url) {
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOW);
    if (reinterpret_cast<INT_PTR>(result) <= 32) {
        Diagnose(L"opening " + url + L" in the mail handler", L"ShellExecuteW: " + LastErrorText());
    }
}

bool CWin32Shell::ToggleDesktop() {
    CoInitialize(nullptr);
    IShellDispatch4* shell = nullptr;
    const HRESULT created = CoCreateInstance(
        CLSID_Shell, nullptr,
        CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
        IID_IShellDispatch4, reinterpret_cast<void**>(&shell));
    const bool toggled = SUCCEEDED(created) && shell != nullptr;
    if (!toggled) {
        Diagnose(L"toggling the desktop", L"CoCreateInstance(Shell): " + StatusText(created));
    }
    if (toggled) {
        shell->ToggleDesktop();
        shell->Release();
    }
    CoUninitialize();
    return toggled;
}

}  // namespace win32platform
