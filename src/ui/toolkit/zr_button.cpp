#include "ui/toolkit/zr_button.h"

CZRButton::CZRButton(platform::Platform& platform) : CZRLabel(platform) {
    m_name = L"CZRButton";
}

bool CZRButton::OnLButtonDown(WParam, WindowPoint) {
    ShowCursor();
    SetState(STATE_PRESSED);
    return false;
}

bool CZRButton::OnLButtonUp(WParam, WindowPoint) {
    ShowCursor();
    SetState(STATE_RELEASED);
    return false;
}

bool CZRButton::OnMouseMove(WParam, WindowPoint point) {
    ShowCursor();
    // The button returns to normal only when it is told of a move outside its bounds, so the owner
    // has to pass those on too. A move inside turns a pressed button to hover.
    SetState(PointInRect(m_bounds, point) ? STATE_HOVER : STATE_NORMAL);
    return false;
}

void CZRButton::LoadBitmaps(InstanceHandle instance, int normalId, int hoverId, int pressedId) {
    platform::IGraphics& graphics = m_platform.graphics;
    m_normal = platform::LoadOwnedBitmap(graphics, instance, normalId);
    m_hover = platform::LoadOwnedBitmap(graphics, instance, hoverId);
    m_pressed = platform::LoadOwnedBitmap(graphics, instance, pressedId);
    m_current = m_normal.Get();
    if (m_current != nullptr) {
        graphics.GetBitmapSize(m_current, m_imageWidth, m_imageHeight);
    }
}

void CZRButton::LoadAlternateBitmaps(InstanceHandle instance, const ButtonBitmaps& bitmaps) {
    platform::IGraphics& graphics = m_platform.graphics;
    m_altNormal = platform::LoadOwnedBitmap(graphics, instance, bitmaps.normal);
    m_altHover = platform::LoadOwnedBitmap(graphics, instance, bitmaps.hover);
    m_altPressed = platform::LoadOwnedBitmap(graphics, instance, bitmaps.pressed);
    if (m_useAlternate) {
        m_useAlternate = false;
        SetState(STATE_REFRESH);
    }
}

BitmapHandle CZRButton::BitmapForState() const {
    switch (m_state) {
        case STATE_HOVER:
        case STATE_RELEASED:
            return m_useAlternate ? m_altHover.Get() : m_hover.Get();
        case STATE_PRESSED:
            return m_useAlternate ? m_altPressed.Get() : m_pressed.Get();
        default:
            return m_useAlternate ? m_altNormal.Get() : m_normal.Get();
    }
}

void CZRButton::SetState(std::int32_t state) {
    // Spares a repaint on each mouse move within the same state. After changing m_useAlternate,
    // pass STATE_REFRESH, which differs from any state the mouse handlers set and so gets past
    // this test.
    if (state == m_state) {
        return;
    }
    if (state != STATE_REFRESH) {
        m_state = state;
    }
    m_current = BitmapForState();
    RedrawBounds();
}

void CZRButton::DrawBitmap(platform::IDeviceContext& context) {
    auto memory = m_platform.graphics.CreateMemoryContext(&context);
    // Without a memory context the picture is left out, but Draw still goes on to the caption.
    if (!memory) {
        return;
    }
    memory->SelectBitmap(m_current);
    const int width = m_bounds.right - m_bounds.left;
    const int height = m_bounds.bottom - m_bounds.top;
    if (!m_transparent) {
        // Opaque pictures are placed at the window's origin.
        context.BitBlt(0, 0, m_imageWidth, m_imageHeight, *memory, 0, 0, SRCCOPY);
        return;
    }
    const int edges = 2 * m_edge;
    if (edges > 0 && edges < m_imageWidth && edges < width) {
        context.TransparentBlt(m_bounds.left, m_bounds.top, m_edge, height, *memory, 0, 0, m_edge,
                               m_imageHeight, kKeyColor);
        context.TransparentBlt(m_bounds.left + m_edge, m_bounds.top, width - edges, height, *memory,
                               m_edge, 0, m_imageWidth - edges, m_imageHeight, kKeyColor);
        context.TransparentBlt(m_bounds.right - m_edge, m_bounds.top, m_edge, height, *memory,
                               m_imageWidth - m_edge, 0, m_edge, m_imageHeight, kKeyColor);
        return;
    }
    // Stretches the whole image over the bounds and leaves out pixels of the key colour: a 20 by
    // 10 image in a 40 by 30 button is doubled in width and tripled in height.
    context.TransparentBlt(m_bounds.left, m_bounds.top, width, height, *memory, 0, 0, m_imageWidth,
                           m_imageHeight, kKeyColor);
}

void CZRButton::DrawCaption(platform::IDeviceContext& context) {
    WindowRect area{m_bounds.left + m_padLeft, m_bounds.top + m_padTop, m_bounds.right - m_padRight,
                    m_bounds.bottom - m_padBottom};
    const int saved = BeginText(context);
    // DT_CALCRECT draws nothing and writes the text's extent into the rectangle, so it works on a
    // copy and area keeps the real limits.
    WindowRect measured = area;
    int height = context.DrawText(m_text, measured, DT_CALCRECT);
    std::wstring shown = m_text;
    // With area from 10 to 60, a text 70 wide measures to 80 and is shortened; one 50 wide ends at
    // 60 and is shown whole.
    if (measured.right > area.right) {
        shown = ShortenToFit(context, area, area.right, height);
    }
    // Needs the height measured above, and must come before the drawing call that uses area.
    // DT_CENTER centres the line only horizontally.
    CentreVertically(area, height);
    context.DrawText(shown, area, DT_CENTER);
    // Takes the value BeginText returned, so the two calls must stay paired on any path through
    // here.
    EndText(context, saved);
}

void CZRButton::Draw(platform::IDeviceContext& context) {
    if (m_current == nullptr) {
        return;
    }
    DrawBitmap(context);
    if (!m_text.empty()) {
        DrawCaption(context);
    }
}
