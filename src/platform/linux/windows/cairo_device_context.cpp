// A GDI device context on cairo. Implements save/restore of the context
// state, text colour, background mode, fonts, bitmaps of memory contexts,
// DrawTextW's alignment, word break, ellipsis, clipping, mnemonic prefixes
// (&), control characters and DT_CALCRECT, BitBlt and StretchBlt with
// SRCCOPY, TransparentBlt and AlphaBlend with AC_SRC_OVER.
// Cannot: other raster operations, mirrored (negative) sizes, DT_TABSTOP.

#include "platform/linux/windows/cairo_device_context.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/linux/files/utf8.h"
#include "platform/linux/windows/cairo_graphics.h"
#include "platform/linux/windows/draw_text_rules.h"

namespace gtkplatform {

namespace {

void SetSourceColor(cairo_t* cr, ColorRef color) {
    cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                         ((color >> 16) & 0xFF) / 255.0);
}

// The rectangle of a solid line under the given part of a laid-out line, on
// whole pixels as GDI draws it; Pango's own underline is antialiased to a
// faint line at these sizes, which a shaped window would then cut away.
void AddUnderline(cairo_t* cr, PangoLayoutIter* line, int x, int y, int left, int width,
                  double position, double thickness) {
    const double baseline = pango_layout_iter_get_baseline(line);
    const int lineTop = static_cast<int>(std::lround(y + (baseline - position) / PANGO_SCALE));
    const int lineHeight = std::max(1L, std::lround(thickness / PANGO_SCALE));
    cairo_rectangle(cr, x + left / PANGO_SCALE, lineTop, width / PANGO_SCALE, lineHeight);
}

// A new ARGB32 surface for a width x height part of the source, at the
// source's device scale (a window's picture on a scaled screen).
CCairoSurface NewSurfaceLike(cairo_surface_t* source, int width, int height) {
    double scaleX = 1, scaleY = 1;
    cairo_surface_get_device_scale(source, &scaleX, &scaleY);
    CCairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                                     static_cast<int>(std::ceil(width * scaleX)),
                                                     static_cast<int>(std::ceil(height * scaleY))));
    cairo_surface_set_device_scale(surface.Get(), scaleX, scaleY);
    return surface;
}

}  // namespace

CCairoDeviceContext::CCairoDeviceContext(CCairoGraphics& graphics, cairo_t* paint)
    : m_graphics(graphics), m_paint(paint) {
    m_state.font = graphics.StockFont();
}

CCairoDeviceContext::CCairoDeviceContext(CCairoGraphics& graphics, cairo_surface_t* surface,
                                         std::function<void()> released)
    : m_graphics(graphics), m_owned(cairo_create(surface)), m_released(std::move(released)) {
    m_state.font = graphics.StockFont();
}

CCairoDeviceContext::CCairoDeviceContext(CCairoGraphics& graphics)
    : m_graphics(graphics), m_memory(true) {
    m_state.font = graphics.StockFont();
    m_state.bitmap = graphics.StockBitmap();
    Retarget(graphics.SurfaceOf(m_state.bitmap));
}

CCairoDeviceContext::~CCairoDeviceContext() {
    m_owned.Reset();
    if (m_released) {
        m_released();
    }
}

cairo_surface_t* CCairoDeviceContext::Surface() const {
    cairo_t* cr = Context();
    return cr != nullptr ? cairo_get_target(cr) : nullptr;
}

void CCairoDeviceContext::Retarget(cairo_surface_t* surface) {
    m_owned.Reset(surface != nullptr ? cairo_create(surface) : nullptr);
}

int CCairoDeviceContext::Save() {
    m_saved.push_back(m_state);
    if (cairo_t* cr = Context()) {
        cairo_save(cr);
    }
    return static_cast<int>(m_saved.size());
}

bool CCairoDeviceContext::Restore(int saved) {
    // A positive value is what Save returned, a negative one counts back
    // from the latest save.
    const int count = static_cast<int>(m_saved.size());
    const int target = saved > 0 ? saved : count + saved + 1;
    if (target < 1 || target > count) {
        return false;
    }
    const BitmapHandle selected = m_state.bitmap;
    m_state = m_saved[static_cast<std::size_t>(target - 1)];
    const int pops = count - target + 1;
    m_saved.resize(static_cast<std::size_t>(target - 1));
    if (m_memory && m_state.bitmap != selected) {
        cairo_surface_t* surface = m_graphics.SurfaceOf(m_state.bitmap);
        if (surface == nullptr) {
            m_state.bitmap = m_graphics.StockBitmap();
            surface = m_graphics.SurfaceOf(m_state.bitmap);
        }
        // A new cairo context has no saved states; the remaining saves of
        // this context keep their DC state only.
        Retarget(surface);
        return true;
    }
    if (cairo_t* cr = Context()) {
        for (int i = 0; i < pops; ++i) {
            cairo_restore(cr);
        }
    }
    return true;
}

int CCairoDeviceContext::SetBackgroundMode(int mode) {
    const int previous = m_state.backgroundMode;
    m_state.backgroundMode = mode;
    return previous;
}

ColorRef CCairoDeviceContext::SetTextColor(ColorRef color) {
    const ColorRef previous = m_state.textColor;
    m_state.textColor = color & 0x00FFFFFF;
    return previous;
}

FontHandle CCairoDeviceContext::SelectFont(FontHandle font) {
    if (m_graphics.FontOf(font) == nullptr) {
        return nullptr;
    }
    const FontHandle previous = m_state.font;
    m_state.font = font;
    return previous;
}

BitmapHandle CCairoDeviceContext::SelectBitmap(BitmapHandle bitmap) {
    cairo_surface_t* surface = m_graphics.SurfaceOf(bitmap);
    if (!m_memory || surface == nullptr) {
        return nullptr;
    }
    const BitmapHandle previous = m_state.bitmap;
    m_state.bitmap = bitmap;
    Retarget(surface);
    // The saved cairo states went with the old context.
    return previous;
}

int CCairoDeviceContext::DrawText(const std::wstring& text, WindowRect& rect,
                                  std::uint32_t format) {
    cairo_t* cr = Context();
    const CairoFont* font = m_graphics.FontOf(m_state.font);
    if (cr == nullptr || font == nullptr) {
        return 0;
    }
    CObjectRef<PangoLayout> layout(pango_cairo_create_layout(cr));
    pango_layout_set_font_description(layout.Get(), font->description.Get());
    const DrawTextRun run = PrepareDrawText(text, format);
    const std::string utf8 = EncodeUtf8(run.shown);
    pango_layout_set_text(layout.Get(), utf8.c_str(), static_cast<int>(utf8.size()));
    const int boxWidth = rect.right - rect.left;
    const int boxHeight = rect.bottom - rect.top;
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    // A single line has no line breaks left to show (see PrepareDrawText).
    pango_layout_set_single_paragraph_mode(layout.Get(), singleLine);
    if (!singleLine && (format & DT_WORDBREAK) != 0 && boxWidth > 0) {
        pango_layout_set_width(layout.Get(), boxWidth * PANGO_SCALE);
        pango_layout_set_wrap(layout.Get(), PANGO_WRAP_WORD_CHAR);
    } else if ((format & DT_END_ELLIPSIS) != 0 && boxWidth > 0 && (format & DT_CALCRECT) == 0) {
        pango_layout_set_width(layout.Get(), boxWidth * PANGO_SCALE);
        pango_layout_set_ellipsize(layout.Get(), PANGO_ELLIPSIZE_END);
    }
    if ((format & DT_CENTER) != 0) {
        pango_layout_set_alignment(layout.Get(), PANGO_ALIGN_CENTER);
    } else if ((format & DT_RIGHT) != 0) {
        pango_layout_set_alignment(layout.Get(), PANGO_ALIGN_RIGHT);
    }
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout.Get(), nullptr, &logical);
    const int textWidth = logical.width;
    const int textHeight = logical.height;
    if ((format & DT_CALCRECT) != 0) {
        rect.right = rect.left + textWidth;
        rect.bottom = rect.top + textHeight;
        return textHeight;
    }
    // With a wrap width Pango aligns inside the box; otherwise place the
    // single block here.
    const bool wrapped = pango_layout_get_width(layout.Get()) > 0;
    int x = rect.left - logical.x;
    if (!wrapped && (format & DT_CENTER) != 0) {
        x = rect.left + (boxWidth - textWidth) / 2 - logical.x;
    } else if (!wrapped && (format & DT_RIGHT) != 0) {
        x = rect.right - textWidth - logical.x;
    }
    int y = rect.top;
    if (singleLine && (format & DT_VCENTER) != 0) {
        y = rect.top + (boxHeight - textHeight) / 2;
    } else if (singleLine && (format & DT_BOTTOM) != 0) {
        y = rect.bottom - textHeight;
    }
    cairo_save(cr);
    if ((format & DT_NOCLIP) == 0) {
        cairo_rectangle(cr, rect.left, rect.top, boxWidth, boxHeight);
        cairo_clip(cr);
    }
    if (m_state.backgroundMode == OPAQUE) {
        // The background colour of a new DC: white.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, x + logical.x, y, textWidth, textHeight);
        cairo_fill(cr);
    }
    SetSourceColor(cr, m_state.textColor);
    if (run.textVisible) {
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout.Get());
    }
    if ((font->underline && run.textVisible) || !run.underlined.empty()) {
        PangoFontMetrics* metrics = pango_context_get_metrics(
            pango_layout_get_context(layout.Get()), font->description.Get(), nullptr);
        const double position = pango_font_metrics_get_underline_position(metrics);
        const double thickness = pango_font_metrics_get_underline_thickness(metrics);
        pango_font_metrics_unref(metrics);
        PangoLayoutIter* lines = pango_layout_get_iter(layout.Get());
        do {
            PangoRectangle line;
            pango_layout_iter_get_line_extents(lines, nullptr, &line);
            if (font->underline && run.textVisible) {
                AddUnderline(cr, lines, x, y, line.x, line.width, position, thickness);
            }
            // The prefixed characters of this line.
            PangoLayoutLine* current = pango_layout_iter_get_line_readonly(lines);
            for (std::size_t index : run.underlined) {
                const int byte = static_cast<int>(EncodeUtf8(run.shown.substr(0, index)).size());
                if (byte < current->start_index || byte >= current->start_index + current->length) {
                    continue;
                }
                PangoRectangle glyph;
                pango_layout_index_to_pos(layout.Get(), byte, &glyph);
                const int left = std::min(glyph.x, glyph.x + glyph.width);
                AddUnderline(cr, lines, x, y, left, std::abs(glyph.width), position, thickness);
            }
        } while (pango_layout_iter_next_line(lines));
        pango_layout_iter_free(lines);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    return y - rect.top + textHeight;
}

bool CCairoDeviceContext::PaintStretched(cairo_surface_t* source, int x, int y, int width,
                                         int height, int sourceX, int sourceY, int sourceWidth,
                                         int sourceHeight, cairo_operator_t op, double alpha) {
    cairo_t* cr = Context();
    if (cr == nullptr || source == nullptr || width <= 0 || height <= 0 || sourceWidth <= 0 ||
        sourceHeight <= 0) {
        return false;
    }
    // Copying a surface onto itself goes through a copy.
    CCairoSurface copy;
    if (source == cairo_get_target(cr)) {
        copy = NewSurfaceLike(source, sourceWidth, sourceHeight);
        CCairoContext copier(cairo_create(copy.Get()));
        cairo_set_operator(copier.Get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(copier.Get(), source, -sourceX, -sourceY);
        cairo_paint(copier.Get());
        source = copy.Get();
        sourceX = 0, sourceY = 0;
    }
    cairo_save(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, static_cast<double>(width) / sourceWidth,
                static_cast<double>(height) / sourceHeight);
    cairo_set_source_surface(cr, source, -sourceX, -sourceY);
    // Nearest-neighbour sampling, as GDI stretches: no colour of a
    // neighbouring (or transparent) pixel is blended in.
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, op);
    if (alpha >= 1.0) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
    return true;
}

bool CCairoDeviceContext::BitBlt(int x, int y, int width, int height, IDeviceContext& source,
                                 int sourceX, int sourceY, std::uint32_t rasterOperation) {
    return StretchBlt(x, y, width, height, source, sourceX, sourceY, width, height,
                      rasterOperation);
}

bool CCairoDeviceContext::StretchBlt(int x, int y, int width, int height, IDeviceContext& source,
                                     int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                                     std::uint32_t rasterOperation) {
    auto* context = dynamic_cast<CCairoDeviceContext*>(&source);
    if (context == nullptr || rasterOperation != SRCCOPY) {
        return false;
    }
    // A straight copy, alpha included: the key colour of the program's
    // bitmaps is already alpha 0, which a layered window shows as see-through.
    return PaintStretched(context->Surface(), x, y, width, height, sourceX, sourceY, sourceWidth,
                          sourceHeight, CAIRO_OPERATOR_SOURCE, 1.0);
}

bool CCairoDeviceContext::TransparentBlt(int x, int y, int width, int height,
                                         IDeviceContext& source, int sourceX, int sourceY,
                                         int sourceWidth, int sourceHeight, ColorRef transparent) {
    auto* context = dynamic_cast<CCairoDeviceContext*>(&source);
    cairo_surface_t* surface = context != nullptr ? context->Surface() : nullptr;
    if (surface == nullptr || sourceWidth <= 0 || sourceHeight <= 0) {
        return false;
    }
    // The source rectangle without the pixels of the transparent colour
    // (and without those that are transparent already).
    CCairoSurface kept = NewSurfaceLike(surface, sourceWidth, sourceHeight);
    {
        CCairoContext copier(cairo_create(kept.Get()));
        cairo_set_operator(copier.Get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(copier.Get(), surface, -sourceX, -sourceY);
        cairo_paint(copier.Get());
    }
    cairo_surface_flush(kept.Get());
    const std::uint32_t key = 0xFF000000u | ((transparent & 0xFFu) << 16) |
                              (transparent & 0xFF00u) | ((transparent >> 16) & 0xFFu);
    unsigned char* data = cairo_image_surface_get_data(kept.Get());
    const int stride = cairo_image_surface_get_stride(kept.Get());
    const int keptWidth = cairo_image_surface_get_width(kept.Get());
    const int keptHeight = cairo_image_surface_get_height(kept.Get());
    for (int row = 0; row < keptHeight; ++row) {
        auto* pixels =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(row) * stride);
        for (int column = 0; column < keptWidth; ++column) {
            if (pixels[column] == key) {
                pixels[column] = 0;
            }
        }
    }
    cairo_surface_mark_dirty(kept.Get());
    return PaintStretched(kept.Get(), x, y, width, height, 0, 0, sourceWidth, sourceHeight,
                          CAIRO_OPERATOR_OVER, 1.0);
}

bool CCairoDeviceContext::AlphaBlend(int x, int y, int width, int height, IDeviceContext& source,
                                     int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                                     const platform::BlendFunction& blend) {
    auto* context = dynamic_cast<CCairoDeviceContext*>(&source);
    if (context == nullptr || blend.operation != AC_SRC_OVER) {
        return false;
    }
    // ARGB32 is premultiplied, as AlphaBlend wants its source: OVER is
    // dst = src + dst * (1 - src alpha).
    return PaintStretched(context->Surface(), x, y, width, height, sourceX, sourceY, sourceWidth,
                          sourceHeight, CAIRO_OPERATOR_OVER, blend.constantAlpha / 255.0);
}

}  // namespace gtkplatform
