#pragma once
// Implements platform::IImageCodec on Linux with libpng's simplified reader:
// PNG, every colour type, to straight 8-bit alpha.
//
// Cannot: decode other formats, nor images wider or taller than 16384 pixels,
// whatever a damaged header claims.

#include "platform/image_codec.h"

namespace gtkplatform {

class CLibpngImageCodec : public platform::IImageCodec {
public:
    bool DecodePng(const std::uint8_t* data, std::size_t size, platform::PixelImage& out) override;
};

}  // namespace gtkplatform
