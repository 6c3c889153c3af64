// Device contexts on Windows: save and restore, background mode, text
// colour, font and bitmap selection, DrawTextW (with DT_CALCRECT), BitBlt,
// StretchBlt, and msimg32's TransparentBlt and AlphaBlend. Everything of the
// boundary is implemented.

#include "platform/win32/windows/gdi_device_context.h"

namespace win32platform {

// The cast yields null for a context of another backend, and a context of this one can hold a null
// handle when obtaining it failed. Callers therefore test only the handle, which covers both
// cases.
HDC NativeContext(platform::IDeviceContext& context) {
    auto* gdi = dynamic_cast<CGdiDeviceContext*>(&context);
    return gdi != nullptr ? gdi->Handle() : nullptr;
}

// SaveDC pushes the current state and answers its level, or 0 on failure. Keep the number for
// Restore.
int CGdiDeviceContext::Save() {
    return SaveDC(m_context);
}

// A positive number names a level answered by Save, and a negative one counts back from the
// newest, so -1 undoes the last Save. Levels saved after the restored one are dropped with it.
bool CGdiDeviceContext::Restore(int saved) {
    return RestoreDC(m_context, saved) != FALSE;
}

int CGdiDeviceContext::SetBackgroundMode(int mode) {
    return SetBkMode(m_context, mode);
}

// The leading :: reaches the gdi32 function; without it the name would find this member, which
// takes one argument.
ColorRef CGdiDeviceContext::SetTextColor(ColorRef color) {
    return ::SetTextColor(m_context, color);
}

// Answers the font selected before. Select that one back before deleting the new font, since GDI
// objects must not be deleted while a context uses them.
FontHandle CGdiDeviceContext::SelectFont(FontHandle font) {
    return ToFontHandle(static_cast<HFONT>(SelectObject(m_context, ToHfont(font))));
}

BitmapHandle CGdiDeviceContext::SelectBitmap(BitmapHandle bitmap) {
    return ToBitmapHandle(static_cast<HBITMAP>(SelectObject(m_context, ToHbitmap(bitmap))));
}

// With DT_CALCRECT nothing is drawn and the rectangle is resized to the text, which is why it is
// copied back into rect. The length is passed explicitly, so DrawTextW does not look for a
// terminator.
int CGdiDeviceContext::DrawText(const std::wstring& text, WindowRect& rect, std::uint32_t format) {
    RECT native{rect.left, rect.top, rect.right, rect.bottom};
    const int height =
        DrawTextW(m_context, text.c_str(), static_cast<int>(text.size()), &native, format);
    rect = WindowRect{native.left, native.top, native.right, native.bottom};
    return height;
}

bool CGdiDeviceContext::BitBlt(int x, int y, int width, int height, IDeviceContext& source,
                               int sourceX, int sourceY, std::uint32_t rasterOperation) {
    const HDC from = NativeContext(source);
    return from != nullptr && ::BitBlt(m_context, x, y, width, height, from, sourceX, sourceY,
                                       rasterOperation) != FALSE;
}

bool CGdiDeviceContext::StretchBlt(int x, int y, int width, int height, IDeviceContext& source,
                                   int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                                   std::uint32_t rasterOperation) {
    const HDC from = NativeContext(source);
    return from != nullptr && ::StretchBlt(m_context, x, y, width, height, from, sourceX, sourceY,
                                           sourceWidth, sourceHeight, rasterOperation) != FALSE;
}

bool CGdiDeviceContext::TransparentBlt(int x, int y, int width, int height, IDeviceContext& source,
                                       int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                                       ColorRef transparent) {
    const HDC from = NativeContext(source);
    return from != nullptr &&
           ::TransparentBlt(m_context, x, y, width, height, from, sourceX, sourceY, sourceWidth,
                            sourceHeight, transparent) != FALSE;
}

bool CGdiDeviceContext::AlphaBlend(int x, int y, int width, int height, IDeviceContext& source,
                                   int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                                   const platform::BlendFunction& blend) {
    const HDC from = NativeContext(source);
    // Filled by position, so the order must stay that of BLENDFUNCTION: operation, flags, constant
    // alpha, alpha format.
    const BLENDFUNCTION native{blend.operation, blend.flags, blend.constantAlpha,
                               blend.alphaFormat};
    return from != nullptr && ::AlphaBlend(m_context, x, y, width, height, from, sourceX, sourceY,
                                           sourceWidth, sourceHeight, native) != FALSE;
}

}  // namespace win32platform
