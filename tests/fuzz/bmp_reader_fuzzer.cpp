// The bitmap reader on any file: a bitmap it accepts has a positive size
// and exactly three bytes for each of its pixels.

#include "fuzz_check.h"
#include "platform/linux/windows/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::BitmapPixels pixels;
    if (gtkplatform::ReadBmp24(data, size, pixels)) {
        FUZZ_CHECK(pixels.width > 0 && pixels.height > 0);
        FUZZ_CHECK(pixels.bgr.size() == static_cast<std::size_t>(pixels.width) *
                                            static_cast<std::size_t>(pixels.height) * 3);
    }
    return 0;
}
