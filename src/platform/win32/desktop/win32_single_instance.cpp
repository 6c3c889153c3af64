#include "platform/win32/desktop/win32_single_instance.h"

#include "base/diagnostics.h"
#include "platform/win32/files/system_error_text.h"

namespace win32platform {

namespace {

// How long a later start looks for a holder that has taken the lock but not
// yet made its window, and how long it waits for the holder's answer.
constexpr int kFindAttempts = 50;
constexpr DWORD kFindInterval = 100;
constexpr UINT kAnswerTimeout = 5000;

}  // namespace

CWin32SingleInstance::~CWin32SingleInstance() {
    if (m_window) {
        SetWindowLongPtrW(m_window.Get(), GWLP_USERDATA, 0);
    }
}

bool CWin32SingleInstance::Acquire(const std::wstring&) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kLauncherMutexName);
    const DWORD error = GetLastError();
    if (mutex == nullptr) {
        // Without the mutex nothing can tell launchers apart: this one runs.
        Diagnose(L"CreateMutexW " + std::wstring(kLauncherMutexName), SystemErrorText(error));
        return true;
    }
    m_mutex.Reset(mutex);
    return error != ERROR_ALREADY_EXISTS;
}

bool CWin32SingleInstance::Listen(std::function<void()> comeForward, std::function<void()> quit) {
    m_comeForward = std::move(comeForward);
    m_quit = std::move(quit);
    if (m_window) {
        return true;
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = &CWin32SingleInstance::InstanceProcedure;
    info.hInstance = instance;
    info.lpszClassName = kLauncherInstanceClass;
    RegisterClassExW(&info);
    HWND window = CreateWindowExW(0, kLauncherInstanceClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                  nullptr, instance, nullptr);
    if (window == nullptr) {
        Diagnose(L"CreateWindowExW (launcher instance)", SystemErrorText(GetLastError()));
        return false;
    }
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_window.Reset(window);
    return true;
}

bool CWin32SingleInstance::AskHolderToComeForward() {
    for (int attempt = 0; attempt < kFindAttempts; ++attempt) {
        HWND holder = FindWindowExW(HWND_MESSAGE, nullptr, kLauncherInstanceClass, nullptr);
        if (holder != nullptr) {
            // This start is the player's latest action, so it may hand the
            // foreground on; the holder could not take it by itself.
            DWORD process = 0;
            GetWindowThreadProcessId(holder, &process);
            AllowSetForegroundWindow(process);
            DWORD_PTR answer = 0;
            return SendMessageTimeoutW(holder, kComeForwardMessage, 0, 0, SMTO_ABORTIFHUNG,
                                       kAnswerTimeout, &answer) != 0;
        }
        Sleep(kFindInterval);
    }
    return false;
}

LRESULT CALLBACK CWin32SingleInstance::InstanceProcedure(HWND window, UINT message, WPARAM wParam,
                                                         LPARAM lParam) {
    auto* self = reinterpret_cast<CWin32SingleInstance*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
        if (message == kComeForwardMessage) {
            if (self->m_comeForward) {
                self->m_comeForward();
            }
            return 1;
        }
        if (message == WM_CLOSE) {
            if (self->m_quit) {
                self->m_quit();
            }
            return 0;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace win32platform
