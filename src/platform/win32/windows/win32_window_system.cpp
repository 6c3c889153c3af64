// The window system on Windows: the shared window class, creation with a
// parent and a creation parameter, styles, placement, the work area, client
// coordinates, redrawing, foreground, mouse capture and tracking
// (_TrackMouseEvent), cursors, key state, the cursor position, popup menus,
// posting and sending, handed-over work through a message-only window, the
// message loop with its filter and message boxes. Everything of the boundary
// is implemented.

#include "platform/win32/windows/win32_window_system.h"

#include <commctrl.h>
#include <ole2.h>

#include <memory>
#include <vector>

#include "platform/win32/windows/win32_popup_menu.h"

namespace win32platform {

namespace {

// The procedure of the one shared class; the class is registered once per
// process, before any window exists.
platform::WindowProcedure g_classProcedure = nullptr;

constexpr UINT kRunWorkMessage = WM_APP + 1;
constexpr wchar_t kDispatchClassName[] = L"TarvolenDispatch";

// A creation message on its way through the shared class's procedure: the
// procedure saw the creation parameter in lParam, and the default procedure
// needs the system's CREATESTRUCTW for the same message. Creations nest (a
// window may create a child while it handles WM_CREATE), so these form a
// stack of the main thread.
struct CreationInFlight {
    HWND window;
    UINT message;
    LPARAM systemLParam;
};
std::vector<CreationInFlight> g_creations;

class CCreationScope {
public:
    CCreationScope(HWND window, UINT message, LPARAM systemLParam) {
        g_creations.push_back({window, message, systemLParam});
    }
    ~CCreationScope() { g_creations.pop_back(); }
    CCreationScope(const CCreationScope&) = delete;
    CCreationScope& operator=(const CCreationScope&) = delete;
};

// The system's lParam of a creation message that is being handled, or the
// given one.
LPARAM SystemLParam(HWND window, UINT message, LPARAM lParam) {
    for (auto it = g_creations.rbegin(); it != g_creations.rend(); ++it) {
        if (it->window == window && it->message == message) {
            return it->systemLParam;
        }
    }
    return lParam;
}

// Wine's own move loop (the one it runs when no window manager moves the
// window) moves a window for SC_MOVE only when the low bits name HTCAPTION
// or HTBORDER; with others, such as the 0xF011 of a press on a drawn title
// bar, it does not move it at all, or resizes it. Windows moves the window
// with the mouse whatever those bits are, so the default procedure gets the
// caption's move, which both treat alike.
WPARAM MouseMoveCommand(UINT message, WPARAM wParam) {
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MOVE && (wParam & 0x000F) != 0) {
        return SC_MOVE | HTCAPTION;
    }
    return wParam;
}

RECT ToRect(const WindowRect& rect) {
    return RECT{rect.left, rect.top, rect.right, rect.bottom};
}
WindowRect ToWindowRect(const RECT& rect) {
    return WindowRect{rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

LRESULT CALLBACK CWin32WindowSystem::ClassProcedure(HWND window, UINT message, WPARAM wParam,
                                                    LPARAM lParam) {
    if (g_classProcedure == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCCREATE || message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        CCreationScope scope(window, message, lParam);
        return g_classProcedure(ToHandle(window), message, wParam,
                                reinterpret_cast<LParam>(create->lpCreateParams));
    }
    return g_classProcedure(ToHandle(window), message, wParam, lParam);
}

LRESULT CALLBACK CWin32WindowSystem::DispatchProcedure(HWND window, UINT message, WPARAM wParam,
                                                       LPARAM lParam) {
    if (message == kRunWorkMessage) {
        std::unique_ptr<std::function<void()>> work(
            reinterpret_cast<std::function<void()>*>(lParam));
        (*work)();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void CWin32WindowSystem::InitializeUiThread() {
    CoInitialize(nullptr);
    OleInitialize(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(WNDCLASSEXW);
    windowClass.lpfnWndProc = &CWin32WindowSystem::DispatchProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kDispatchClassName;
    RegisterClassExW(&windowClass);
    m_dispatchWindow = CreateWindowExW(0, kDispatchClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
}

void CWin32WindowSystem::UninitializeUiThread() {
    if (m_dispatchWindow != nullptr) {
        DestroyWindow(m_dispatchWindow);
        m_dispatchWindow = nullptr;
    }
    OleUninitialize();
    CoUninitialize();
}

bool CWin32WindowSystem::RegisterSharedClass(const platform::WindowClassInfo& info) {
    g_classProcedure = info.procedure;
    auto instance = static_cast<HINSTANCE>(info.instance);
    HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(info.iconResourceId));
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(WNDCLASSEXW);
    windowClass.style = info.style;
    windowClass.lpfnWndProc = &CWin32WindowSystem::ClassProcedure;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hIconSm = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = info.className.c_str();
    return RegisterClassExW(&windowClass) != 0;
}

WindowHandle CWin32WindowSystem::CreateNativeWindow(std::uint32_t exStyle,
                                                    const std::wstring& className,
                                                    const std::wstring& title, std::uint32_t style,
                                                    int x, int y, int width, int height,
                                                    WindowHandle parent, InstanceHandle instance,
                                                    void* creationParameter) {
    return ToHandle(CreateWindowExW(exStyle, className.c_str(), title.c_str(), style, x, y, width,
                                    height, ToHwnd(parent), nullptr,
                                    static_cast<HINSTANCE>(instance), creationParameter));
}

bool CWin32WindowSystem::DestroyNativeWindow(WindowHandle window) {
    return DestroyWindow(ToHwnd(window)) != FALSE;
}

bool CWin32WindowSystem::SetTitle(WindowHandle window, const std::wstring& title) {
    return SetWindowTextW(ToHwnd(window), title.c_str()) != FALSE;
}

std::int32_t CWin32WindowSystem::GetLong(WindowHandle window, int index) {
    return GetWindowLongW(ToHwnd(window), index);
}

std::int32_t CWin32WindowSystem::SetLong(WindowHandle window, int index, std::int32_t value) {
    return SetWindowLongW(ToHwnd(window), index, value);
}

bool CWin32WindowSystem::SetPosition(WindowHandle window, WindowHandle insertAfter, int x, int y,
                                     int width, int height, std::uint32_t flags) {
    return SetWindowPos(ToHwnd(window), ToHwnd(insertAfter), x, y, width, height, flags) != FALSE;
}

bool CWin32WindowSystem::Show(WindowHandle window, int command) {
    return ShowWindow(ToHwnd(window), command) != FALSE;
}

bool CWin32WindowSystem::Update(WindowHandle window) {
    return UpdateWindow(ToHwnd(window)) != FALSE;
}

bool CWin32WindowSystem::IsVisible(WindowHandle window) {
    return IsWindowVisible(ToHwnd(window)) != FALSE;
}

WindowRect CWin32WindowSystem::GetClientRect(WindowHandle window) {
    RECT rect{};
    ::GetClientRect(ToHwnd(window), &rect);
    return ToWindowRect(rect);
}

WindowRect CWin32WindowSystem::GetWorkArea() {
    RECT rect{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &rect, 0);
    return ToWindowRect(rect);
}

MonitorArea CWin32WindowSystem::GetMonitorArea(WindowHandle window) {
    // The primary monitor is the one at the origin of the screen coordinates.
    HMONITOR monitor = window != nullptr
                           ? MonitorFromWindow(ToHwnd(window), MONITOR_DEFAULTTONEAREST)
                           : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) {
        const WindowRect work = GetWorkArea();
        return MonitorArea{
            WindowRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, work};
    }
    return MonitorArea{ToWindowRect(info.rcMonitor), ToWindowRect(info.rcWork)};
}

bool CWin32WindowSystem::ClientToScreen(WindowHandle window, WindowPoint& point) {
    POINT native{point.x, point.y};
    if (!::ClientToScreen(ToHwnd(window), &native)) {
        return false;
    }
    point = WindowPoint{native.x, native.y};
    return true;
}

bool CWin32WindowSystem::RedrawWindow(WindowHandle window, const WindowRect* area,
                                      std::uint32_t flags) {
    RECT rect{};
    if (area != nullptr) {
        rect = ToRect(*area);
    }
    return ::RedrawWindow(ToHwnd(window), area != nullptr ? &rect : nullptr, nullptr, flags) !=
           FALSE;
}

bool CWin32WindowSystem::SetForeground(WindowHandle window) {
    return SetForegroundWindow(ToHwnd(window)) != FALSE;
}

bool CWin32WindowSystem::SetFullScreen(WindowHandle window, bool fullScreen) {
    HWND hwnd = ToHwnd(window);
    if (IsWindow(hwnd) == FALSE) {
        return false;
    }
    if (!fullScreen) {
        // The caller places the window again.
        return true;
    }
    // A borderless window over the whole monitor at the top of the order
    // lies above the task bar.
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &info) == FALSE) {
        return false;
    }
    const RECT& screen = info.rcMonitor;
    return SetWindowPos(hwnd, HWND_TOP, screen.left, screen.top, screen.right - screen.left,
                        screen.bottom - screen.top, SWP_SHOWWINDOW | SWP_FRAMECHANGED) != FALSE;
}

bool CWin32WindowSystem::ReleaseMouseCapture() {
    return ReleaseCapture() != FALSE;
}

bool CWin32WindowSystem::TrackMouse(WindowHandle window, std::uint32_t flags, int hoverTime) {
    TRACKMOUSEEVENT request{};
    request.cbSize = sizeof(request);
    request.dwFlags = flags;
    request.hwndTrack = ToHwnd(window);
    request.dwHoverTime = static_cast<DWORD>(hoverTime);
    return _TrackMouseEvent(&request) != FALSE;
}

bool CWin32WindowSystem::SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapse) {
    return ::SetTimer(ToHwnd(window), static_cast<UINT_PTR>(id), elapse, nullptr) != 0;
}

bool CWin32WindowSystem::KillTimer(WindowHandle window, std::uintptr_t id) {
    return ::KillTimer(ToHwnd(window), static_cast<UINT_PTR>(id)) != FALSE;
}

CursorHandle CWin32WindowSystem::LoadStandardCursor(int id) {
    return reinterpret_cast<CursorHandle>(LoadCursorW(nullptr, MAKEINTRESOURCEW(id)));
}

CursorHandle CWin32WindowSystem::SetCursor(CursorHandle cursor) {
    return reinterpret_cast<CursorHandle>(::SetCursor(reinterpret_cast<HCURSOR>(cursor)));
}

std::int16_t CWin32WindowSystem::GetKeyState(int virtualKey) {
    return static_cast<std::int16_t>(::GetKeyState(virtualKey));
}

bool CWin32WindowSystem::IsMouseButtonDown(int virtualKey) {
    // GetAsyncKeyState reads the physical buttons: with swapped buttons the
    // primary one is the right.
    int button = virtualKey;
    if (GetSystemMetrics(SM_SWAPBUTTON) != 0 && (button == VK_LBUTTON || button == VK_RBUTTON)) {
        button = button == VK_LBUTTON ? VK_RBUTTON : VK_LBUTTON;
    }
    return (static_cast<std::uint16_t>(GetAsyncKeyState(button)) & 0x8000) != 0;
}

bool CWin32WindowSystem::GetCursorPosition(WindowPoint& point) {
    POINT native{};
    if (!GetCursorPos(&native)) {
        return false;
    }
    point = WindowPoint{native.x, native.y};
    return true;
}

int CWin32WindowSystem::TrackPopupMenu(const std::vector<platform::MenuItem>& items,
                                       std::uint32_t flags, int x, int y, WindowHandle owner) {
    const CMenu menu = BuildPopupMenu(items);
    if (!menu) {
        return 0;
    }
    return TrackPopupMenuAt(menu.Get(), flags, x, y, ToHwnd(owner));
}

bool CWin32WindowSystem::Post(WindowHandle window, MessageId message, WParam wParam,
                              LParam lParam) {
    return PostMessageW(ToHwnd(window), message, wParam, lParam) != FALSE;
}

LResult CWin32WindowSystem::Send(WindowHandle window, MessageId message, WParam wParam,
                                 LParam lParam) {
    return SendMessageW(ToHwnd(window), message, wParam, lParam);
}

LResult CWin32WindowSystem::DefaultProcedure(WindowHandle window, MessageId message, WParam wParam,
                                             LParam lParam) {
    const HWND native = ToHwnd(window);
    return DefWindowProcW(native, message, MouseMoveCommand(message, wParam),
                          SystemLParam(native, message, lParam));
}

void CWin32WindowSystem::PostQuit(int exitCode) {
    PostQuitMessage(exitCode);
}

void CWin32WindowSystem::RunOnUiThread(std::function<void()> work) {
    auto pending = std::make_unique<std::function<void()>>(std::move(work));
    if (m_dispatchWindow != nullptr && PostMessageW(m_dispatchWindow, kRunWorkMessage, 0,
                                                    reinterpret_cast<LPARAM>(pending.get()))) {
        pending.release();
    }
}

int CWin32WindowSystem::RunMessageLoop(CMessageFilter* filter) {
    MSG native{};
    for (;;) {
        const BOOL result = GetMessageW(&native, nullptr, 0, 0);
        if (result == 0 || result == -1) {
            break;
        }
        WindowMessage message{ToHandle(native.hwnd), native.message, native.wParam, native.lParam};
        if (filter != nullptr && filter->PreTranslateMessage(message)) {
            continue;
        }
        TranslateMessage(&native);
        DispatchMessageW(&native);
    }
    return static_cast<int>(native.wParam);
}

int CWin32WindowSystem::ShowMessageBox(WindowHandle owner, const std::wstring& text,
                                       const std::wstring& caption, std::uint32_t type) {
    return MessageBoxW(ToHwnd(owner), text.c_str(), caption.c_str(), type);
}

}  // namespace win32platform
