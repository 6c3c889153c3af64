// The platform's PNG decoder (GDI+ on Windows, libpng on Linux) on palette
// images with a transparency chunk, and the skin resource decoded and
// premultiplied through it.

#include <gtest/gtest.h>

#include <vector>

#include "common/image_table.h"
#include "common/palette_png.h"
#include "platform/platform.h"
#include "ui/toolkit/png_image.h"

namespace {

using palettepng::Colour;

struct PaletteCase {
    const char* name;
    int width;
    int height;
    std::vector<Colour> palette;
    std::vector<std::uint8_t> alphas;  // may be shorter than the palette
    std::vector<std::uint8_t> indices;
};

// Every palette entry with its own alpha, as in the skin image: entry i has
// alpha i, and pixel i shows entry i.
PaletteCase FullAlphaPalette() {
    PaletteCase c{"256 entries, 256 alphas", 16, 16, {}, {}, {}};
    for (int i = 0; i < 256; ++i) {
        c.palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                             static_cast<std::uint8_t>(i * 7)});
        c.alphas.push_back(static_cast<std::uint8_t>(i));
        c.indices.push_back(static_cast<std::uint8_t>(i));
    }
    return c;
}

// A transparency chunk shorter than the palette: the entries after it are
// opaque.
PaletteCase ShortTransparencyChunk() {
    return {"short tRNS",
            4,
            2,
            {{10, 20, 30}, {255, 255, 255}, {200, 100, 50}, {1, 2, 3}},
            {0, 128},
            {0, 1, 2, 3, 3, 2, 1, 0}};
}

platform::IImageCodec& Codec() {
    return platform::GetPlatform().images;
}

TEST(PlatformPngDecoding, ExpandsPaletteAndTransparencyToStraightBgra) {
    for (const PaletteCase& c : {FullAlphaPalette(), ShortTransparencyChunk()}) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> file =
            palettepng::Write(c.width, c.height, c.palette, c.alphas, c.indices);
        platform::PixelImage image;
        ASSERT_TRUE(Codec().DecodePng(file.data(), file.size(), image));
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t index = c.indices[static_cast<std::size_t>(y * c.width + x)];
                const Colour& colour = c.palette[index];
                const std::uint8_t alpha = index < c.alphas.size() ? c.alphas[index] : 255;
                const std::uint8_t* pixel = image.FirstRow() + y * image.pitch + x * 4;
                // A fully transparent pixel's colour is never seen.
                if (alpha != 0) {
                    EXPECT_EQ(pixel[0], colour.blue) << x << "," << y;
                    EXPECT_EQ(pixel[1], colour.green) << x << "," << y;
                    EXPECT_EQ(pixel[2], colour.red) << x << "," << y;
                }
                EXPECT_EQ(pixel[3], alpha) << x << "," << y;
            }
        }
    }
}

TEST(PlatformPngDecoding, RefusesTruncatedAndForeignData) {
    const PaletteCase c = ShortTransparencyChunk();
    const std::vector<std::uint8_t> file =
        palettepng::Write(c.width, c.height, c.palette, c.alphas, c.indices);
    // Cut inside the image data, and a bitmap file instead of a PNG.
    const std::vector<std::uint8_t> truncated(file.begin(), file.end() - 30);
    const std::vector<std::uint8_t> bitmap{'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    platform::PixelImage image;
    EXPECT_FALSE(Codec().DecodePng(truncated.data(), truncated.size(), image));
    EXPECT_TRUE(image.bytes.empty());
    EXPECT_FALSE(Codec().DecodePng(bitmap.data(), bitmap.size(), image));
    EXPECT_FALSE(Codec().DecodePng(file.data(), 0, image));
}

TEST(PlatformPngDecoding, TheSkinDecodesAndPremultipliesToItsFullSize) {
    platform::Platform& machine = platform::GetPlatform();
    platform::PixelImage skin;
    ASSERT_TRUE(LoadPremultipliedPng(machine.resources, machine.images, IDR_LOGIN_SKIN, skin));
    ASSERT_EQ(skin.width, imagetable::kSkinWidth);
    ASSERT_EQ(skin.height, imagetable::kSkinHeight);
    int transparent = 0;
    int partial = 0;
    int opaque = 0;
    for (int y = 0; y < skin.height; ++y) {
        const std::uint8_t* row = skin.FirstRow() + y * skin.pitch;
        for (int x = 0; x < skin.width; ++x) {
            const std::uint8_t* pixel = row + x * 4;
            const std::uint8_t alpha = pixel[3];
            // Premultiplied: no colour byte above its alpha.
            ASSERT_LE(pixel[0], alpha);
            ASSERT_LE(pixel[1], alpha);
            ASSERT_LE(pixel[2], alpha);
            alpha == 0 ? ++transparent : alpha == 255 ? ++opaque : ++partial;
        }
    }
    // Transparent around the frame, a soft edge, an opaque panel.
    EXPECT_EQ(skin.FirstRow()[3], 0);
    EXPECT_GT(transparent, 0);
    EXPECT_GT(partial, 1000);
    EXPECT_GT(opaque, skin.width * skin.height / 3);
}

}  // namespace
