// Drawing on cairo image surfaces through the device-context boundary: the
// key colour leaves stretched bitmaps without a fringe, text lands in its
// colour inside its box and is measured, premultiplied pixels blend to the
// expected bytes, and the program's bitmaps load with the key transparent.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/linux/windows/cairo_device_context.h"
#include "platform/linux/windows/cairo_graphics.h"
#include "platform/linux/windows/gtk_window_system.h"
#include "platform/linux/windows/linux_resources.h"
#include "platform/linux/windows/straight_colour.h"

namespace {

// Draws through the device-context interface into memory bitmaps and reads the resulting words
// straight from the cairo surface. A test usually makes a Canvas to draw on, fills a Source with
// known colours or creates a font, draws, and then checks single pixels with Pixel. Because a
// canvas starts as all zeros, a word that isn't zero shows that something was drawn there. The
// window system, the resources and the graphics object are built anew for each test, so fonts and
// bitmaps aren't carried from one to the next through the fixture.
class CairoGraphicsTest : public ::testing::Test {
protected:
    // A memory context drawing into a new all-zero bitmap of the size.
    std::unique_ptr<platform::IDeviceContext> Canvas(int width, int height) {
        auto context = graphics.CreateMemoryContext(nullptr);
        context->SelectBitmap(graphics.CreateCompatibleBitmap(*context, width, height));
        return context;
    }
    // A memory context holding a bitmap of 24-bit pixels (0xRRGGBB each).
    std::unique_ptr<platform::IDeviceContext> Source(const std::vector<std::uint32_t>& colours,
                                                     int width) {
        platform::BitmapPixels pixels;
        pixels.width = width;
        // The number of colours must be a multiple of the width, since the division drops a
        // partial row: three colours at width 3 make one row.
        pixels.height = static_cast<int>(colours.size()) / width;
        for (std::uint32_t colour : colours) {
            // The casts keep only the low byte, so the channels go in as blue, green, red:
            // 0x00C800 becomes 0, 200, 0.
            pixels.bgr.push_back(static_cast<std::uint8_t>(colour));
            pixels.bgr.push_back(static_cast<std::uint8_t>(colour >> 8));
            pixels.bgr.push_back(static_cast<std::uint8_t>(colour >> 16));
        }
        auto context = graphics.CreateMemoryContext(nullptr);
        context->SelectBitmap(graphics.CreateKeyedBitmap(pixels));
        return context;
    }
    // The ARGB32 word at x, y (premultiplied, alpha in the high byte).
    static std::uint32_t Pixel(platform::IDeviceContext& context, int x, int y) {
        // The cast is unchecked, so the context must be one made by the cairo graphics object.
        cairo_surface_t* surface =
            static_cast<gtkplatform::CCairoDeviceContext&>(context).Surface();
        // Cairo requires a flush before its pixels are read directly; without it, pending drawing
        // could be missed.
        cairo_surface_flush(surface);
        // Rows are found by the stride, which is in bytes and may be larger than four times the
        // width.
        const unsigned char* row =
            cairo_image_surface_get_data(surface) +
            static_cast<std::size_t>(y) * cairo_image_surface_get_stride(surface);
        std::uint32_t value = 0;
        // Copies the word in the machine's own byte order, as cairo stores it, so that shifting
        // right by 24 gives the alpha.
        std::memcpy(&value, row + 4 * x, 4);
        return value;
    }

    gtkplatform::CGtkWindowSystem windows;
    gtkplatform::CLinuxResources resources;
    // Must stay below windows and resources: members are built in the order they are declared, and
    // this one is built from both.
    gtkplatform::CCairoGraphics graphics{resources, windows};
};

constexpr std::uint32_t kKey = 0xFF80FF;

TEST_F(CairoGraphicsTest, KeyColourDropsOutOfAStretchedBitmapWithoutFringe) {
    auto canvas = Canvas(30, 10);
    auto green = Source({0x00C800}, 1);
    // The green underneath makes the gap visible: wherever the key colour drops out, green must
    // show unchanged.
    ASSERT_TRUE(canvas->StretchBlt(0, 0, 30, 10, *green, 0, 0, 1, 1, SRCCOPY));
    auto button = Source({0xFF0000, kKey, 0x0000FF}, 3);
    ASSERT_TRUE(canvas->TransparentBlt(0, 0, 30, 10, *button, 0, 0, 3, 1, kKeyColor));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 30; ++x) {
            // Three source pixels over 30 columns give ten columns each: red up to x = 9, green
            // from 10 to 19, blue from 20. Smoothing at a border would mix colours there and break
            // the exact comparison.
            const std::uint32_t expected = x < 10 ? 0xFFFF0000 : (x < 20 ? 0xFF00C800 : 0xFF0000FF);
            ASSERT_EQ(Pixel(*canvas, x, y), expected) << x << ", " << y;
        }
    }
    // A straight copy takes the key pixels as see-through (alpha 0) along.
    ASSERT_TRUE(canvas->StretchBlt(0, 0, 30, 10, *button, 0, 0, 3, 1, SRCCOPY));
    EXPECT_EQ(Pixel(*canvas, 15, 5), 0u);
    EXPECT_EQ(Pixel(*canvas, 9, 5), 0xFFFF0000u);
    EXPECT_EQ(Pixel(*canvas, 20, 5), 0xFF0000FFu);
}

TEST_F(CairoGraphicsTest, TextLandsInItsColourInsideItsBox) {
    auto canvas = Canvas(200, 60);
    platform::FontSpec spec;
    spec.height = 20;
    spec.faceName = L"微软雅黑";
    FontHandle font = graphics.CreateFont(spec);
    canvas->SelectFont(font);
    canvas->SetBackgroundMode(TRANSPARENT);
    canvas->SetTextColor(MakeColorRef(255, 255, 0));
    // The blue set after Save must be undone by Restore. If it stayed, the check below for no blue
    // in the inked pixels would fail.
    const int saved = canvas->Save();
    canvas->SetTextColor(MakeColorRef(0, 0, 255));
    ASSERT_TRUE(canvas->Restore(saved));
    WindowRect box{20, 10, 180, 50};
    EXPECT_GT(canvas->DrawText(L"用户登录Ab", box, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 0);
    // The bounds start outside the canvas on the opposite side, so the first inked pixel sets all
    // four.
    int inkLeft = 200, inkRight = -1, inkTop = 60, inkBottom = -1, solid = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            const std::uint32_t pixel = Pixel(*canvas, x, y);
            if (pixel == 0) {
                continue;
            }
            ASSERT_TRUE(PointInRect(box, WindowPoint{x, y})) << x << ", " << y;
            // Every inked pixel is the text colour at some coverage: red and
            // green equal to alpha, no blue.
            const std::uint32_t alpha = pixel >> 24;
            EXPECT_EQ(pixel & 0xFF, 0u);
            // Half coverage of yellow, for example, is stored as 0x80808000: the colour channels
            // are already multiplied by alpha.
            EXPECT_EQ((pixel >> 16) & 0xFF, alpha);
            solid += alpha >= 128 ? 1 : 0;
            inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
            inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
        }
    }
    EXPECT_GT(solid, 50);
    // The box runs from 20 to 180 and from 10 to 50, so its centre is 100, 30. The vertical limit
    // is looser because ink needn't fill the height of a text line evenly.
    EXPECT_NEAR((inkLeft + inkRight) / 2.0, 100.0, 4.0);
    EXPECT_NEAR((inkTop + inkBottom) / 2.0, 30.0, 5.0);
    graphics.DeleteFont(font);
}

TEST_F(CairoGraphicsTest, UnderlinedFontDrawsALineUnderTheText) {
    auto canvas = Canvas(200, 40);
    platform::FontSpec spec;
    spec.height = 20;
    spec.faceName = L"微软雅黑";
    spec.underline = true;
    FontHandle font = graphics.CreateFont(spec);
    canvas->SelectFont(font);
    canvas->SetBackgroundMode(TRANSPARENT);
    canvas->SetTextColor(MakeColorRef(255, 255, 0));
    WindowRect box{0, 0, 200, 40};
    canvas->DrawText(L"点击这里重试", box, DT_LEFT | DT_SINGLELINE);
    WindowRect extent{0, 0, 0, 0};
    // Only measures: the empty box is widened to the text, and since its left edge is 0, its right
    // edge is the text width.
    canvas->DrawText(L"点击这里重试", extent, DT_CALCRECT | DT_SINGLELINE);
    // Some row is solid across nearly the whole text width: the underline.
    int longest = 0;
    for (int y = 0; y < 40; ++y) {
        int run = 0;
        for (int x = 0; x < 200; ++x) {
            // Counts the fully opaque pixels of the row, whether or not they touch. Glyph strokes
            // leave gaps, while an underline fills the row.
            run += (Pixel(*canvas, x, y) >> 24) == 255 ? 1 : 0;
        }
        longest = std::max(longest, run);
    }
    EXPECT_GE(longest, extent.right * 9 / 10);
    graphics.DeleteFont(font);
}

TEST_F(CairoGraphicsTest, CalcRectMeasuresTheTextAtTheFontsCellHeight) {
    auto canvas = Canvas(10, 10);
    platform::FontSpec spec;
    spec.height = 20;
    spec.faceName = L"微软雅黑";
    FontHandle font = graphics.CreateFont(spec);
    canvas->SelectFont(font);
    // An empty box away from the origin, so the size has to be taken as a difference of edges and
    // not from right and bottom alone.
    WindowRect one{5, 7, 5, 7};
    const int height = canvas->DrawText(L"官方论坛", one, DT_CALCRECT | DT_SINGLELINE);
    WindowRect two{5, 7, 5, 7};
    canvas->DrawText(L"官方论坛官方论坛", two, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(height, one.bottom - one.top);
    EXPECT_NEAR(one.bottom - one.top, 20, 1);
    // CJK glyphs are one em wide, and the em is smaller than the cell.
    EXPECT_GT(one.right - one.left, 40);
    // Four characters between 40 and 80 wide means each takes more than 10 and less than the 20 of
    // the cell height.
    EXPECT_LT(one.right - one.left, 80);
    // Twice the text must be twice as wide; one pixel is left for rounding.
    EXPECT_NEAR(two.right - two.left, 2 * (one.right - one.left), 1);
    EXPECT_EQ(Pixel(*canvas, 5, 5), 0u);  // measuring draws nothing
    graphics.DeleteFont(font);
}

TEST_F(CairoGraphicsTest, WindowsFaceResolvesToTheInstalledCjkFont) {
    // Fontconfig learns the alias with the first font made.
    platform::FontSpec spec;
    spec.height = 12;
    spec.faceName = L"微软雅黑";
    const FontHandle font = graphics.CreateFont(spec);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("微软雅黑"));
    // Both substitutions have to run before FcFontMatch. The null configuration is fontconfig's
    // current one, shared by the process, which is why the alias is visible here.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    ASSERT_NE(match, nullptr);
    FcChar8* family = nullptr;
    ASSERT_EQ(FcPatternGetString(match, FC_FAMILY, 0, &family), FcResultMatch);
    // The family string belongs to the match pattern, so it is compared before that pattern is
    // destroyed. The test needs this font installed on the machine.
    EXPECT_STREQ(reinterpret_cast<const char*>(family), "Noto Sans CJK SC");
    FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    graphics.DeleteFont(font);
}

TEST_F(CairoGraphicsTest, PremultipliedPixelsBlendToTheExpectedBytes) {
    platform::PixelImage image;
    image.width = 3, image.height = 1, image.pitch = 12;
    // B, G, R, A premultiplied: half-transparent white, transparent, opaque red.
    image.bytes = {128, 128, 128, 128, 0, 0, 0, 0, 0, 0, 255, 255};
    BitmapHandle bitmap = graphics.CreateAlphaBitmap(image);
    ASSERT_NE(bitmap, nullptr);
    int width = 0, height = 0;
    ASSERT_TRUE(graphics.GetBitmapSize(bitmap, width, height));
    EXPECT_EQ(width, 3);
    auto source = graphics.CreateMemoryContext(nullptr);
    source->SelectBitmap(bitmap);
    platform::BlendFunction blend;
    auto empty = Canvas(3, 1);
    ASSERT_TRUE(empty->AlphaBlend(0, 0, 3, 1, *source, 0, 0, 3, 1, blend));
    // Over an all-zero canvas nothing shines through, so the source words must arrive unchanged.
    EXPECT_EQ(Pixel(*empty, 0, 0), 0x80808080u);
    EXPECT_EQ(Pixel(*empty, 1, 0), 0u);
    EXPECT_EQ(Pixel(*empty, 2, 0), 0xFFFF0000u);

    auto blue = Canvas(3, 1);
    auto fill = Source({0x0000FF}, 1);
    // Stretches one opaque blue pixel over the canvas, so the second blend has something beneath
    // it.
    blue->StretchBlt(0, 0, 3, 1, *fill, 0, 0, 1, 1, SRCCOPY);
    ASSERT_TRUE(blue->AlphaBlend(0, 0, 3, 1, *source, 0, 0, 3, 1, blend));
    // 128 + 255 * (1 - 128 / 255) = 255 in blue and alpha; 128 in red and green.
    const std::uint32_t mixed = Pixel(*blue, 0, 0);
    // Alpha and blue are sums with a rounded product and may be off by one. Red and green have
    // nothing under them, so they must be exact.
    EXPECT_NEAR(static_cast<int>(mixed >> 24), 255, 1);
    EXPECT_EQ((mixed >> 16) & 0xFF, 128u);
    EXPECT_EQ((mixed >> 8) & 0xFF, 128u);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 255, 1);
    EXPECT_EQ(Pixel(*blue, 1, 0), 0xFF0000FFu);
    EXPECT_EQ(Pixel(*blue, 2, 0), 0xFFFF0000u);
    graphics.DeleteBitmap(bitmap);
    // The handle must be refused once its bitmap is deleted, even though the source context had
    // that bitmap selected.
    EXPECT_FALSE(graphics.GetBitmapSize(bitmap, width, height));
}

TEST_F(CairoGraphicsTest, ProgramBitmapsLoadWithTheKeyColourTransparent) {
    BitmapHandle background = graphics.LoadBitmapResource(nullptr, 136);
    ASSERT_NE(background, nullptr);
    int width = 0, height = 0;
    ASSERT_TRUE(graphics.GetBitmapSize(background, width, height));
    EXPECT_EQ(width, 29);
    EXPECT_EQ(height, 30);
    auto context = graphics.CreateMemoryContext(nullptr);
    context->SelectBitmap(background);
    // The first and last pixels of the 29 by 30 picture must both come out with alpha 0.
    EXPECT_EQ(Pixel(*context, 0, 0), 0u);
    EXPECT_EQ(Pixel(*context, 28, 29), 0u);
    // An id that yields no bitmap gives a null handle, so callers can test the result.
    EXPECT_EQ(graphics.LoadBitmapResource(nullptr, 179), nullptr);
}

TEST(StraightColour, KeptPixelsShowTheirOwnColourNotDarkenedByAlpha) {
    // A window picture at twice the scale: 2 x 1 window pixels, 4 x 2 device
    // pixels; one row of half-covered orange, transparent, opaque blue and
    // a faint white edge pixel.
    gtkplatform::CCairoSurface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 2));
    cairo_surface_set_device_scale(picture.Get(), 2, 2);
    cairo_surface_flush(picture.Get());
    const std::uint32_t row[4] = {0x80804000u, 0u, 0xFF0000FFu, 0x10101010u};
    for (int y = 0; y < 2; ++y) {
        std::memcpy(cairo_image_surface_get_data(picture.Get()) +
                        static_cast<std::size_t>(y) * cairo_image_surface_get_stride(picture.Get()),
                    row, sizeof row);
    }
    cairo_surface_mark_dirty(picture.Get());
    auto pixelOf = [](cairo_surface_t* surface, int x, int y) {
        cairo_surface_flush(surface);
        std::uint32_t value = 0;
        std::memcpy(&value,
                    cairo_image_surface_get_data(surface) +
                        static_cast<std::size_t>(y) * cairo_image_surface_get_stride(surface) +
                        4 * x,
                    4);
        return value;
    };
    // The right window pixel alone: device pixels 2 and 3.
    gtkplatform::CCairoSurface right = gtkplatform::StraightCopy(picture.Get(), {1, 0, 1, 1});
    ASSERT_TRUE(right);
    EXPECT_EQ(cairo_image_surface_get_width(right.Get()), 2);
    EXPECT_EQ(cairo_image_surface_get_height(right.Get()), 2);
    EXPECT_EQ(pixelOf(right.Get(), 0, 1), 0xFF0000FFu);
    EXPECT_EQ(pixelOf(right.Get(), 1, 1), 0xFFFFFFFFu);
    // On a screen that shows the colour bytes as they are, the window shows
    // orange (255, 128, 0), not its premultiplied half (128, 64, 0), and the
    // see-through pixel stays see-through.
    gtkplatform::CCairoSurface screen(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 2));
    cairo_surface_set_device_scale(screen.Get(), 2, 2);
    {
        gtkplatform::CCairoContext cr(cairo_create(screen.Get()));
        gtkplatform::PaintPicture(cr.Get(), picture.Get(), {0, 0, 2, 1}, 0, 0, true);
    }
    EXPECT_EQ(pixelOf(screen.Get(), 0, 0), 0xFFFF8000u);
    EXPECT_EQ(pixelOf(screen.Get(), 1, 1), 0u);
    EXPECT_EQ(pixelOf(screen.Get(), 2, 0), 0xFF0000FFu);
    // With a compositor the picture goes out premultiplied, unchanged.
    {
        gtkplatform::CCairoContext cr(cairo_create(screen.Get()));
        gtkplatform::PaintPicture(cr.Get(), picture.Get(), {0, 0, 2, 1}, 0, 0, false);
    }
    EXPECT_EQ(pixelOf(screen.Get(), 0, 0), 0x80804000u);
    EXPECT_EQ(pixelOf(screen.Get(), 3, 1), 0x10101010u);
}

}  // namespace
