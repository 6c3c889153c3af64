// GDI's bitmaps, fonts, contexts and layered-window calls on cairo, Pango
// and the window system's pictures. Implements the whole drawing boundary
// except raster operations other than SRCCOPY.

#include "platform/linux/windows/cairo_graphics.h"

#include <pango/pangocairo.h>

#include <cstring>

#include "platform/linux/files/utf8.h"
#include "platform/linux/windows/cairo_device_context.h"
#include "platform/linux/windows/cjk_font_alias.h"

namespace gtkplatform {

namespace {

// A new ARGB32 surface ready to be written through its data; null when
// cairo cannot make it.
cairo_surface_t* NewWritableSurface(int width, int height) {
    // Cairo reports failure through an error surface rather than a null pointer, so the status is
    // tested, and the failed surface still has to be destroyed.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo requires a flush before its pixels are touched directly. Callers finish the pair with
    // cairo_surface_mark_dirty once their rows are written.
    cairo_surface_flush(surface);
    return surface;
}

// A font's absolute size (Pango units) for a cell height (ascent plus
// descent) in pixels, as CreateFontW takes a positive height.
double EmSizeForCellHeight(PangoFontDescription* description, int cellHeight) {
    // Measures the face with its em set to cellHeight, then scales linearly. For height 16, if
    // ascent plus descent measure 19456 units (19 pixels), the result is 16 * 16 * 1024 * 1024 /
    // 19456, about 13797 units or 13.5 pixels, whose cell is 16 pixels high. Family and weight
    // must already be set, and the description is left holding the trial size, so the caller sets
    // the returned one.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    CObjectRef<PangoContext> context(pango_font_map_create_context(map));
    pango_font_description_set_absolute_size(description, cellHeight * PANGO_SCALE);
    PangoFontMetrics* metrics = pango_context_get_metrics(context.Get(), description, nullptr);
    if (metrics == nullptr) {
        return static_cast<double>(cellHeight) * PANGO_SCALE;
    }
    const int cell =
        pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics);
    pango_font_metrics_unref(metrics);
    if (cell <= 0) {
        return static_cast<double>(cellHeight) * PANGO_SCALE;
    }
    // The leading cast keeps the product in double; in int it would overflow from a height of 46.
    return static_cast<double>(cellHeight) * cellHeight * PANGO_SCALE * PANGO_SCALE / cell;
}

}  // namespace

// Both references are kept for the object's life, so the resources and the window system must
// outlive it.
CCairoGraphics::CCairoGraphics(platform::IResources& resources, IWindowSurfaces& windows)
    : m_resources(resources), m_windows(windows) {
    // A new memory context holds a 1 x 1 bitmap, and every context a
    // default font, as on Windows.
    m_stockBitmap = Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
}

// The positive height makes 16 a cell height, so CreateFont measures the face instead of taking 16
// as the em size.
FontHandle CCairoGraphics::StockFont() {
    if (m_stockFont == nullptr) {
        platform::FontSpec stock;
        stock.height = 16;
        stock.faceName = L"Sans";
        m_stockFont = CreateFont(stock);
    }
    return m_stockFont;
}

// The maps own the surfaces and fonts, so every handle ends here. Device contexts keep a reference
// to this object and must be gone first.
CCairoGraphics::~CCairoGraphics() = default;

// Takes over the caller's reference whether it succeeds or fails, so callers return the result
// directly and never destroy the surface afterwards. Null and error surfaces both give a null
// handle.
BitmapHandle CCairoGraphics::Adopt(cairo_surface_t* surface) {
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        if (surface != nullptr) {
            cairo_surface_destroy(surface);
        }
        return nullptr;
    }
    // The handle is the surface's address, used as the map key.
    const auto handle = reinterpret_cast<BitmapHandle>(surface);
    m_bitmaps.emplace(handle, CCairoSurface(surface));
    return handle;
}

// The handle is only looked up, not dereferenced, so a null or unknown one gives null. The surface
// stays owned by the map.
cairo_surface_t* CCairoGraphics::SurfaceOf(BitmapHandle bitmap) const {
    const auto found = m_bitmaps.find(bitmap);
    return found == m_bitmaps.end() ? nullptr : found->second.Get();
}

// The pointer is borrowed and lasts until DeleteFont; adding other fonts does not move it.
const CairoFont* CCairoGraphics::FontOf(FontHandle font) const {
    const auto found = m_fonts.find(font);
    return found == m_fonts.end() ? nullptr : found->second.get();
}

std::unique_ptr<platform::IDeviceContext> CCairoGraphics::BeginPaint(WindowHandle window) {
    if (cairo_t* paint = m_windows.PaintContext(window)) {
        return std::make_unique<CCairoDeviceContext>(*this, paint);
    }
    // Outside WM_PAINT there is nothing to paint; draw like GetDC.
    return GetWindowContext(window);
}

std::unique_ptr<platform::IDeviceContext> CCairoGraphics::GetWindowContext(WindowHandle window) {
    cairo_surface_t* surface = m_windows.WindowSurface(window);
    if (surface == nullptr) {
        return nullptr;
    }
    // The callback reports the picture as changed when the context goes, after its drawing is
    // done. It captures this object as well as the window.
    return std::make_unique<CCairoDeviceContext>(
        *this, surface, [this, window] { m_windows.WindowSurfaceChanged(window); });
}

std::unique_ptr<platform::IDeviceContext> CCairoGraphics::CreateMemoryContext(
    platform::IDeviceContext*) {
    // The reference context is not needed: the bitmaps made here are all ARGB32, so there is no
    // format to match.
    return std::make_unique<CCairoDeviceContext>(*this);
}

BitmapHandle CCairoGraphics::CreateCompatibleBitmap(platform::IDeviceContext&, int width,
                                                    int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // Cairo clears a new image surface: black with alpha 0.
    return Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

BitmapHandle CCairoGraphics::CreateKeyedBitmap(const platform::BitmapPixels& pixels) {
    // Rows are tightly packed, without the four-byte padding of a Windows DIB: 10 x 4 pixels need
    // 120 bytes. The cast widens the product before it can overflow int.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.bgr.size() < static_cast<std::size_t>(pixels.width) * pixels.height * 3) {
        return nullptr;
    }
    cairo_surface_t* surface = NewWritableSurface(pixels.width, pixels.height);
    if (surface == nullptr) {
        return nullptr;
    }
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < pixels.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        const std::uint8_t* source =
            pixels.bgr.data() + static_cast<std::size_t>(y) * pixels.width * 3;
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint32_t blue = source[3 * x], green = source[3 * x + 1],
                                red = source[3 * x + 2];
            // Only an exact match counts. Bytes FF 80 FF become 0, while bytes 10 20 30 become
            // 0xFF302010; with alpha 255 the premultiplied colour equals the plain one.
            const bool key = red == 255 && green == 128 && blue == 255;
            // The key colour becomes transparent once here, so every later
            // blit of the bitmap leaves it out.
            row[x] = key ? 0u : (0xFF000000u | (red << 16) | (green << 8) | blue);
        }
    }
    cairo_surface_mark_dirty(surface);
    return Adopt(surface);
}

BitmapHandle CCairoGraphics::LoadBitmapResource(InstanceHandle, int id) {
    platform::BitmapPixels pixels;
    if (!m_resources.LoadBitmapPixels(id, pixels)) {
        return nullptr;
    }
    return CreateKeyedBitmap(pixels);
}

BitmapHandle CCairoGraphics::CreateAlphaBitmap(platform::PixelImage& premultiplied) {
    const int width = premultiplied.width, height = premultiplied.height;
    // A negative pitch means the rows run backwards in memory, so the size checks use its absolute
    // value. Rows may be longer than width * 4.
    const int pitch = premultiplied.pitch < 0 ? -premultiplied.pitch : premultiplied.pitch;
    if (width <= 0 || height <= 0 || pitch < width * 4 ||
        premultiplied.bytes.size() < static_cast<std::size_t>(pitch) * height) {
        return nullptr;
    }
    cairo_surface_t* surface = NewWritableSurface(width, height);
    if (surface == nullptr) {
        return nullptr;
    }
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Rows are stepped from here with the signed pitch: at -40, row 2 starts 80 bytes before row
    // 0.
    const std::uint8_t* first = premultiplied.FirstRow();
    for (int y = 0; y < height; ++y) {
        // Premultiplied B, G, R, A bytes are cairo's ARGB32 words on a
        // little-endian machine.
        const std::uint8_t* source = first + static_cast<std::ptrdiff_t>(y) * premultiplied.pitch;
        // Copies only the visible pixels, since the source pitch and cairo's stride may differ.
        std::memcpy(data + static_cast<std::size_t>(y) * stride, source,
                    static_cast<std::size_t>(width) * 4);
    }
    cairo_surface_mark_dirty(surface);
    return Adopt(surface);
}

bool CCairoGraphics::GetBitmapSize(BitmapHandle bitmap, int& width, int& height) {
    // On an unknown handle width and height are left untouched.
    cairo_surface_t* surface = SurfaceOf(bitmap);
    if (surface == nullptr) {
        return false;
    }
    width = cairo_image_surface_get_width(surface);
    height = cairo_image_surface_get_height(surface);
    return true;
}

void CCairoGraphics::DeleteBitmap(BitmapHandle bitmap) {
    // The stock bitmap is shared by new memory contexts, so a request to delete it is ignored.
    if (bitmap != m_stockBitmap) {
        m_bitmaps.erase(bitmap);
    }
}

FontHandle CCairoGraphics::CreateFont(const platform::FontSpec& spec) {
    // Fontconfig is read at the first font, not when the platform is made.
    AddWindowsFontAliases();
    auto font = std::make_unique<CairoFont>();
    font->description.Reset(pango_font_description_new());
    PangoFontDescription* description = font->description.Get();
    const std::string face = spec.faceName.empty() ? "Sans" : EncodeUtf8(spec.faceName);
    pango_font_description_set_family(description, face.c_str());
    // Pango uses the same numeric weight scale as Windows, so 600 passes through; 700 and above
    // all become bold, and 0 or less means normal.
    pango_font_description_set_weight(
        description,
        spec.weight >= FW_BOLD
            ? PANGO_WEIGHT_BOLD
            : (spec.weight > 0 ? static_cast<PangoWeight>(spec.weight) : PANGO_WEIGHT_NORMAL));
    // A positive height is the cell height, a negative one the em height,
    // 0 the default size.
    if (spec.height > 0) {
        // Family and weight are set before this because the measured cell depends on them.
        pango_font_description_set_absolute_size(description,
                                                 EmSizeForCellHeight(description, spec.height));
    } else {
        // A height of -13 gives an em of 13 pixels, with no measuring.
        const int em = spec.height < 0 ? -spec.height : 12;
        pango_font_description_set_absolute_size(description, em * PANGO_SCALE);
    }
    // A Pango description cannot hold an underline, so it is kept beside it.
    font->underline = spec.underline;
    // Taken before the move empties the pointer; the font itself stays at this address.
    const auto handle = reinterpret_cast<FontHandle>(font.get());
    m_fonts.emplace(handle, std::move(font));
    return handle;
}

void CCairoGraphics::DeleteFont(FontHandle font) {
    if (font != m_stockFont) {
        m_fonts.erase(font);
    }
}

bool CCairoGraphics::UpdateLayeredWindow(WindowHandle window, const WindowPoint* screenPosition,
                                         const WindowSize& size, platform::IDeviceContext& source,
                                         const WindowPoint& sourcePosition,
                                         const platform::BlendFunction&) {
    // Only a cairo context has a surface to hand over, so any other implementation is refused.
    auto* context = dynamic_cast<CCairoDeviceContext*>(&source);
    if (context == nullptr || size.width <= 0 || size.height <= 0) {
        return false;
    }
    return m_windows.SetLayeredPicture(window, context->Surface(), sourcePosition.x,
                                       sourcePosition.y, screenPosition, size);
}

bool CCairoGraphics::SetLayeredAttributes(WindowHandle window, ColorRef key, std::uint8_t,
                                          std::uint32_t flags) {
    // Without LWA_COLORKEY in the flags the key is switched off, whatever colour is passed.
    return m_windows.SetColorKey(window, (flags & LWA_COLORKEY) != 0, key);
}

}  // namespace gtkplatform
