#pragma once

#include "platform/image_codec.h"

namespace gtkplatform {

// PNG decoding with libpng's simplified reader, straight 8-bit alpha.
class CLibpngImageCodec : public platform::IImageCodec {
public:
    bool DecodePng(const std::uint8_t* data, std::size_t size, platform::PixelImage& out) override;
};

}  // namespace gtkplatform
