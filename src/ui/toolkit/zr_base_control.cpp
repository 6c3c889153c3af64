/*
 * Gives controls their default mouse handling, which shows the cursor and returns false, and a way
 * to redraw their own rectangle.
 */
#include "ui/toolkit/zr_base_control.h"

// The arrow stays the cursor until SetCursor replaces it.
CZRBaseControl::CZRBaseControl(platform::Platform& platform)
    : m_platform(platform), m_cursor(platform.windows.LoadStandardCursor(kCursorArrow)) {}

void CZRBaseControl::ShowCursor() {
    m_platform.windows.SetCursor(m_cursor);
}

bool CZRBaseControl::OnLButtonDown(WParam, WindowPoint) {
    ShowCursor();
    return false;
}

bool CZRBaseControl::OnLButtonUp(WParam, WindowPoint) {
    ShowCursor();
    return false;
}

bool CZRBaseControl::OnMouseMove(WParam, WindowPoint) {
    ShowCursor();
    return false;
}

// Unlike the other mouse handlers, this one leaves the cursor alone.
bool CZRBaseControl::OnLButtonDblClk(WParam, WindowPoint) {
    return false;
}

void CZRBaseControl::Draw(platform::IDeviceContext&) {}

void CZRBaseControl::RedrawBounds() {
    if (m_parentWnd != nullptr) {
        m_platform.windows.RedrawWindow(m_parentWnd, &m_bounds, kRedrawNow);
    }
}
