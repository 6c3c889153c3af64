#include "platform/linux/windows/libpng_image_codec.h"

#include <png.h>

#include <utility>
#include <vector>

namespace gtkplatform {

namespace {

// Larger than any image of the program, small enough that the pixels fit in
// memory whatever a damaged header claims.
constexpr png_uint_32 kMaxSide = 1 << 14;

}  // namespace

bool CLibpngImageCodec::DecodePng(const std::uint8_t* data, std::size_t size,
                                  platform::PixelImage& out) {
    out = platform::PixelImage();
    if (data == nullptr || size == 0) {
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, data, size) == 0) {
        return false;
    }
    if (image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return false;
    }
    // 8-bit output formats of the simplified reader are not premultiplied;
    // palettes and their transparency chunk are expanded to one alpha each.
    image.format = PNG_FORMAT_BGRA;
    const int pitch = static_cast<int>(PNG_IMAGE_ROW_STRIDE(image));
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), pitch, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pitch = pitch;
    out.bytes = std::move(bytes);
    return true;
}

}  // namespace gtkplatform
