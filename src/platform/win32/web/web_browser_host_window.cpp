// The "TabBrowser" host window. Implements: class registration, creation
// with the address as the window text, WS_CLIPCHILDREN added at creation,
// and WM_CREATE, WM_DESTROY, WM_SETFOCUS, WM_SIZE and WM_FORWARDMSG handed
// to the owner. Cannot: host any control but the one its owner creates.

#include "platform/win32/web/web_browser_host_window.h"

#include <vector>

namespace win32platform {

namespace {

IBrowserHostOwner* OwnerOf(HWND window) {
    return reinterpret_cast<IBrowserHostOwner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    return std::wstring(text.data(), static_cast<size_t>(copied > 0 ? copied : 0));
}

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    IBrowserHostOwner* owner = OwnerOf(window);
    if (owner == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
        case WM_CREATE: {
            if (!owner->OnHostCreate(window, WindowText(window))) {
                return -1;
            }
            const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
            if ((style & WS_CLIPCHILDREN) == 0) {
                SetWindowLongPtrW(window, GWL_STYLE, style | WS_CLIPCHILDREN);
            }
            return 0;
        }
        case WM_DESTROY:
            owner->OnHostDestroy();
            break;
        case WM_NCDESTROY:
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
        case WM_SETFOCUS:
            owner->OnHostSetFocus();
            return 0;
        case WM_SIZE:
            owner->OnHostSize(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case kForwardMessage: {
            auto* forwarded = reinterpret_cast<MSG*>(lParam);
            return forwarded != nullptr && owner->OnHostForward(*forwarded) ? 1 : 0;
        }
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterHostClass(HINSTANCE instance) {
    WNDCLASSEXW info{};
    if (GetClassInfoExW(instance, kBrowserHostClass, &info)) {
        return true;
    }
    info.cbSize = sizeof(info);
    info.style = 0;
    info.lpfnWndProc = &HostProcedure;
    info.hInstance = instance;
    info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    info.lpszClassName = kBrowserHostClass;
    return RegisterClassExW(&info) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

HWND CreateBrowserHostWindow(IBrowserHostOwner& owner, const std::wstring& address,
                             const WindowRect& rect, HWND parent) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!RegisterHostClass(instance)) {
        return nullptr;
    }
    return CreateWindowExW(0, kBrowserHostClass, address.c_str(), WS_CHILD | WS_VISIBLE, rect.left,
                           rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                           nullptr, instance, &owner);
}

}  // namespace win32platform
