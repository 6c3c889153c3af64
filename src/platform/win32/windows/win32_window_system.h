#pragma once
// Implements platform::IWindowSystem on Windows: a thin forwarder to user32
// (and comctl32's _TrackMouseEvent) with real messages and real handles;
// complete. The one translation: WM_NCCREATE and WM_CREATE reach the shared
// class's procedure with the creation parameter itself in lParam, as on every
// backend; the default procedure gets the system's CREATESTRUCTW back.

#include <windows.h>

#include "platform/window_system.h"

namespace win32platform {

class CWin32WindowSystem : public platform::IWindowSystem {
public:
    void InitializeUiThread() override;
    void UninitializeUiThread() override;
    bool RegisterSharedClass(const platform::WindowClassInfo& info) override;
    WindowHandle CreateNativeWindow(std::uint32_t exStyle, const std::wstring& className,
                                    const std::wstring& title, std::uint32_t style, int x, int y,
                                    int width, int height, WindowHandle parent,
                                    InstanceHandle instance, void* creationParameter) override;
    bool DestroyNativeWindow(WindowHandle window) override;
    bool SetTitle(WindowHandle window, const std::wstring& title) override;
    std::int32_t GetLong(WindowHandle window, int index) override;
    std::int32_t SetLong(WindowHandle window, int index, std::int32_t value) override;
    bool SetPosition(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                     int height, std::uint32_t flags) override;
    bool Show(WindowHandle window, int command) override;
    bool Update(WindowHandle window) override;
    bool IsVisible(WindowHandle window) override;
    WindowRect GetClientRect(WindowHandle window) override;
    WindowRect GetWorkArea() override;
    MonitorArea GetMonitorArea(WindowHandle window) override;
    bool ClientToScreen(WindowHandle window, WindowPoint& point) override;
    bool RedrawWindow(WindowHandle window, const WindowRect* area, std::uint32_t flags) override;
    bool SetForeground(WindowHandle window) override;
    bool SetFullScreen(WindowHandle window, bool fullScreen) override;
    bool ReleaseMouseCapture() override;
    bool TrackMouse(WindowHandle window, std::uint32_t flags, int hoverTime) override;
    bool SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapse) override;
    bool KillTimer(WindowHandle window, std::uintptr_t id) override;
    CursorHandle LoadStandardCursor(int id) override;
    CursorHandle SetCursor(CursorHandle cursor) override;
    std::int16_t GetKeyState(int virtualKey) override;
    bool IsMouseButtonDown(int virtualKey) override;
    bool GetCursorPosition(WindowPoint& point) override;
    int TrackPopupMenu(const std::vector<platform::MenuItem>& items, std::uint32_t flags, int x,
                       int y, WindowHandle owner) override;
    bool Post(WindowHandle window, MessageId message, WParam wParam, LParam lParam) override;
    LResult Send(WindowHandle window, MessageId message, WParam wParam, LParam lParam) override;
    LResult DefaultProcedure(WindowHandle window, MessageId message, WParam wParam,
                             LParam lParam) override;
    void PostQuit(int exitCode) override;
    void RunOnUiThread(std::function<void()> work) override;
    int RunMessageLoop(CMessageFilter* filter) override;
    int ShowMessageBox(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                       std::uint32_t type) override;

private:
    static LRESULT CALLBACK DispatchProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam);
    static LRESULT CALLBACK ClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // A message-only window of the main thread that runs handed-over work.
    HWND m_dispatchWindow = nullptr;
};

inline HWND ToHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}
inline WindowHandle ToHandle(HWND window) {
    return reinterpret_cast<WindowHandle>(window);
}

}  // namespace win32platform
