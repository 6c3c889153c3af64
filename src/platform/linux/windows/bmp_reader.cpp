/*
 * Turns an uncompressed 24-bit bitmap file held in memory into tightly packed rows, top row first.
 * ReadBmp24 checks the signature and the least size before it reads a header field, then the
 * fields, then that the pixels fit in the data; only after that does it size the output and copy.
 * Refused input returns false and leaves out as an empty bitmap.
 */
#include "platform/linux/windows/bmp_reader.h"

#include <cstring>

namespace gtkplatform {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::int32_t kMaxSide = 1 << 15;

// Puts the little-endian value together byte by byte, so neither the alignment of the data nor the
// machine's byte order matters.
std::uint32_t ReadU32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::uint16_t ReadU16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

}  // namespace

bool ReadBmp24(const std::uint8_t* data, std::size_t size, platform::BitmapPixels& out) {
    out = platform::BitmapPixels();
    if (data == nullptr || size < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' ||
        data[1] != 'M') {
        return false;
    }
    const std::uint32_t pixelOffset = ReadU32(data + 10);
    const std::uint8_t* info = data + kFileHeaderSize;
    const std::uint32_t infoSize = ReadU32(info);
    const auto width = static_cast<std::int32_t>(ReadU32(info + 4));
    const auto rawHeight = static_cast<std::int32_t>(ReadU32(info + 8));
    const std::uint16_t planes = ReadU16(info + 12);
    const std::uint16_t bitCount = ReadU16(info + 14);
    const std::uint32_t compression = ReadU32(info + 16);
    // A negative height is a top-down file; otherwise rows are stored from
    // the bottom up.
    // The height's magnitude is taken in 64 bits: the most negative height
    // has no 32-bit opposite.
    const bool topDown = rawHeight < 0;
    const std::int64_t height64 = topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
    if (infoSize < kInfoHeaderSize || planes != 1 || bitCount != 24 || compression != 0 ||
        width <= 0 || width > kMaxSide || height64 <= 0 || height64 > kMaxSide) {
        return false;
    }
    const auto height = static_cast<std::int32_t>(height64);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    // File rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels and a
    // stride of 16.
    const std::size_t stride = (rowBytes + 3) / 4 * 4;
    const std::size_t pixelBytes = stride * static_cast<std::size_t>(height);
    // The offset is compared with size before the subtraction, which is unsigned and would
    // otherwise wrap to a huge value.
    if (pixelOffset < kFileHeaderSize + infoSize || pixelOffset > size ||
        size - pixelOffset < pixelBytes) {
        return false;
    }
    out.width = width;
    out.height = height;
    out.bgr.resize(rowBytes * static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y) {
        // In a bottom-up file of height 3, output row 0 comes from stored row 2.
        const std::size_t stored = static_cast<std::size_t>(topDown ? y : height - 1 - y);
        std::memcpy(out.bgr.data() + static_cast<std::size_t>(y) * rowBytes,
                    data + pixelOffset + stored * stride, rowBytes);
    }
    return true;
}

}  // namespace gtkplatform
