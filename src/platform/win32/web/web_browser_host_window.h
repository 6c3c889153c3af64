#pragma once
// A helper of CWebBrowserEngine: the "TabBrowser" window class, the child
// window that hosts the WebBrowser control. Its procedure hands the
// container's messages to the window's owner and leaves the rest to the
// default procedure.

#include <windows.h>

#include <string>

#include "platform/window_types.h"

namespace win32platform {

inline constexpr wchar_t kBrowserHostClass[] = L"TabBrowser";

// What the host window asks of the object that owns it.
class IBrowserHostOwner {
public:
    // WM_CREATE: bring the control up in the window and start loading the
    // address; false makes the window's creation fail.
    virtual bool OnHostCreate(HWND window, const std::wstring& address) = 0;
    // WM_DESTROY: disconnect and close the control.
    virtual void OnHostDestroy() = 0;
    virtual void OnHostSetFocus() = 0;
    virtual void OnHostSize(int width, int height) = 0;
    // WM_FORWARDMSG: whether the control translated the message.
    virtual bool OnHostForward(MSG& message) = 0;

protected:
    ~IBrowserHostOwner() = default;
};

// Creates the host window (WS_CHILD | WS_VISIBLE, extended style 0, the
// address as its text) at the rectangle of the parent's client area. Null
// on failure.
HWND CreateBrowserHostWindow(IBrowserHostOwner& owner, const std::wstring& address,
                             const WindowRect& rect, HWND parent);

}  // namespace win32platform
