/*
 * Loads a PNG resource, has it decoded and multiplies its colours by alpha. HoldsItsRows checks
 * the decoded buffer before PremultiplyAlpha writes to it, because that loop relies on the size
 * and pitch it is given. The picture is built in a local image and moved to the caller once all
 * steps have succeeded.
 */
#include "ui/toolkit/png_image.h"

#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

void PremultiplyAlpha(std::uint8_t* firstRow, int width, int height, int pitch) {
    if (firstRow == nullptr) {
        return;
    }
    // Column by column, each walked down its rows through the pitch.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            std::uint8_t* pixel = firstRow + static_cast<std::ptrdiff_t>(y) * pitch +
                                  static_cast<std::ptrdiff_t>(x) * 4;
            const unsigned alpha = pixel[3];
            for (int channel = 0; channel < 3; ++channel) {
                // Channel 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha 255 leaves the
                // channel unchanged and alpha 0 clears it. A second pass over the same pixels
                // would darken them again.
                pixel[channel] = static_cast<std::uint8_t>((pixel[channel] * alpha + 127) / 255);
            }
        }
    }
}

namespace {

// The decoder's answer really holds width x height pixels at its pitch.
bool HoldsItsRows(const platform::PixelImage& image) {
    if (image.width <= 0 || image.height <= 0) {
        return false;
    }
    // The pitch is negative for bottom-up images, so its size is compared without the sign.
    const std::size_t rowBytes = static_cast<std::size_t>(std::abs(image.pitch));
    return rowBytes >= static_cast<std::size_t>(image.width) * 4 &&
           image.bytes.size() >= rowBytes * static_cast<std::size_t>(image.height);
}

}  // namespace

bool LoadPremultipliedPng(platform::IResources& resources, platform::IImageCodec& codec, int id,
                          platform::PixelImage& out) {
    out = platform::PixelImage();
    std::vector<std::uint8_t> data;
    if (!resources.LoadResourceData(id, kPngResourceType, data) || data.empty()) {
        return false;
    }
    platform::PixelImage image;
    if (!codec.DecodePng(data.data(), data.size(), image) || !HoldsItsRows(image)) {
        return false;
    }
    PremultiplyAlpha(image.FirstRow(), image.width, image.height, image.pitch);
    out = std::move(image);
    return true;
}
