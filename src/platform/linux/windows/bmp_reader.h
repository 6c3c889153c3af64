#pragma once
// A helper of CLinuxResources: reads a Windows bitmap file, as the resource
// script names it, into 24-bit pixels.
//
// Cannot: read compressed bitmaps or other depths (palettes, 16 or 32 bits);
// the program's bitmaps are all uncompressed 24-bit.

#include <cstddef>
#include <cstdint>

#include "platform/resources.h"

namespace gtkplatform {

bool ReadBmp24(const std::uint8_t* data, std::size_t size, platform::BitmapPixels& out);

}  // namespace gtkplatform
