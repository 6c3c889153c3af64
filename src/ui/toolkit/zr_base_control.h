#pragma once
// The common base of the windowless controls and of the forms: a rectangle in
// the client area of the window it draws into, the cursor shown over it and
// its type name.

#include <string>

#include "platform/platform.h"

class CZRBaseControl {
public:
    explicit CZRBaseControl(platform::Platform& platform);
    CZRBaseControl(const CZRBaseControl&) = delete;
    CZRBaseControl& operator=(const CZRBaseControl&) = delete;
    virtual ~CZRBaseControl() = default;

    // The mouse operations take the message's key-state word and the point
    // in client coordinates. The base shows the control's cursor.
    virtual bool OnLButtonDown(WParam keys, WindowPoint point);
    virtual bool OnLButtonUp(WParam keys, WindowPoint point);
    virtual bool OnMouseMove(WParam keys, WindowPoint point);
    virtual bool OnLButtonDblClk(WParam keys, WindowPoint point);
    virtual void Draw(platform::IDeviceContext& context);
    virtual void SetBounds(const WindowRect& bounds) { m_bounds = bounds; }
    virtual WindowRect GetBounds() const { return m_bounds; }
    virtual std::wstring GetName() const { return m_name; }
    virtual void SetParentWnd(WindowHandle window) { m_parentWnd = window; }

    void SetCursor(CursorHandle cursor) { m_cursor = cursor; }
    CursorHandle GetCursor() const { return m_cursor; }

protected:
    // Repaints the control's rectangle at once (RDW_INVALIDATE, RDW_ERASE,
    // RDW_UPDATENOW); nothing without a parent window.
    void RedrawBounds();
    void ShowCursor();

    platform::Platform& m_platform;
    WindowRect m_bounds;
    WindowHandle m_parentWnd = nullptr;
    CursorHandle m_cursor = nullptr;
    std::wstring m_name = L"CZRBaseControl";
};

// The redraw of a control that changed its look.
inline constexpr std::uint32_t kRedrawNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
