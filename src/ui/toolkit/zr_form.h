#pragma once
// A form: one top-level system window of the shared window class. The
// concrete forms (skin, login and game windows) build on it.

#include "platform/window_system.h"
#include "ui/toolkit/zr_base_control.h"

class CZRForm : public CZRBaseControl {
public:
    explicit CZRForm(platform::IWindowSystem& windows);
    ~CZRForm() override;

    virtual bool CanClose() { return true; }
    // Creates the system window once: a popup at the form's bounds, titled
    // "Tarvolen" whatever window name is passed.
    virtual bool Create(const std::wstring& className, const std::wstring& windowName,
                        InstanceHandle instance);
    virtual bool Close();
    virtual WindowHandle GetHWND() const { return m_hWnd; }
    // 0 when the message was handled here, 1 when the concrete form must
    // handle it.
    virtual LResult WindowProc(WindowHandle window, MessageId message, WParam wParam,
                               LParam lParam);
    virtual bool PreTranslateMessage(WindowMessage& message);

    // Shows the window as a tool window at -2000, -2000, out of sight, while
    // its content is prepared.
    void ShowOffscreen(bool topMost);

protected:
    platform::IWindowSystem& m_windows;
    WindowHandle m_hWnd = nullptr;
};

// The caption of every form window.
inline constexpr wchar_t kFormWindowText[] = L"Tarvolen";
