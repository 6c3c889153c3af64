#pragma once
// Implements platform::ISingleInstance on Windows, one launcher per session: a
// named mutex in the session's namespace, and a message-only window of its own
// class through which a later start (or the installer, asking it to end)
// reaches the holder; complete.

#include <windows.h>

#include <functional>
#include <string>

#include "platform/single_instance.h"
#include "platform/win32/files/unique_handle.h"

namespace win32platform {

// The names the installer script uses too.
inline constexpr wchar_t kLauncherMutexName[] = L"Local\\TarvolenLauncher";
inline constexpr wchar_t kLauncherInstanceClass[] = L"TarvolenLauncherInstance";
// Sent by a later start to the instance window; WM_CLOSE asks it to end.
inline constexpr UINT kComeForwardMessage = WM_APP + 0x51;

class CWin32SingleInstance : public platform::ISingleInstance {
public:
    CWin32SingleInstance() = default;
    ~CWin32SingleInstance() override;
    CWin32SingleInstance(const CWin32SingleInstance&) = delete;
    CWin32SingleInstance& operator=(const CWin32SingleInstance&) = delete;

    bool Acquire(const std::wstring& dataFolder) override;
    bool Listen(std::function<void()> comeForward, std::function<void()> quit) override;
    bool AskHolderToComeForward() override;

private:
    static LRESULT CALLBACK InstanceProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam);
    static void CloseMutex(HANDLE mutex) { CloseHandle(mutex); }
    static void DestroyInstanceWindow(HWND window) { DestroyWindow(window); }

    CUniqueHandle<HANDLE, &CWin32SingleInstance::CloseMutex> m_mutex;
    CUniqueHandle<HWND, &CWin32SingleInstance::DestroyInstanceWindow> m_window;
    std::function<void()> m_comeForward;
    std::function<void()> m_quit;
};

}  // namespace win32platform
