#pragma once
// Decoding of compressed images into 32-bit pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// 32-bit pixels in blue, green, red, alpha byte order. Row y starts at
// FirstRow() + y * pitch; a negative pitch is a bottom-up image whose top
// row is the last one in memory.
struct PixelImage {
    int width = 0;
    int height = 0;
    int pitch = 0;
    std::vector<std::uint8_t> bytes;

    std::uint8_t* FirstRow() {
        if (bytes.empty()) {
            return nullptr;
        }
        return pitch >= 0 ? bytes.data()
                          : bytes.data() + static_cast<std::size_t>(height - 1) *
                                               static_cast<std::size_t>(-pitch);
    }
};

class IImageCodec {
public:
    virtual ~IImageCodec() = default;
    // Decodes a PNG file image (any colour type; a palette with its
    // transparency chunk is expanded) to straight, not premultiplied,
    // alpha. False when the data is not a complete PNG.
    virtual bool DecodePng(const std::uint8_t* data, std::size_t size, PixelImage& out) = 0;
};

}  // namespace platform
