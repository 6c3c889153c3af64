/*
 * Checks how a PNG resource becomes an image whose colours are already multiplied by their alpha.
 * LoadPremultipliedPng fetches the resource, has it decoded, refuses an image whose rows do not
 * fit its bytes, and multiplies the pixels in place. The sign of the pitch gives the direction of
 * the rows: FirstRow finds the top row and PremultiplyAlpha steps on from there.
 */
#include "ui/toolkit/png_image.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "fakes/fake_platform.h"
#include "resource_ids.h"

namespace {

using Pixel = std::array<std::uint8_t, 4>;  // B, G, R, A

struct PremultiplyCase {
    Pixel straight;
    Pixel premultiplied;
};

TEST(PremultiplyAlpha, RoundsEachColourToNearestAndKeepsAlpha) {
    // Rounding to nearest equals (colour * alpha + 127) / 255 in whole numbers. 200 at alpha 51
    // gives 10327 / 255 = 40, and 127 at alpha 1 gives 254 / 255 = 0.
    const PremultiplyCase cases[] = {
        {{200, 100, 50, 0}, {0, 0, 0, 0}},       // fully transparent: black
        {{12, 34, 56, 255}, {12, 34, 56, 255}},  // opaque: unchanged
        {{255, 255, 255, 128}, {128, 128, 128, 128}},
        {{128, 127, 255, 1}, {1, 0, 1, 1}},  // 255/255 rounds up, 254/255 down
        {{100, 200, 0, 51}, {20, 40, 0, 51}},
    };
    for (const PremultiplyCase& c : cases) {
        Pixel pixel = c.straight;
        PremultiplyAlpha(pixel.data(), 1, 1, 4);
        EXPECT_EQ(pixel, c.premultiplied) << "alpha " << int{c.straight[3]};
    }
}

TEST(PremultiplyAlpha, WalksBottomUpRowsThroughANegativePitchAndLeavesPaddingAlone) {
    // Two rows of two pixels, each row padded by 4 bytes; the top row is
    // stored last, as in a bottom-up bitmap.
    constexpr int kPitch = -12;
    std::vector<std::uint8_t> bytes = {
        255, 255, 255, 0,   255, 255, 255, 255, 0xEE, 0xEE, 0xEE, 0xEE,  // bottom row
        255, 255, 255, 128, 10,  20,  30,  255, 0xEE, 0xEE, 0xEE, 0xEE,  // top row
    };
    // The pointer starts at the top row, byte 12, and the pitch of -12 leads to byte 0 for the
    // second row. Starting at byte 0 would step in front of the buffer.
    PremultiplyAlpha(bytes.data() + 12, 2, 2, kPitch);
    const std::vector<std::uint8_t> expected = {
        0,   0,   0,   0,   255, 255, 255, 255, 0xEE, 0xEE, 0xEE, 0xEE,
        128, 128, 128, 128, 10,  20,  30,  255, 0xEE, 0xEE, 0xEE, 0xEE,
    };
    EXPECT_EQ(bytes, expected);
}

TEST(PixelImage, FirstRowOfABottomUpImageIsItsLastRowInMemory) {
    platform::PixelImage image;
    image.width = 1;
    image.height = 3;
    image.pitch = -4;
    image.bytes.resize(12);
    // With a negative pitch the top row lies (3 - 1) * 4 = 8 bytes in.
    EXPECT_EQ(image.FirstRow(), image.bytes.data() + 8);
    image.pitch = 4;
    EXPECT_EQ(image.FirstRow(), image.bytes.data());
}

// Holds a resource and a decoded image of one row with two pixels: half-transparent white and a
// fully transparent pixel with leftover colour. The decoder knows no file until a test sets
// knownFile. The byte list need not be a real picture, because the fake decoder hands back a
// prepared image.
class LoadPremultipliedPngTest : public ::testing::Test {
protected:
    LoadPremultipliedPngTest() {
        straight.width = 2;
        straight.height = 1;
        straight.pitch = 8;
        straight.bytes = {255, 255, 255, 128, 9, 9, 9, 0};
        fake.resources.data[{IDR_LOGIN_SKIN, L"PNG"}] = pngBytes;
    }

    FakePlatform fake;
    const std::vector<std::uint8_t> pngBytes{0x89, 'P', 'N', 'G', 1, 2, 3};
    platform::PixelImage straight;
    platform::PixelImage out;
};

TEST_F(LoadPremultipliedPngTest, DecodesThePngResourceAndPremultipliesIt) {
    fake.images.knownFile = pngBytes;
    fake.images.image = straight;
    ASSERT_TRUE(LoadPremultipliedPng(fake.resources, fake.images, IDR_LOGIN_SKIN, out));
    EXPECT_EQ(out.width, 2);
    EXPECT_EQ(out.height, 1);
    EXPECT_EQ(out.bytes, (std::vector<std::uint8_t>{128, 128, 128, 128, 0, 0, 0, 0}));
}

TEST_F(LoadPremultipliedPngTest, FailsWithAnEmptyImageWhenTheResourceIsMissing) {
    fake.images.knownFile = pngBytes;
    fake.images.image = straight;
    // The output starts filled, so an empty result proves that a failed load clears it.
    out = straight;
    EXPECT_FALSE(LoadPremultipliedPng(fake.resources, fake.images, IDR_LOGIN_SKIN + 1, out));
    EXPECT_TRUE(out.bytes.empty());
    // Without resource bytes the decoder is not called at all.
    EXPECT_EQ(fake.images.decodes, 0);
}

TEST_F(LoadPremultipliedPngTest, FailsWhenTheDataDoesNotDecode) {
    out = straight;
    // The resource is found but knownFile is unset, so the one decode attempt fails.
    EXPECT_FALSE(LoadPremultipliedPng(fake.resources, fake.images, IDR_LOGIN_SKIN, out));
    EXPECT_TRUE(out.bytes.empty());
    EXPECT_EQ(fake.images.decodes, 1);
}

TEST_F(LoadPremultipliedPngTest, RefusesADecodedImageShorterThanItsRows) {
    // One row with a pitch of 8 needs 8 bytes; with 7, multiplying the last pixel would run past
    // the end.
    straight.bytes.resize(7);
    fake.images.knownFile = pngBytes;
    fake.images.image = straight;
    EXPECT_FALSE(LoadPremultipliedPng(fake.resources, fake.images, IDR_LOGIN_SKIN, out));
    straight.bytes.resize(8);
    // The buffer is long enough again, but two pixels of four bytes need a pitch of at least 8.
    straight.pitch = 4;  // narrower than two pixels
    fake.images.knownFile = pngBytes;
    fake.images.image = straight;
    EXPECT_FALSE(LoadPremultipliedPng(fake.resources, fake.images, IDR_LOGIN_SKIN, out));
}

}  // namespace
