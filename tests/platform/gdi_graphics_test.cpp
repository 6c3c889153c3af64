// Drawing through the Windows backend into GDI memory contexts whose pixels
// are read back: the key colour drops out of stretched resource bitmaps,
// text lands in its colour inside its box, measuring draws nothing, a
// premultiplied picture blends onto an empty bitmap as exactly its own
// bytes, and fonts are made with the toolkit's arguments.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/win32/windows/gdi_device_context.h"
#include "platform/win32/windows/gdi_handles.h"
#include "resource_ids.h"

namespace {

using win32platform::ToHbitmap;

platform::IGraphics& Graphics() {
    return platform::GetPlatform().graphics;
}

// A pixel as GetDIBits gives it in 32 bits: bytes B, G, R, A.
struct Pixel {
    // The fields are in memory order, so GetDIBits can write straight into a vector of pixels.
    // Rgb() leaves the alpha out for checks that are only about colour, while == compares all four
    // bytes.
    std::uint8_t b, g, r, a;
    ColorRef Rgb() const { return MakeColorRef(r, g, b); }
    bool operator==(const Pixel&) const = default;
};

// Returns the rows from the top down, whatever order the bitmap stores them in, so pixel (x, y) is
// at y * width + x. The bitmap must not be selected into a context during the call, as GetDIBits
// requires.
std::vector<Pixel> ReadPixels(BitmapHandle bitmap, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height asks for the top row first; a positive one would give the bottom row first
    // and turn every comparison by position upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Rows of 32-bit pixels need no padding, so the vector is exactly the buffer GetDIBits fills:
    // 45 x 43 gives 1935 pixels or 7740 bytes. The entries start as zeros, which is what rows that
    // were not read would show.
    std::vector<Pixel> pixels(static_cast<std::size_t>(width) * height);
    win32platform::CWindowDc screen(nullptr);
    const int rows =
        GetDIBits(screen.Get(), ToHbitmap(bitmap), 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    EXPECT_EQ(rows, height);
    return pixels;
}

// One colour in every pixel, top row first. The bytes are taken as they are, so a fill with an
// alpha below 255 has to come premultiplied already. For 90 x 86 the pitch is 360 and the buffer
// holds 30960 bytes.
platform::PixelImage FilledImage(int width, int height, Pixel fill) {
    platform::PixelImage image;
    image.width = width;
    image.height = height;
    image.pitch = width * 4;
    for (int i = 0; i < width * height; ++i) {
        image.bytes.insert(image.bytes.end(), {fill.b, fill.g, fill.r, fill.a});
    }
    return image;
}

// A bitmap selected into a memory context: the drawing target of a test.
class CSurface {
public:
    // Takes over the bitmap: the destructor deletes it, so callers pass a fresh one and must not
    // delete it themselves. Whether the bitmap was made and selected is only known through
    // Valid(), which a test asks before it draws.
    CSurface(BitmapHandle bitmap, int width, int height)
        : m_context(Graphics().CreateMemoryContext(nullptr)),
          m_bitmap(bitmap),
          m_width(width),
          m_height(height) {
        m_previous = m_context->SelectBitmap(m_bitmap);
    }
    // The order matters: GDI wants a bitmap out of every context before it is deleted. The context
    // itself goes last, as a member, with the bitmap it was created with back inside.
    ~CSurface() {
        m_context->SelectBitmap(m_previous);
        Graphics().DeleteBitmap(m_bitmap);
    }
    // A copy would delete the same bitmap a second time.
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    platform::IDeviceContext& Context() { return *m_context; }
    bool Valid() const { return m_bitmap != nullptr && m_previous != nullptr; }

    // The pixels, read while the bitmap is out of the context.
    std::vector<Pixel> Pixels() {
        // GetDIBits needs the bitmap free of any context. It is selected again afterwards, so a
        // test can go on drawing, and the destructor finds the state it expects.
        m_context->SelectBitmap(m_previous);
        std::vector<Pixel> pixels = ReadPixels(m_bitmap, m_width, m_height);
        m_context->SelectBitmap(m_bitmap);
        return pixels;
    }

private:
    std::unique_ptr<platform::IDeviceContext> m_context;
    BitmapHandle m_bitmap;
    BitmapHandle m_previous = nullptr;
    int m_width;
    int m_height;
};

// In memory order, so this is red 10, green 20, blue 30. At alpha 255 the premultiplied and the
// straight form of a colour are the same.
constexpr Pixel kBackground{30, 20, 10, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

// Each target pixel is compared with the source pixel it was stretched from: a key-coloured one
// must leave the background standing, any other must arrive unchanged. Alpha is not compared.
TEST(GdiDrawing, KeyColourDropsOutOfStretchedResourceBitmaps) {
    struct Case {
        int id;
        int width;
        int height;
    };
    // A keyed button bitmap, and the all-key background of the login window.
    const Case cases[] = {{IDB_LOGIN_CLOSE, 45, 43}, {IDB_LOGIN_BACKGROUND, 29, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        BitmapHandle bitmap = Graphics().LoadBitmapResource(GetModuleHandleW(nullptr), c.id);
        ASSERT_NE(bitmap, nullptr);
        int width = 0;
        int height = 0;
        ASSERT_TRUE(Graphics().GetBitmapSize(bitmap, width, height));
        ASSERT_EQ(width, c.width);
        ASSERT_EQ(height, c.height);
        // Read before the bitmap goes into the source context below, since it has to be free for
        // GetDIBits.
        const std::vector<Pixel> source = ReadPixels(bitmap, width, height);

        // Twice the size: every source pixel covers exactly a 2 x 2 block.
        const int targetWidth = width * 2;
        const int targetHeight = height * 2;
        platform::PixelImage fill = FilledImage(targetWidth, targetHeight, kBackground);
        CSurface target(Graphics().CreateAlphaBitmap(fill), targetWidth, targetHeight);
        ASSERT_TRUE(target.Valid());
        auto sourceContext = Graphics().CreateMemoryContext(&target.Context());
        BitmapHandle previous = sourceContext->SelectBitmap(bitmap);
        ASSERT_TRUE(target.Context().TransparentBlt(0, 0, targetWidth, targetHeight, *sourceContext,
                                                    0, 0, width, height, kKeyColor));
        // Takes the bitmap out again so that it can be deleted at the end of the round, while the
        // source context still exists.
        sourceContext->SelectBitmap(previous);

        const std::vector<Pixel> drawn = target.Pixels();
        int keyed = 0;
        int mismatches = 0;
        for (int y = 0; y < targetHeight; ++y) {
            for (int x = 0; x < targetWidth; ++x) {
                // Integer division maps each 2 x 2 block back to its source pixel. With a width of
                // 45, target (5, 3) is entry 3 * 90 + 5 = 275 and comes from source (2, 1), entry
                // 1 * 45 + 2 = 47.
                const Pixel from = source[static_cast<std::size_t>(y / 2) * width + x / 2];
                const Pixel to = drawn[static_cast<std::size_t>(y) * targetWidth + x];
                const bool isKey = from.Rgb() == kKeyColor;
                keyed += isKey;
                const ColorRef expected = isKey ? kBackground.Rgb() : from.Rgb();
                // Counted instead of checked one by one, so a wrong stretch gives one number and
                // not thousands of failures.
                mismatches += to.Rgb() != expected;
            }
        }
        EXPECT_EQ(mismatches, 0);
        // Without a single key pixel the comparison above would pass and say nothing about
        // transparency.
        EXPECT_GT(keyed, 0);
        Graphics().DeleteBitmap(bitmap);
    }
    // Failure shows in the return value: a null handle for an id that loads no bitmap, and false
    // for the size of a null bitmap.
    EXPECT_EQ(Graphics().LoadBitmapResource(GetModuleHandleW(nullptr), 179), nullptr);
    int width = 0;
    int height = 0;
    EXPECT_FALSE(Graphics().GetBitmapSize(nullptr, width, height));
}

// Looks for pure red inside the box and for anything but white outside it. Smoothed edges of the
// glyphs are mixtures of red and white, so they do not count as text colour, but outside the box
// they would still count as stray drawing.
TEST(GdiDrawing, TextLandsInItsColourInsideItsBox) {
    constexpr int kWidth = 240;
    constexpr int kHeight = 80;
    platform::PixelImage fill = FilledImage(kWidth, kHeight, kWhite);
    CSurface surface(Graphics().CreateAlphaBitmap(fill), kWidth, kHeight);
    ASSERT_TRUE(surface.Valid());
    platform::IDeviceContext& context = surface.Context();
    FontHandle font = Graphics().CreateFont({20, FW_BOLD, false, L"微软雅黑"});
    ASSERT_NE(font, nullptr);

    const ColorRef red = MakeColorRef(255, 0, 0);
    const int saved = context.Save();
    context.SetBackgroundMode(TRANSPARENT);
    context.SetTextColor(red);
    FontHandle previousFont = context.SelectFont(font);
    WindowRect box{40, 20, 200, 60};
    // DT_VCENTER only works together with DT_SINGLELINE. Without DT_CALCRECT the call leaves the
    // box as it is, so the same box serves for the pixel check below.
    EXPECT_GT(context.DrawText(L"Tarvolen 登录", box, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 0);
    // The font leaves the context before it is deleted at the end of the test.
    context.SelectFont(previousFont);
    EXPECT_TRUE(context.Restore(saved));

    const std::vector<Pixel> pixels = surface.Pixels();
    int inColour = 0;
    int outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const ColorRef colour = pixels[static_cast<std::size_t>(y) * kWidth + x].Rgb();
            const bool inBox = PointInRect(box, WindowPoint{x, y});
            if (colour == red) {
                inColour += inBox;
            }
            if (!inBox && colour != kWhite.Rgb()) {
                ++outside;
            }
        }
    }
    // Only a lower bound, because the number of fully red pixels depends on the font and its
    // smoothing; outside the box the count has to be exactly zero.
    EXPECT_GT(inColour, 20);
    EXPECT_EQ(outside, 0);
    Graphics().DeleteFont(font);
}

// The setters return the value they replace, so after Restore each state is read back by setting
// it once more.
TEST(GdiDrawing, SaveAndRestoreBringBackTextColourModeAndFont) {
    auto context = Graphics().CreateMemoryContext(nullptr);
    FontHandle first = Graphics().CreateFont({20, 0, false, L"微软雅黑"});
    FontHandle second = Graphics().CreateFont({12, 0, true, L"微软雅黑"});
    context->SetTextColor(MakeColorRef(1, 2, 3));
    context->SetBackgroundMode(OPAQUE);
    FontHandle original = context->SelectFont(first);
    const int saved = context->Save();
    EXPECT_GT(saved, 0);
    context->SetTextColor(MakeColorRef(9, 9, 9));
    context->SetBackgroundMode(TRANSPARENT);
    EXPECT_EQ(context->SelectFont(second), first);
    EXPECT_TRUE(context->Restore(saved));
    EXPECT_EQ(context->SetTextColor(0), MakeColorRef(1, 2, 3));
    EXPECT_EQ(context->SetBackgroundMode(OPAQUE), OPAQUE);
    // Also puts the context's own font back, which leaves both test fonts free to be deleted.
    EXPECT_EQ(context->SelectFont(original), first);
    Graphics().DeleteFont(first);
    Graphics().DeleteFont(second);
}

TEST(GdiDrawing, MeasuringGivesAPositiveExtentAndDrawsNothing) {
    constexpr int kSize = 64;
    platform::PixelImage fill = FilledImage(kSize, kSize, kWhite);
    CSurface surface(Graphics().CreateAlphaBitmap(fill), kSize, kSize);
    ASSERT_TRUE(surface.Valid());
    platform::IDeviceContext& context = surface.Context();
    FontHandle small = Graphics().CreateFont({14, 0, false, L"微软雅黑"});
    FontHandle large = Graphics().CreateFont({28, 0, false, L"微软雅黑"});
    // Black on a white surface, so a glyph drawn while measuring would show in the pixel check at
    // the end.
    context.SetTextColor(MakeColorRef(0, 0, 0));

    struct Measured {
        WindowRect rect;
        int height;
    };
    // With DT_CALCRECT the rectangle is both input and result: left and top stay, right and bottom
    // move to the end of the text.
    auto measure = [&](FontHandle font, const std::wstring& text) {
        FontHandle previous = context.SelectFont(font);
        // An origin other than zero shows that the corner is kept. If the rectangle were left
        // alone it would still be 100 - 7 = 93 high, which would not match the height returned for
        // these fonts.
        Measured result{WindowRect{5, 7, 500, 100}, 0};
        result.height = context.DrawText(text, result.rect, DT_CALCRECT | DT_SINGLELINE);
        context.SelectFont(previous);
        return result;
    };
    const Measured shortText = measure(small, L"...");
    const Measured longText = measure(small, L"Tarvolen 的论坛");
    const Measured largeText = measure(large, L"...");

    EXPECT_EQ(shortText.rect.left, 5);
    EXPECT_EQ(shortText.rect.top, 7);
    EXPECT_GT(shortText.rect.right, 5);
    EXPECT_EQ(shortText.rect.bottom - shortText.rect.top, shortText.height);
    EXPECT_GT(longText.rect.right, shortText.rect.right);
    EXPECT_GT(largeText.height, shortText.height);
    for (const Pixel& pixel : surface.Pixels()) {
        ASSERT_EQ(pixel.Rgb(), kWhite.Rgb());
    }
    Graphics().DeleteFont(small);
    Graphics().DeleteFont(large);
}

TEST(GdiDrawing, PremultipliedPictureBlendsOntoAnEmptyBitmapAsItsOwnBytes) {
    // Two rows stored bottom-up (negative pitch), as a decoder may give them:
    // white at alpha 128, fully transparent black, an opaque colour, and a
    // colour at alpha 200, all premultiplied.
    const Pixel top[2] = {{128, 128, 128, 128}, {0, 0, 0, 0}};
    // Premultiplied means that each colour byte is already scaled by its alpha: a red of 200 at
    // alpha 200 is 200 * 200 / 255 = 156.9, stored as 157.
    const Pixel bottom[2] = {{30, 20, 10, 255}, {50, 0, 157, 200}};
    platform::PixelImage picture;
    picture.width = 2;
    picture.height = 2;
    // Two pixels of four bytes, negative because the bottom row comes first in the buffer: the top
    // row starts at byte 8, and one pitch further, at byte 0, is the row below it.
    picture.pitch = -8;
    for (const Pixel& p : bottom) {
        picture.bytes.insert(picture.bytes.end(), {p.b, p.g, p.r, p.a});
    }
    for (const Pixel& p : top) {
        picture.bytes.insert(picture.bytes.end(), {p.b, p.g, p.r, p.a});
    }
    BitmapHandle source = Graphics().CreateAlphaBitmap(picture);
    ASSERT_NE(source, nullptr);
    // Read back from the top down, so top comes first here although it was stored last. The alpha
    // bytes count too.
    ASSERT_EQ(ReadPixels(source, 2, 2), (std::vector<Pixel>{top[0], top[1], bottom[0], bottom[1]}));

    // The skin's way: a compatible bitmap of the window system's context.
    auto screen = Graphics().GetWindowContext(nullptr);
    CSurface target(Graphics().CreateCompatibleBitmap(*screen, 2, 2), 2, 2);
    ASSERT_TRUE(target.Valid());
    // The blend keeps the source's bytes only over zeros in all four channels, alpha included.
    ASSERT_EQ(target.Pixels(), std::vector<Pixel>(4, Pixel{0, 0, 0, 0}));
    auto sourceContext = Graphics().CreateMemoryContext(&target.Context());
    BitmapHandle previous = sourceContext->SelectBitmap(source);
    // A constant alpha of 255 adds no scaling of its own, and AC_SRC_ALPHA uses the alpha of each
    // pixel. The result is source + target * (255 - alpha) / 255, so over zeros the first pixel
    // stays 128 + 0 = 128.
    const platform::BlendFunction blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(target.Context().AlphaBlend(0, 0, 2, 2, *sourceContext, 0, 0, 2, 2, blend));
    sourceContext->SelectBitmap(previous);

    EXPECT_EQ(target.Pixels(), (std::vector<Pixel>{top[0], top[1], bottom[0], bottom[1]}));
    Graphics().DeleteBitmap(source);
}

TEST(GdiDrawing, FontsAreMadeWithTheToolkitsArguments) {
    FontHandle font = Graphics().CreateFont({20, FW_BOLD, true, L"微软雅黑"});
    ASSERT_NE(font, nullptr);
    LOGFONTW description{};
    // GetObjectW returns the number of bytes it stored, so anything but the full size means that
    // the description is not complete.
    ASSERT_EQ(GetObjectW(win32platform::ToHfont(font), sizeof(description), &description),
              static_cast<int>(sizeof(description)));
    EXPECT_EQ(description.lfHeight, 20);
    EXPECT_EQ(description.lfWidth, 0);
    EXPECT_EQ(description.lfWeight, FW_BOLD);
    EXPECT_EQ(description.lfItalic, 0);
    // The true in the specification asks for an underline; it must not end up as italic or
    // strike-out.
    EXPECT_EQ(description.lfUnderline, 1);
    EXPECT_EQ(description.lfStrikeOut, 0);
    // The specification above names no character set, and that has to arrive as 0.
    EXPECT_EQ(description.lfCharSet, 0);
    EXPECT_EQ(description.lfQuality, 0);
    EXPECT_EQ(description.lfPitchAndFamily, 0x20);
    EXPECT_EQ(std::wstring(description.lfFaceName), L"微软雅黑");

    // A positive height is the cell height of the font that is used.
    auto context = Graphics().CreateMemoryContext(nullptr);
    FontHandle previous = context->SelectFont(font);
    TEXTMETRICW metrics{};
    // These are the measures of the font the mapper chose for the context, not a repetition of
    // what was asked for.
    ASSERT_TRUE(GetTextMetricsW(win32platform::NativeContext(*context), &metrics));
    EXPECT_EQ(metrics.tmHeight, 20);
    context->SelectFont(previous);
    Graphics().DeleteFont(font);
}

// The rules the cairo context copies from GDI's DrawTextW: the prefixes
// measure without their "&" (a trailing one stays), a control character on
// one line is a character of its own (the font's missing-glyph box), and on
// several lines CR LF, LF CR, CR and LF each break the line once.
TEST(GdiDrawing, DrawTextMeasuresPrefixesAndControlCharactersByGdisRules) {
    constexpr int kSize = 16;
    platform::PixelImage fill = FilledImage(kSize, kSize, kWhite);
    CSurface surface(Graphics().CreateAlphaBitmap(fill), kSize, kSize);
    ASSERT_TRUE(surface.Valid());
    platform::IDeviceContext& context = surface.Context();
    FontHandle font = Graphics().CreateFont({20, 0, false, L"微软雅黑"});
    context.SelectFont(font);
    // The left edge is 0, so the right edge after measuring is the width of the text. The text
    // stays on one line whatever extra format is given.
    auto width = [&](const std::wstring& text, std::uint32_t format) {
        WindowRect rect{0, 0, 500, 100};
        context.DrawText(text, rect, DT_CALCRECT | DT_SINGLELINE | format);
        return rect.right;
    };
    // Without DT_SINGLELINE the measured height grows by one line height for each line, so
    // dividing by the height of a lone "a" counts them: 40 / 20 is two lines.
    auto lines = [&](const std::wstring& text) {
        WindowRect one{0, 0, 500, 100};
        const int line = context.DrawText(L"a", one, DT_CALCRECT);
        WindowRect rect{0, 0, 500, 100};
        return context.DrawText(text, rect, DT_CALCRECT) / line;
    };
    EXPECT_EQ(width(L"&Wave", 0), width(L"Wave", 0));
    EXPECT_GT(width(L"&Wave", DT_NOPREFIX), width(L"Wave", 0));
    // A doubled "&" stands for one visible "&", which is what the unprefixed text measures.
    EXPECT_EQ(width(L"a&&b", 0), width(L"a&b", DT_NOPREFIX));
    EXPECT_EQ(width(L"ab&", 0), width(L"ab&", DT_NOPREFIX));
    EXPECT_GT(width(L"ab\tcd", 0), width(L"abcd", 0));
    EXPECT_EQ(width(L"ab\rcd", 0), width(L"ab\tcd", 0));
    EXPECT_EQ(width(L"ab\ncd", 0), width(L"ab\tcd", 0));
    // The literal is split because c and d are hexadecimal digits: in one piece the escape would
    // run on and swallow them.
    EXPECT_EQ(width(L"ab\x01"
                    L"cd",
                    0),
              width(L"ab\tcd", 0));
    // On a single line CR LF is no pair but two characters, so it is wider than one LF.
    EXPECT_GT(width(L"ab\r\ncd", 0), width(L"ab\ncd", 0));
    EXPECT_EQ(lines(L"a\r\nb"), 2);
    EXPECT_EQ(lines(L"a\n\rb"), 2);
    // Here the CR and the LF are kept apart by the b, so they are two breaks and give three lines.
    EXPECT_EQ(lines(L"a\rb\nc"), 3);
    Graphics().DeleteFont(font);
}

TEST(GdiDrawing, TheChineseCharacterSetMapsTheFaceToAFontWithChineseGlyphs) {
    // Under a system without a Chinese locale the ANSI set gives a Latin
    // font for the face, whose glyphs for Chinese text are missing.
    platform::FontSpec spec{20, 0, false, L"微软雅黑", platform::kGb2312CharSet};
    FontHandle font = Graphics().CreateFont(spec);
    ASSERT_NE(font, nullptr);
    auto context = Graphics().CreateMemoryContext(nullptr);
    FontHandle previous = context->SelectFont(font);
    HDC native = win32platform::NativeContext(*context);
    // Asks for the character set of the font really selected, which can differ from the one
    // requested.
    EXPECT_EQ(GetTextCharset(native), GB2312_CHARSET);
    const wchar_t text[] = L"网络连接失败";
    WORD glyphs[6] = {};
    // The flag makes a missing character come back as 0xFFFF; without it the font's default glyph
    // would hide the gap. The count of 6 leaves out the terminating null of the text.
    ASSERT_EQ(GetGlyphIndicesW(native, text, 6, glyphs, GGI_MARK_NONEXISTING_GLYPHS), 6u);
    for (WORD glyph : glyphs) {
        EXPECT_NE(glyph, 0xFFFF);
    }
    context->SelectFont(previous);
    Graphics().DeleteFont(font);
}

}  // namespace
