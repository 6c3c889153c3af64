#pragma once
// The common base of the windowless controls and of the forms: a rectangle in
// the client area of the window it draws into.

#include <string>

#include "platform/window_types.h"

class CZRBaseControl {
public:
    CZRBaseControl() = default;
    CZRBaseControl(const CZRBaseControl&) = delete;
    CZRBaseControl& operator=(const CZRBaseControl&) = delete;
    virtual ~CZRBaseControl() = default;

    virtual void SetBounds(const WindowRect& bounds) { m_bounds = bounds; }
    virtual WindowRect GetBounds() const { return m_bounds; }
    virtual std::wstring GetName() const { return m_name; }
    virtual void SetParentWnd(WindowHandle window) { m_parentWnd = window; }

protected:
    WindowRect m_bounds;
    WindowHandle m_parentWnd = nullptr;
    std::wstring m_name = L"CZRBaseControl";
};
