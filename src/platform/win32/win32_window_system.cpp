#include "platform/win32/win32_window_system.h"

#include <ole2.h>

#include <memory>

namespace win32platform {

namespace {

// The procedure of the one shared class; the class is registered once per
// process, before any window exists.
platform::WindowProcedure g_classProcedure = nullptr;

constexpr UINT kRunWorkMessage = WM_APP + 1;
constexpr wchar_t kDispatchClassName[] = L"TarvolenDispatch";

}  // namespace

LRESULT CALLBACK CWin32WindowSystem::ClassProcedure(HWND window, UINT message, WPARAM wParam,
                                                    LPARAM lParam) {
    if (g_classProcedure == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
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
                                                    InstanceHandle instance) {
    return ToHandle(CreateWindowExW(exStyle, className.c_str(), title.c_str(), style, x, y, width,
                                    height, nullptr, nullptr, static_cast<HINSTANCE>(instance),
                                    nullptr));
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
    return DefWindowProcW(ToHwnd(window), message, wParam, lParam);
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
