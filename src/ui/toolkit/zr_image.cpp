#include "ui/toolkit/zr_image.h"

void CZRImage::Draw(platform::IDeviceContext& context) {
    if (!m_bitmap) {
        return;
    }
    auto memory = m_platform.graphics.CreateMemoryContext(&context);
    if (!memory) {
        return;
    }
    memory->SelectBitmap(m_bitmap.Get());
    const int width = m_bounds.right - m_bounds.left;
    const int height = m_bounds.bottom - m_bounds.top;
    if (m_transparent) {
        context.TransparentBlt(m_bounds.left, m_bounds.top, width, height, *memory, 0, 0,
                               m_imageWidth, m_imageHeight, kKeyColor);
    } else {
        // Opaque images are placed at the window's origin.
        context.StretchBlt(0, 0, width, height, *memory, 0, 0, m_imageWidth, m_imageHeight,
                           SRCCOPY);
    }
}
