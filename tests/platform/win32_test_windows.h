#pragma once
// What the Windows test programs share: the program's window system, the
// message pumps of the test thread, and a window of a class of the test's
// own.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/platform.h"

namespace wintest {

inline platform::IWindowSystem& Windows() {
    return platform::GetPlatform().windows;
}

// Runs every message that is waiting for this thread.
inline void Pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Runs the thread's messages until the condition holds or the time is up;
// the condition is tested after each round of messages.
inline bool PumpUntil(const std::function<bool()>& condition, DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        Pump();
        if (condition()) {
            return true;
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= end) {
            return false;
        }
        MsgWaitForMultipleObjects(
            0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 20)), QS_ALLINPUT);
    }
}

// Registers the class with the procedure in this module and makes a
// WS_POPUP window of it, not shown; null when that fails.
inline WindowHandle CreateTestWindow(platform::WindowProcedure procedure, const wchar_t* className,
                                     int x, int y, int width, int height) {
    platform::WindowClassInfo info;
    info.procedure = procedure;
    info.instance = GetModuleHandleW(nullptr);
    info.className = className;
    Windows().RegisterSharedClass(info);
    return Windows().CreateNativeWindow(0, info.className, L"Tarvolen", WS_POPUP, x, y, width,
                                        height, nullptr, info.instance, nullptr);
}

}  // namespace wintest
