#pragma once
// The windowing boundary: top-level windows, their messages and the one
// message loop of the main thread. Every operation but Post belongs to the
// main thread.

#include <functional>
#include <string>

#include <vector>

#include "platform/resources.h"
#include "platform/window_types.h"

namespace platform {

// The procedure of the shared window class: every message of every window of
// that class reaches it.
using WindowProcedure = LResult (*)(WindowHandle, MessageId, WParam, LParam);

struct WindowClassInfo {
    std::uint32_t style = 0;
    WindowProcedure procedure = nullptr;
    InstanceHandle instance = nullptr;
    int iconResourceId = 0;
    std::wstring className;
};

class IWindowSystem {
public:
    virtual ~IWindowSystem() = default;

    // Prepares the main thread for windows (COM and OLE on Windows, the
    // toolkit on Linux) and undoes it at the end of the entry function.
    virtual void InitializeUiThread() = 0;
    virtual void UninitializeUiThread() = 0;

    virtual bool RegisterSharedClass(const WindowClassInfo& info) = 0;
    // CreateWindowExW. The parent is null for top-level windows; the
    // creation parameter reaches the window's procedure with WM_NCCREATE and
    // WM_CREATE (lParam is the parameter), before this call returns.
    virtual WindowHandle CreateNativeWindow(std::uint32_t exStyle, const std::wstring& className,
                                            const std::wstring& title, std::uint32_t style, int x,
                                            int y, int width, int height, WindowHandle parent,
                                            InstanceHandle instance, void* creationParameter) = 0;
    virtual bool DestroyNativeWindow(WindowHandle window) = 0;
    virtual bool SetTitle(WindowHandle window, const std::wstring& title) = 0;
    virtual std::int32_t GetLong(WindowHandle window, int index) = 0;
    virtual std::int32_t SetLong(WindowHandle window, int index, std::int32_t value) = 0;
    virtual bool SetPosition(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                             int height, std::uint32_t flags) = 0;
    virtual bool Show(WindowHandle window, int command) = 0;
    virtual bool Update(WindowHandle window) = 0;
    virtual bool IsVisible(WindowHandle window) = 0;
    virtual WindowRect GetClientRect(WindowHandle window) = 0;
    // SystemParametersInfoW with SPI_GETWORKAREA: the screen without the
    // task bar and docks.
    virtual WindowRect GetWorkArea() = 0;
    // MonitorFromWindow with MONITOR_DEFAULTTONEAREST and GetMonitorInfoW:
    // the monitor holding most of the window, or the one nearest to it. A
    // null window names the primary monitor (MONITOR_DEFAULTTOPRIMARY).
    virtual MonitorArea GetMonitorArea(WindowHandle window) = 0;
    // The screen position of the client point; false for an unknown window.
    virtual bool ClientToScreen(WindowHandle window, WindowPoint& point) = 0;
    // RedrawWindow; with RDW_UPDATENOW the window has painted the area (its
    // WM_PAINT has run) and the pixels are on screen when the call returns.
    // A null rectangle is the whole client area.
    virtual bool RedrawWindow(WindowHandle window, const WindowRect* area, std::uint32_t flags) = 0;
    virtual bool SetForeground(WindowHandle window) = 0;
    // Puts the top-level window over the whole screen of its monitor, above
    // task bars and docks, its client area the screen's size from the call
    // on (fullScreen); or ends that state, after which a SetPosition places
    // the window as before. False for an unknown window.
    virtual bool SetFullScreen(WindowHandle window, bool fullScreen) = 0;
    virtual bool ReleaseMouseCapture() = 0;
    // _TrackMouseEvent: WM_MOUSEHOVER after the mouse rested hoverTime
    // milliseconds in the window, WM_MOUSELEAVE when it left it; each is
    // delivered once per request.
    virtual bool TrackMouse(WindowHandle window, std::uint32_t flags, int hoverTime) = 0;
    // SetTimer: WM_TIMER with wparam = the id reaches the window's procedure
    // through the queue every elapse milliseconds until KillTimer or the
    // window's end; setting an id that runs already restarts it.
    virtual bool SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapse) = 0;
    virtual bool KillTimer(WindowHandle window, std::uintptr_t id) = 0;
    // LoadCursorW with no module and a standard cursor id; SetCursor returns
    // the previous cursor.
    virtual CursorHandle LoadStandardCursor(int id) = 0;
    virtual CursorHandle SetCursor(CursorHandle cursor) = 0;
    // GetKeyState: the high bit is set while the key is down.
    virtual std::int16_t GetKeyState(int virtualKey) = 0;
    // Whether the mouse button (VK_LBUTTON or VK_RBUTTON, as the messages
    // name them: the primary and the secondary button) is down now, not as
    // of the message being handled (GetAsyncKeyState): after a click
    // without a press time both its messages are already queued.
    virtual bool IsMouseButtonDown(int virtualKey) = 0;
    // GetCursorPos: the mouse pointer in screen coordinates.
    virtual bool GetCursorPosition(WindowPoint& point) = 0;
    // TrackPopupMenu of a popup with the entries (checked ones with their
    // check mark) at the screen point, owned by the window; the flags are
    // TPM_ values. With TPM_RETURNCMD the chosen command id is returned, 0
    // when the menu was dismissed. Posted messages and handed-over work are
    // dispatched while the menu is open.
    virtual int TrackPopupMenu(const std::vector<MenuItem>& items, std::uint32_t flags, int x,
                               int y, WindowHandle owner) = 0;

    // Queues a message for the main thread's loop; safe from any thread.
    virtual bool Post(WindowHandle window, MessageId message, WParam wParam, LParam lParam) = 0;
    virtual LResult Send(WindowHandle window, MessageId message, WParam wParam, LParam lParam) = 0;
    virtual LResult DefaultProcedure(WindowHandle window, MessageId message, WParam wParam,
                                     LParam lParam) = 0;
    virtual void PostQuit(int exitCode) = 0;
    // Hands work to the main thread; safe from any thread. The work runs from
    // the main thread's message handling, also inside a modal message box.
    virtual void RunOnUiThread(std::function<void()> work) = 0;

    // Runs the main thread's loop: each queued message goes to the filter
    // first and is dispatched only when the filter does not take it. Returns
    // the exit code of the quit message.
    virtual int RunMessageLoop(CMessageFilter* filter) = 0;

    // MessageBoxW: modal to the owner; MB_OK or MB_YESNO with MB_DEFBUTTON2
    // for No as the default; returns IDOK, IDYES or IDNO. Messages posted
    // meanwhile are dispatched while the box is open.
    virtual int ShowMessageBox(WindowHandle owner, const std::wstring& text,
                               const std::wstring& caption, std::uint32_t type) = 0;
};

}  // namespace platform
