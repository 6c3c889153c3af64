#pragma once
// Implements platform::IImageCodec on Windows through GDI+, started on first
// use and shut down with the codec.
//
// Cannot: decode anything but PNG (data that does not start as a PNG is
// refused although GDI+ reads other formats), nor images over 16384 pixels a
// side.

#include <cstdint>

#include "platform/image_codec.h"

namespace win32platform {

class CGdiplusImageCodec : public platform::IImageCodec {
public:
    CGdiplusImageCodec() = default;
    CGdiplusImageCodec(const CGdiplusImageCodec&) = delete;
    CGdiplusImageCodec& operator=(const CGdiplusImageCodec&) = delete;
    ~CGdiplusImageCodec() override;

    bool DecodePng(const std::uint8_t* data, std::size_t size, platform::PixelImage& out) override;

private:
    bool EnsureStarted();

    std::uintptr_t m_token = 0;
    bool m_started = false;
};

}  // namespace win32platform
