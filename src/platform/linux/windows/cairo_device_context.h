#pragma once
// Implements platform::IDeviceContext on cairo: a window's paint context, a
// window's own context outside painting, or a memory context drawing into the
// bitmap selected into it. Text is laid out with Pango (DrawTextW's alignment,
// word break, ellipsis, clipping, prefixes and DT_CALCRECT); copies are BitBlt
// and StretchBlt with SRCCOPY, TransparentBlt and AlphaBlend with AC_SRC_OVER.
//
// Cannot: other raster operations, mirrored (negative) sizes, DT_TABSTOP.

#include <functional>
#include <vector>

#include "platform/device_context.h"
#include "platform/linux/windows/gtk_owners.h"

namespace gtkplatform {

class CCairoGraphics;

class CCairoDeviceContext : public platform::IDeviceContext {
public:
    // A paint context on the window's picture, borrowed for the paint.
    CCairoDeviceContext(CCairoGraphics& graphics, cairo_t* paint);
    // A context on a window's picture; released() runs when it goes.
    CCairoDeviceContext(CCairoGraphics& graphics, cairo_surface_t* surface,
                        std::function<void()> released);
    // A memory context with the stock 1 x 1 bitmap selected.
    explicit CCairoDeviceContext(CCairoGraphics& graphics);
    ~CCairoDeviceContext() override;
    CCairoDeviceContext(const CCairoDeviceContext&) = delete;
    CCairoDeviceContext& operator=(const CCairoDeviceContext&) = delete;

    int Save() override;
    bool Restore(int saved) override;
    int SetBackgroundMode(int mode) override;
    ColorRef SetTextColor(ColorRef color) override;
    FontHandle SelectFont(FontHandle font) override;
    BitmapHandle SelectBitmap(BitmapHandle bitmap) override;
    int DrawText(const std::wstring& text, WindowRect& rect, std::uint32_t format) override;
    bool BitBlt(int x, int y, int width, int height, IDeviceContext& source, int sourceX,
                int sourceY, std::uint32_t rasterOperation) override;
    bool StretchBlt(int x, int y, int width, int height, IDeviceContext& source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight,
                    std::uint32_t rasterOperation) override;
    bool TransparentBlt(int x, int y, int width, int height, IDeviceContext& source, int sourceX,
                        int sourceY, int sourceWidth, int sourceHeight,
                        ColorRef transparent) override;
    bool AlphaBlend(int x, int y, int width, int height, IDeviceContext& source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight,
                    const platform::BlendFunction& blend) override;

    // The surface this context draws into.
    cairo_surface_t* Surface() const;

private:
    struct State {
        FontHandle font = nullptr;
        ColorRef textColor = 0;  // black, as in a new Windows DC
        int backgroundMode = OPAQUE;
        BitmapHandle bitmap = nullptr;
    };

    cairo_t* Context() const { return m_paint != nullptr ? m_paint : m_owned.Get(); }
    void Retarget(cairo_surface_t* surface);
    // Paints the source rectangle stretched over the destination rectangle.
    bool PaintStretched(cairo_surface_t* source, int x, int y, int width, int height, int sourceX,
                        int sourceY, int sourceWidth, int sourceHeight, cairo_operator_t op,
                        double alpha);

    CCairoGraphics& m_graphics;
    cairo_t* m_paint = nullptr;
    CCairoContext m_owned;
    std::function<void()> m_released;
    bool m_memory = false;
    State m_state;
    std::vector<State> m_saved;
};

}  // namespace gtkplatform
