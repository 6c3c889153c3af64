#pragma once
// The skin's PNG resource made ready for per-pixel alpha blending: decoded
// to straight alpha by the platform, then premultiplied here, so both
// platforms hand the same pixels to the window system.

#include <cstdint>

#include "platform/image_codec.h"
#include "platform/resources.h"

// The custom resource type of the program's PNG images.
inline constexpr wchar_t kPngResourceType[] = L"PNG";

// Multiplies blue, green and red of every 32-bit B, G, R, A pixel by its
// alpha, rounded to nearest: C = (C * A + 127) / 255; alpha stays. Row y
// starts at firstRow + y * pitch, so a bottom-up image (negative pitch) is
// walked through its own rows.
void PremultiplyAlpha(std::uint8_t* firstRow, int width, int height, int pitch);

// Loads PNG resource id, decodes it and premultiplies it into out. False
// when the resource is missing or does not decode; out is then empty.
bool LoadPremultipliedPng(platform::IResources& resources, platform::IImageCodec& codec, int id,
                          platform::PixelImage& out);
