#pragma once
// Reads a Windows bitmap file, as the resource script names it, into 24-bit
// pixels. Only uncompressed 24-bit files are read; the program's bitmaps are
// all of that kind.

#include <cstddef>
#include <cstdint>

#include "platform/resources.h"

namespace gtkplatform {

bool ReadBmp24(const std::uint8_t* data, std::size_t size, platform::BitmapPixels& out);

}  // namespace gtkplatform
