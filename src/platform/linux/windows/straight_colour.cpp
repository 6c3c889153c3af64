#include "platform/linux/windows/straight_colour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace gtkplatform {

bool ShowsStraightColour(GdkScreen* screen) {
    return screen != nullptr && !gdk_screen_is_composited(screen);
}

CCairoSurface StraightCopy(cairo_surface_t* picture, const cairo_rectangle_int_t& area) {
    CCairoSurface copy;
    if (picture == nullptr || cairo_surface_get_type(picture) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32) {
        return copy;
    }
    double scaleX = 1, scaleY = 1;
    cairo_surface_get_device_scale(picture, &scaleX, &scaleY);
    const int pictureWidth = cairo_image_surface_get_width(picture);
    const int pictureHeight = cairo_image_surface_get_height(picture);
    // The area in device pixels, inside the picture.
    const int left = std::max(0, static_cast<int>(std::floor(area.x * scaleX)));
    const int top = std::max(0, static_cast<int>(std::floor(area.y * scaleY)));
    const int right =
        std::min(pictureWidth, static_cast<int>(std::ceil((area.x + area.width) * scaleX)));
    const int bottom =
        std::min(pictureHeight, static_cast<int>(std::ceil((area.y + area.height) * scaleY)));
    if (right <= left || bottom <= top) {
        return copy;
    }
    copy.Reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - left, bottom - top));
    if (cairo_surface_status(copy.Get()) != CAIRO_STATUS_SUCCESS) {
        copy.Reset();
        return copy;
    }
    cairo_surface_set_device_scale(copy.Get(), scaleX, scaleY);
    cairo_surface_flush(picture);
    cairo_surface_flush(copy.Get());
    const unsigned char* source = cairo_image_surface_get_data(picture);
    const int sourceStride = cairo_image_surface_get_stride(picture);
    unsigned char* target = cairo_image_surface_get_data(copy.Get());
    const int targetStride = cairo_image_surface_get_stride(copy.Get());
    for (int y = top; y < bottom; ++y) {
        const unsigned char* from = source + static_cast<std::size_t>(y) * sourceStride;
        unsigned char* to = target + static_cast<std::size_t>(y - top) * targetStride;
        for (int x = left; x < right; ++x) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, from + 4 * x, 4);
            const std::uint32_t alpha = pixel >> 24;
            if (alpha != 0 && alpha != 255) {
                std::uint32_t straight = 0xFF000000u;
                for (int shift = 0; shift < 24; shift += 8) {
                    const std::uint32_t channel = (pixel >> shift) & 0xFF;
                    straight |= std::min(255u, (channel * 255 + alpha / 2) / alpha) << shift;
                }
                pixel = straight;
            }
            std::memcpy(to + 4 * (x - left), &pixel, 4);
        }
    }
    cairo_surface_mark_dirty(copy.Get());
    return copy;
}

void PaintPicture(cairo_t* cr, cairo_surface_t* picture, const cairo_rectangle_int_t& area,
                  double originX, double originY, bool straight) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, originX + area.x, originY + area.y, area.width, area.height);
    cairo_clip(cr);
    CCairoSurface copy;
    if (straight) {
        copy = StraightCopy(picture, area);
    }
    if (copy) {
        double scaleX = 1, scaleY = 1;
        cairo_surface_get_device_scale(picture, &scaleX, &scaleY);
        // The copy starts at the area's first whole device pixel.
        cairo_set_source_surface(cr, copy.Get(), originX + std::floor(area.x * scaleX) / scaleX,
                                 originY + std::floor(area.y * scaleY) / scaleY);
    } else {
        cairo_set_source_surface(cr, picture, originX, originY);
    }
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace gtkplatform
