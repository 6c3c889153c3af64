#pragma once
// The drawing boundary: device contexts, bitmaps and fonts with the meaning
// and arguments of GDI (and msimg32's TransparentBlt and AlphaBlend), so the
// controls draw the same way on both platforms. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/image_codec.h"
#include "platform/window_types.h"

// <windows.h> spells CreateFont and DrawText as macros of the wide
// functions; the members below keep their own names on every platform (the
// Windows backend calls CreateFontW and DrawTextW by their full names).
#ifdef CreateFont
#undef CreateFont
#endif
#ifdef DrawText
#undef DrawText
#endif

struct BitmapHandleTag;
using BitmapHandle = BitmapHandleTag*;
struct FontHandleTag;
using FontHandle = FontHandleTag*;

#ifndef DT_CENTER
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000
#endif

#ifndef TRANSPARENT
#define TRANSPARENT 1
#define OPAQUE 2
#endif

#ifndef SRCCOPY
#define SRCCOPY 0x00CC0020
#endif

#ifndef FW_NORMAL
#define FW_NORMAL 400
#define FW_BOLD 700
#endif

#ifndef AC_SRC_OVER
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01
#endif

namespace platform {

// The BLENDFUNCTION of AlphaBlend and UpdateLayeredWindow.
struct BlendFunction {
    std::uint8_t operation = AC_SRC_OVER;
    std::uint8_t flags = 0;
    std::uint8_t constantAlpha = 255;
    std::uint8_t alphaFormat = AC_SRC_ALPHA;
};

// The arguments of CreateFontW that the toolkit varies; the others are 0
// (quality, precision) and pitch and family 0x20.
struct FontSpec {
    int height = 0;  // positive: cell height in pixels
    int weight = 0;  // 0 or FW_BOLD
    bool underline = false;
    std::wstring faceName;
    // The character set the font must cover (ANSI_CHARSET 0, GB2312_CHARSET
    // 134); the font mapper picks a face that has it.
    std::uint8_t charSet = 0;
};

// The character set of the labels' Chinese texts.
inline constexpr std::uint8_t kGb2312CharSet = 134;

class IDeviceContext {
public:
    virtual ~IDeviceContext() = default;

    // SaveDC / RestoreDC: the selected font, bitmap, text colour and
    // background mode. Restore takes the value Save returned.
    virtual int Save() = 0;
    virtual bool Restore(int saved) = 0;
    // Each returns the previous value.
    virtual int SetBackgroundMode(int mode) = 0;
    virtual ColorRef SetTextColor(ColorRef color) = 0;
    virtual FontHandle SelectFont(FontHandle font) = 0;
    // Selects a bitmap into a memory context (the bitmap is then its
    // drawing surface); returns the previous one.
    virtual BitmapHandle SelectBitmap(BitmapHandle bitmap) = 0;

    // DrawTextW: draws the text in the rectangle with the flags, or with
    // DT_CALCRECT only measures it, setting the rectangle's right and bottom
    // to the text's extent. Returns the text's height.
    virtual int DrawText(const std::wstring& text, WindowRect& rect, std::uint32_t format) = 0;

    // Copies from the source context with SRCCOPY.
    virtual bool BitBlt(int x, int y, int width, int height, IDeviceContext& source, int sourceX,
                        int sourceY, std::uint32_t rasterOperation) = 0;
    virtual bool StretchBlt(int x, int y, int width, int height, IDeviceContext& source,
                            int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                            std::uint32_t rasterOperation) = 0;
    // Stretches with nearest-neighbour sampling and leaves out every source
    // pixel of the transparent colour.
    virtual bool TransparentBlt(int x, int y, int width, int height, IDeviceContext& source,
                                int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                                ColorRef transparent) = 0;
    // Blends premultiplied source pixels over the destination.
    virtual bool AlphaBlend(int x, int y, int width, int height, IDeviceContext& source,
                            int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                            const BlendFunction& blend) = 0;
};

class IGraphics {
public:
    virtual ~IGraphics() = default;

    // BeginPaint / EndPaint: the window's paint context while the returned
    // object lives; only inside the window's WM_PAINT.
    virtual std::unique_ptr<IDeviceContext> BeginPaint(WindowHandle window) = 0;
    // GetDC / ReleaseDC of the window's client area.
    virtual std::unique_ptr<IDeviceContext> GetWindowContext(WindowHandle window) = 0;
    // CreateCompatibleDC / DeleteDC; a null reference means the screen.
    virtual std::unique_ptr<IDeviceContext> CreateMemoryContext(IDeviceContext* reference) = 0;

    // CreateCompatibleBitmap: a bitmap of the size, all zero (black, alpha 0).
    virtual BitmapHandle CreateCompatibleBitmap(IDeviceContext& reference, int width,
                                                int height) = 0;
    // LoadBitmapW of the program's bitmap resource; null when it is missing.
    virtual BitmapHandle LoadBitmapResource(InstanceHandle instance, int id) = 0;
    // A 32-bit bitmap with per-pixel alpha from premultiplied B, G, R, A
    // pixels (what the image class gives AlphaBlend); null on failure.
    virtual BitmapHandle CreateAlphaBitmap(PixelImage& premultiplied) = 0;
    // GetObjectW's BITMAP width and height; false for a null or dead handle.
    virtual bool GetBitmapSize(BitmapHandle bitmap, int& width, int& height) = 0;
    virtual void DeleteBitmap(BitmapHandle bitmap) = 0;

    virtual FontHandle CreateFont(const FontSpec& spec) = 0;
    virtual void DeleteFont(FontHandle font) = 0;

    // UpdateLayeredWindow with ULW_ALPHA: the window takes the source
    // context's premultiplied pixels as its picture, at the screen position
    // when one is given, with the size given. Fully transparent pixels are
    // outside the window: the screen shows through and clicks pass to the
    // window below.
    virtual bool UpdateLayeredWindow(WindowHandle window, const WindowPoint* screenPosition,
                                     const WindowSize& size, IDeviceContext& source,
                                     const WindowPoint& sourcePosition,
                                     const BlendFunction& blend) = 0;
    // SetLayeredWindowAttributes: with LWA_COLORKEY every pixel of the key
    // colour that the window paints is see-through and lets clicks through.
    virtual bool SetLayeredAttributes(WindowHandle window, ColorRef key, std::uint8_t alpha,
                                      std::uint32_t flags) = 0;
};

// Owns one bitmap or font made by a graphics object and deletes it through
// that object when the owner goes or takes another, so every control gives
// back what it loaded when it is destroyed. Not copyable; moving hands the
// handle on.
template <typename Handle, void (IGraphics::*Delete)(Handle)>
class GraphicsObject {
public:
    GraphicsObject() = default;
    GraphicsObject(IGraphics& graphics, Handle handle) : m_graphics(&graphics), m_handle(handle) {}
    GraphicsObject(GraphicsObject&& other) noexcept
        : m_graphics(other.m_graphics), m_handle(std::exchange(other.m_handle, nullptr)) {}
    GraphicsObject& operator=(GraphicsObject&& other) noexcept {
        if (this != &other) {
            Reset();
            m_graphics = other.m_graphics;
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    GraphicsObject(const GraphicsObject&) = delete;
    GraphicsObject& operator=(const GraphicsObject&) = delete;
    ~GraphicsObject() { Reset(); }

    Handle Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    // Deletes the handle now; the owner is then empty.
    void Reset() {
        if (m_handle != nullptr && m_graphics != nullptr) {
            (m_graphics->*Delete)(m_handle);
        }
        m_handle = nullptr;
    }

private:
    IGraphics* m_graphics = nullptr;
    Handle m_handle = nullptr;
};

using OwnedBitmap = GraphicsObject<BitmapHandle, &IGraphics::DeleteBitmap>;
using OwnedFont = GraphicsObject<FontHandle, &IGraphics::DeleteFont>;

// LoadBitmapResource into an owner; empty when the bitmap is missing.
inline OwnedBitmap LoadOwnedBitmap(IGraphics& graphics, InstanceHandle instance, int id) {
    return OwnedBitmap(graphics, graphics.LoadBitmapResource(instance, id));
}

}  // namespace platform
