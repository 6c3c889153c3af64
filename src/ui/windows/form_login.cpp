#include "ui/windows/form_login.h"

#include "ui/windows/private_messages.h"

CFormLogin::CFormLogin(platform::IWindowSystem& windows) : CZRForm(windows) {}

bool CFormLogin::Initialize(const std::wstring& className, const std::wstring& windowName,
                            InstanceHandle instance) {
    return Create(className, windowName, instance);
}

LResult CFormLogin::WindowProc(WindowHandle window, MessageId message, WParam wParam,
                               LParam lParam) {
    if (CZRForm::WindowProc(window, message, wParam, lParam) == 0) {
        return 0;
    }
    switch (message) {
        case WM_DESTROY:
            m_windows.PostQuit(0);
            return 0;
        case WM_QUIT_APP:
            Close();
            return 0;
        case WM_CONFIRM_QUIT:
            if (m_windows.ShowMessageBox(m_hWnd, kConfirmQuitText, kNoticeCaption,
                                         MB_YESNO | MB_DEFBUTTON2) == IDNO) {
                return 0;
            }
            m_windows.PostQuit(0);
            Close();
            return 0;
        default:
            return m_windows.DefaultProcedure(window, message, wParam, lParam);
    }
}

// Keyboard messages go to the login page's browser and mouse presses align
// the skin window; neither exists yet, so every message is dispatched.
bool CFormLogin::PreTranslateMessage(WindowMessage&) {
    return false;
}
