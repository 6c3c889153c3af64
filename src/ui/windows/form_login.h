#pragma once
// The login window. It carries the login page; in the report and
// show-desktop modes it is the hidden window that receives WM_QUIT_APP.

#include "ui/toolkit/zr_form.h"

class CFormLogin : public CZRForm {
public:
    explicit CFormLogin(platform::IWindowSystem& windows);

    // Creates the system window of a normal run.
    virtual bool Initialize(const std::wstring& className, const std::wstring& windowName,
                            InstanceHandle instance);
    LResult WindowProc(WindowHandle window, MessageId message, WParam wParam,
                       LParam lParam) override;
    bool PreTranslateMessage(WindowMessage& message) override;
};

inline constexpr wchar_t kConfirmQuitText[] = L"此操作将退出游戏，是否继续？";
inline constexpr wchar_t kNoticeCaption[] = L"提示";
