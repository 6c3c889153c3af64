#include "ui/toolkit/zr_form.h"

CZRForm::CZRForm(platform::IWindowSystem& windows) : m_windows(windows) {}

// The window is not destroyed here: its lifetime is the owner's business.
CZRForm::~CZRForm() {
    m_hWnd = nullptr;
}

bool CZRForm::Create(const std::wstring& className, const std::wstring& windowName,
                     InstanceHandle instance) {
    if (m_hWnd != nullptr) {
        return true;
    }
    // Form rectangles start at 0, 0, so right and bottom are the size.
    m_hWnd = m_windows.CreateNativeWindow(0, className, windowName, WS_POPUP, m_bounds.left,
                                          m_bounds.top, m_bounds.right, m_bounds.bottom, nullptr,
                                          instance, nullptr);
    if (m_hWnd != nullptr) {
        m_windows.SetTitle(m_hWnd, kFormWindowText);
    }
    return m_hWnd != nullptr;
}

bool CZRForm::Close() {
    if (m_hWnd != nullptr) {
        m_windows.DestroyNativeWindow(m_hWnd);
    }
    return true;
}

LResult CZRForm::WindowProc(WindowHandle, MessageId message, WParam, LParam) {
    switch (message) {
        case WM_CLOSE:
            if (CanClose()) {
                Close();
            }
            return 0;
        default:
            return 1;
    }
}

bool CZRForm::PreTranslateMessage(WindowMessage&) {
    return true;
}

void CZRForm::ShowOffscreen(bool topMost) {
    const std::int32_t exStyle = m_windows.GetLong(m_hWnd, GWL_EXSTYLE);
    m_windows.SetLong(m_hWnd, GWL_EXSTYLE,
                      (exStyle & ~static_cast<std::int32_t>(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW);
    m_windows.SetPosition(m_hWnd, topMost ? InsertAfterTopmost() : InsertAfterTop(), -2000, -2000,
                          0, 0, SWP_SHOWWINDOW | SWP_NOSIZE);
    m_windows.Show(m_hWnd, SW_SHOWNORMAL);
    m_windows.Update(m_hWnd);
}
