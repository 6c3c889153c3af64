#include "ui/toolkit/zr_form.h"

#include "ui/toolkit/work_area_placement.h"
#include "ui/toolkit/zr_button.h"

CZRForm::CZRForm(platform::Platform& platform) : CZRBaseControl(platform) {}

// The controls are members of the concrete form and the window's lifetime is
// the owner's business, so neither is destroyed here.
CZRForm::~CZRForm() {
    m_controls.clear();
    m_hWnd = nullptr;
}

bool CZRForm::OnLButtonDown(WParam, WindowPoint) {
    return true;
}

bool CZRForm::OnMouseMove(WParam keys, WindowPoint point) {
    TrackMouse();
    // Every control the mouse is not over gets the move too, so a button the
    // mouse has left returns to its normal look.
    for (auto control = m_controls.rbegin(); control != m_controls.rend(); ++control) {
        // The controls being left hear of the move before the one under the mouse does, and their
        // results are dropped; the return value comes from the control under the mouse alone.
        if (!PointInRect((*control)->GetBounds(), point)) {
            (*control)->OnMouseMove(keys, point);
        }
    }
    CZRBaseControl* under = ControlFromPoint(point);
    return under != nullptr && under->OnMouseMove(keys, point);
}

void CZRForm::Draw(platform::IDeviceContext& context) {
    for (CZRBaseControl* control : m_controls) {
        control->Draw(context);
    }
}

bool CZRForm::AddControl(CZRBaseControl* control) {
    // The list holds plain pointers and is not searched for duplicates: a control must outlive its
    // use here, and one added twice is drawn twice.
    control->SetParentWnd(m_hWnd);
    m_controls.push_back(control);
    return true;
}

bool CZRForm::OnMouseLeave(WParam keys, WindowPoint point) {
    // Set during the call so that the TrackMouse inside OnMouseMove does not ask again while the
    // mouse is outside; cleared afterwards so that the next real move does.
    m_tracking = true;
    OnMouseMove(keys, point);
    m_tracking = false;
    return true;
}

bool CZRForm::OnMouseHover(WParam, WindowPoint) {
    return true;
}

void CZRForm::TrackMouse() {
    if (!m_tracking) {
        m_platform.windows.TrackMouse(m_hWnd, TME_HOVER | TME_LEAVE, kHoverTime);
        m_tracking = true;
    }
}

bool CZRForm::Create(const std::wstring& className, const std::wstring& windowName,
                     InstanceHandle instance) {
    // A second call keeps the existing window and ignores its arguments.
    if (m_hWnd != nullptr) {
        return true;
    }
    // Form rectangles start at 0, 0, so right and bottom are the size.
    m_hWnd = m_platform.windows.CreateNativeWindow(0, className, windowName, WS_POPUP,
                                                   m_bounds.left, m_bounds.top, m_bounds.right,
                                                   m_bounds.bottom, nullptr, instance, nullptr);
    if (m_hWnd != nullptr) {
        m_platform.windows.SetTitle(m_hWnd, kFormWindowText);
    }
    return m_hWnd != nullptr;
}

bool CZRForm::AskYesNo(const std::wstring& text, const std::wstring& caption) {
    return m_platform.windows.ShowMessageBox(m_hWnd, text, caption, MB_YESNO | MB_DEFBUTTON2) ==
           IDYES;
}

WindowPoint CZRForm::CenteredPosition() {
    // The primary monitor's work area, as SPI_GETWORKAREA gives it.
    const MonitorArea area = m_platform.windows.GetMonitorArea(nullptr);
    const WindowRect client = m_platform.windows.GetClientRect(m_hWnd);
    return CentredOnWorkArea(area, client.right - client.left, client.bottom - client.top);
}

void CZRForm::AddHandButton(CZRButton& button, InstanceHandle instance,
                            const ButtonBitmaps& bitmaps, const std::optional<WindowRect>& bounds) {
    button.LoadBitmaps(instance, bitmaps);
    if (bounds.has_value()) {
        button.SetBounds(*bounds);
    }
    button.SetCursor(m_platform.windows.LoadStandardCursor(kCursorHand));
    button.m_transparent = true;
    AddControl(&button);
}

bool CZRForm::CenterAndShow(int showCommand) {
    if (m_hWnd == nullptr) {
        return false;
    }
    const WindowPoint position = CenteredPosition();
    m_platform.windows.SetPosition(m_hWnd, InsertAfterTop(), position.x, position.y, 0, 0,
                                   SWP_NOSIZE | SWP_SHOWWINDOW);
    m_platform.windows.Show(m_hWnd, showCommand);
    m_platform.windows.Update(m_hWnd);
    return true;
}

bool CZRForm::Close() {
    if (m_hWnd != nullptr) {
        m_platform.windows.DestroyNativeWindow(m_hWnd);
    }
    return true;
}

WindowPoint CZRForm::PointFromLParam(LParam lParam) {
    // x is the low half and y the high half: 0x00C80064 gives 100, 200. An x of -1 arrives as
    // 0xFFFF and becomes 65535.
    const auto bits = static_cast<std::uint32_t>(lParam);
    return WindowPoint{static_cast<std::int32_t>(bits & 0xFFFF),
                       static_cast<std::int32_t>((bits >> 16) & 0xFFFF)};
}

bool CZRForm::HandleFormMessage(WindowHandle window, MessageId message, WParam wParam,
                                LParam lParam) {
    const WindowPoint point = PointFromLParam(lParam);
    switch (message) {
        case WM_PAINT: {
            auto context = m_platform.graphics.BeginPaint(window);
            if (context) {
                Draw(*context);
            }
            return true;
        }
        case WM_CLOSE:
            if (CanClose()) {
                Close();
            }
            return true;
        case WM_MOUSEMOVE:
            OnMouseMove(wParam, point);
            return true;
        case WM_LBUTTONDOWN:
            OnLButtonDown(wParam, point);
            return true;
        case WM_LBUTTONUP:
            OnLButtonUp(wParam, point);
            return true;
        case WM_MOUSEHOVER:
            OnMouseHover(wParam, point);
            return true;
        case WM_MOUSELEAVE:
            OnMouseLeave(wParam, point);
            return true;
        default:
            return false;
    }
}

LResult CZRForm::WindowProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    return HandleFormMessage(window, message, wParam, lParam) ? kFormHandled : kFormNotHandled;
}

bool CZRForm::PreTranslateMessage(WindowMessage&) {
    return false;
}

CZRBaseControl* CZRForm::ControlFromPoint(WindowPoint point) const {
    for (auto control = m_controls.rbegin(); control != m_controls.rend(); ++control) {
        if (PointInRect((*control)->GetBounds(), point)) {
            return *control;
        }
    }
    return nullptr;
}

void CZRForm::ChangeStyle(std::uint32_t keep, std::uint32_t set) {
    // A style of 0x80000000 (WS_POPUP) with the borderless constants becomes 0 after the keep mask
    // and 0x000A0000 after the set bits.
    const auto style = static_cast<std::uint32_t>(m_platform.windows.GetLong(m_hWnd, GWL_STYLE));
    m_platform.windows.SetLong(m_hWnd, GWL_STYLE, static_cast<std::int32_t>((style & keep) | set));
}

void CZRForm::ChangeExStyle(std::uint32_t clear, std::uint32_t set) {
    const auto exStyle =
        static_cast<std::uint32_t>(m_platform.windows.GetLong(m_hWnd, GWL_EXSTYLE));
    m_platform.windows.SetLong(m_hWnd, GWL_EXSTYLE,
                               static_cast<std::int32_t>((exStyle & ~clear) | set));
}

void CZRForm::MakeBorderlessLayered(bool topMost) {
    ChangeStyle(kBorderlessStyleKeep, kBorderlessStyleSet);
    ChangeExStyle(kLayeredExStyleClear, WS_EX_LAYERED | (topMost ? WS_EX_TOPMOST : 0));
}

bool CZRForm::StartMouseMove(WParam command, int button) {
    if (!m_platform.windows.IsMouseButtonDown(button)) {
        return false;
    }
    m_platform.windows.Send(m_hWnd, WM_SYSCOMMAND, command, 0);
    return true;
}

void CZRForm::ShowOffscreen(bool topMost) {
    platform::IWindowSystem& windows = m_platform.windows;
    // A tool window has no taskbar button, so nothing shows there during the preparation;
    // CFormBack::ShowSkinWindow makes the opposite change.
    ChangeExStyle(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
    windows.SetPosition(m_hWnd, topMost ? InsertAfterTopmost() : InsertAfterTop(), -2000, -2000, 0,
                        0, SWP_SHOWWINDOW | SWP_NOSIZE);
    windows.Show(m_hWnd, SW_SHOWNORMAL);
    windows.Update(m_hWnd);
}
