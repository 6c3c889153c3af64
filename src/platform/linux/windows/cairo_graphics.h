#pragma once
// GDI drawing on cairo and Pango. Bitmaps are cairo image surfaces (ARGB32,
// premultiplied); fonts are Pango descriptions with the cell height of
// CreateFontW.
//
// Implements: paint, window and memory contexts, compatible bitmaps, the
// program's 24-bit bitmaps with the key colour turned transparent, 32-bit
// alpha bitmaps, fonts by face, height, weight and underline, and the
// layered-window calls (through the window system's pictures).
// Cannot: raster operations other than SRCCOPY, bitmaps of other depths.

#include <map>
#include <set>

#include "platform/device_context.h"
#include "platform/linux/windows/gtk_owners.h"
#include "platform/linux/windows/window_surfaces.h"
#include "platform/resources.h"

namespace gtkplatform {

struct CairoFont {
    CFontDescription description;
    bool underline = false;
};

class CCairoGraphics : public platform::IGraphics {
public:
    CCairoGraphics(platform::IResources& resources, IWindowSurfaces& windows);
    ~CCairoGraphics() override;
    CCairoGraphics(const CCairoGraphics&) = delete;
    CCairoGraphics& operator=(const CCairoGraphics&) = delete;

    std::unique_ptr<platform::IDeviceContext> BeginPaint(WindowHandle window) override;
    std::unique_ptr<platform::IDeviceContext> GetWindowContext(WindowHandle window) override;
    std::unique_ptr<platform::IDeviceContext> CreateMemoryContext(
        platform::IDeviceContext* reference) override;
    BitmapHandle CreateCompatibleBitmap(platform::IDeviceContext& reference, int width,
                                        int height) override;
    BitmapHandle LoadBitmapResource(InstanceHandle instance, int id) override;
    BitmapHandle CreateAlphaBitmap(platform::PixelImage& premultiplied) override;
    bool GetBitmapSize(BitmapHandle bitmap, int& width, int& height) override;
    void DeleteBitmap(BitmapHandle bitmap) override;
    FontHandle CreateFont(const platform::FontSpec& spec) override;
    void DeleteFont(FontHandle font) override;
    bool UpdateLayeredWindow(WindowHandle window, const WindowPoint* screenPosition,
                             const WindowSize& size, platform::IDeviceContext& source,
                             const WindowPoint& sourcePosition,
                             const platform::BlendFunction& blend) override;
    bool SetLayeredAttributes(WindowHandle window, ColorRef key, std::uint8_t alpha,
                              std::uint32_t flags) override;

    // A bitmap from 24-bit pixels, pixels of the key colour fully
    // transparent, the others opaque; null for empty pixels.
    BitmapHandle CreateKeyedBitmap(const platform::BitmapPixels& pixels);

    // For the device contexts: the surface of a live bitmap, the stock
    // bitmap and font of a new context, and a live font.
    cairo_surface_t* SurfaceOf(BitmapHandle bitmap) const;
    BitmapHandle StockBitmap() const { return m_stockBitmap; }
    // Made at the first call: a run that draws nothing loads no fonts.
    FontHandle StockFont();
    const CairoFont* FontOf(FontHandle font) const;

private:
    BitmapHandle Adopt(cairo_surface_t* surface);

    platform::IResources& m_resources;
    IWindowSurfaces& m_windows;
    std::map<BitmapHandle, CCairoSurface> m_bitmaps;
    std::map<FontHandle, std::unique_ptr<CairoFont>> m_fonts;
    BitmapHandle m_stockBitmap = nullptr;
    FontHandle m_stockFont = nullptr;
};

}  // namespace gtkplatform
