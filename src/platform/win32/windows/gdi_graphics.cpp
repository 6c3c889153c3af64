// Drawing on Windows: BeginPaint/EndPaint, GetDC/ReleaseDC and
// CreateCompatibleDC/DeleteDC contexts; CreateCompatibleBitmap, LoadBitmapW,
// 32-bit top-down DIB sections for premultiplied pictures, GetObjectW and
// DeleteObject; CreateFontW; UpdateLayeredWindow with ULW_ALPHA and
// SetLayeredWindowAttributes. Everything of the boundary is implemented.

#include "platform/win32/windows/gdi_graphics.h"

#include <cstdlib>
#include <cstring>

#include "platform/win32/windows/gdi_device_context.h"
#include "platform/win32/windows/gdi_handles.h"
#include "platform/win32/windows/win32_window_system.h"

namespace win32platform {

namespace {

// Pitch and family of every font of the toolkit: FF_SWISS, default pitch.
constexpr DWORD kPitchAndFamily = 0x20;

}  // namespace

// The temporary CPaintDc is moved into the returned object, and the move clears its window so that
// EndPaint runs once, when the caller drops the context. A failed BeginPaint does not show as a
// null pointer here.
std::unique_ptr<platform::IDeviceContext> CGdiGraphics::BeginPaint(WindowHandle window) {
    return std::make_unique<COwnedGdiContext<CPaintDc>>(CPaintDc(ToHwnd(window)));
}

// The context is released when the returned object is destroyed, which must happen on the thread
// that called this, as ReleaseDC demands.
std::unique_ptr<platform::IDeviceContext> CGdiGraphics::GetWindowContext(WindowHandle window) {
    return std::make_unique<COwnedGdiContext<CWindowDc>>(CWindowDc(ToHwnd(window)));
}

std::unique_ptr<platform::IDeviceContext> CGdiGraphics::CreateMemoryContext(
    platform::IDeviceContext* reference) {
    // Without a reference, or with one of another backend, the null handle makes
    // CreateCompatibleDC match the screen. The new context starts with a one-pixel monochrome
    // bitmap, so select a real one before drawing.
    const HDC compatibleWith = reference != nullptr ? NativeContext(*reference) : nullptr;
    return std::make_unique<COwnedGdiContext<CMemoryDc>>(
        CMemoryDc(CreateCompatibleDC(compatibleWith)));
}

BitmapHandle CGdiGraphics::CreateCompatibleBitmap(platform::IDeviceContext& reference, int width,
                                                  int height) {
    const HDC context = NativeContext(reference);
    if (context == nullptr) {
        return nullptr;
    }
    // The format follows the bitmap selected in the reference. A fresh memory context would thus
    // give a monochrome bitmap; pass a window context for a colour one.
    return ToBitmapHandle(::CreateCompatibleBitmap(context, width, height));
}

BitmapHandle CGdiGraphics::LoadBitmapResource(InstanceHandle instance, int id) {
    // With no module LoadBitmapW would look among the system's own bitmaps;
    // the toolkit always means the program's.
    const HINSTANCE module =
        instance != nullptr ? static_cast<HINSTANCE>(instance) : GetModuleHandleW(nullptr);
    return ToBitmapHandle(LoadBitmapW(module, MAKEINTRESOURCEW(static_cast<WORD>(id))));
}

BitmapHandle CGdiGraphics::CreateAlphaBitmap(platform::PixelImage& premultiplied) {
    const int width = premultiplied.width;
    const int height = premultiplied.height;
    const std::uint8_t* firstRow = premultiplied.FirstRow();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // The width is tested before rowBytes counts, because a negative width would turn into a huge
    // size. Taking the absolute pitch admits bottom-up pictures: at width 10 a row needs 40 bytes,
    // so a pitch of 40 or -40 passes and 36 is refused.
    if (width <= 0 || height <= 0 || firstRow == nullptr ||
        static_cast<std::size_t>(std::abs(premultiplied.pitch)) < rowBytes) {
        return nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down: the first row in memory is the top one
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // No device context is needed, since DIB_RGB_COLORS does not consult a palette.
    CBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || bits == nullptr) {
        return nullptr;
    }
    auto* target = static_cast<std::uint8_t*>(bits);
    // Rows are copied one by one because the source may be padded or run backwards. With width 10
    // and pitch 48, row 2 goes from offset 96 to offset 80; four-byte pixels leave the target
    // without padding. The signed offset lets a negative pitch step towards lower addresses.
    for (int y = 0; y < height; ++y) {
        std::memcpy(target + static_cast<std::size_t>(y) * rowBytes,
                    firstRow + static_cast<std::ptrdiff_t>(y) * premultiplied.pitch, rowBytes);
    }
    // Detach hands the bitmap to the caller, who must end it with DeleteBitmap; otherwise CBitmap
    // would delete it on return.
    return ToBitmapHandle(bitmap.Detach());
}

// On failure width and height keep the values they had.
bool CGdiGraphics::GetBitmapSize(BitmapHandle bitmap, int& width, int& height) {
    BITMAP description{};
    if (bitmap == nullptr || GetObjectW(ToHbitmap(bitmap), sizeof(description), &description) !=
                                 static_cast<int>(sizeof(description))) {
        return false;
    }
    width = description.bmWidth;
    height = std::abs(description.bmHeight);
    return true;
}

void CGdiGraphics::DeleteBitmap(BitmapHandle bitmap) {
    if (bitmap != nullptr) {
        DeleteObject(ToHbitmap(bitmap));
    }
}

// A negative height asks for a character height, a positive one for a cell height. The zero width
// lets the font mapper choose by aspect ratio, and the zeros around the underline argument switch
// italic and strikeout off.
FontHandle CGdiGraphics::CreateFont(const platform::FontSpec& spec) {
    return ToFontHandle(CreateFontW(spec.height, 0, 0, 0, spec.weight, 0, spec.underline ? 1 : 0, 0,
                                    spec.charSet, 0, 0, 0, kPitchAndFamily, spec.faceName.c_str()));
}

void CGdiGraphics::DeleteFont(FontHandle font) {
    if (font != nullptr) {
        DeleteObject(ToHfont(font));
    }
}

bool CGdiGraphics::UpdateLayeredWindow(WindowHandle window, const WindowPoint* screenPosition,
                                       const WindowSize& size, platform::IDeviceContext& source,
                                       const WindowPoint& sourcePosition,
                                       const platform::BlendFunction& blend) {
    const HDC from = NativeContext(source);
    if (from == nullptr) {
        return false;
    }
    // A null window gives the screen's context, which UpdateLayeredWindow takes for matching
    // palette colours; it is released on return.
    CWindowDc screen(nullptr);
    POINT position{};
    if (screenPosition != nullptr) {
        position = POINT{screenPosition->x, screenPosition->y};
    }
    SIZE extent{size.width, size.height};
    POINT sourcePoint{sourcePosition.x, sourcePosition.y};
    BLENDFUNCTION native{blend.operation, blend.flags, blend.constantAlpha, blend.alphaFormat};
    // A null position leaves the window where it is, so the zeroed point must not be passed in its
    // place. The colour key of 0 has no effect, as ULW_ALPHA alone is set.
    return ::UpdateLayeredWindow(ToHwnd(window), screen.Get(),
                                 screenPosition != nullptr ? &position : nullptr, &extent, from,
                                 &sourcePoint, 0, &native, ULW_ALPHA) != FALSE;
}

// The flags decide whether key, alpha or both apply. After this call UpdateLayeredWindow fails for
// the window until its layered style is cleared and set again.
bool CGdiGraphics::SetLayeredAttributes(WindowHandle window, ColorRef key, std::uint8_t alpha,
                                        std::uint32_t flags) {
    return SetLayeredWindowAttributes(ToHwnd(window), key, alpha, flags) != FALSE;
}

}  // namespace win32platform
