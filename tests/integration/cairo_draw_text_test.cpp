// DrawText on cairo image surfaces as GDI lays text out: mnemonic prefixes
// drawn as an underline of the next letter and measured without the "&",
// the text clipped to its rectangle, and control characters.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/linux/windows/cairo_device_context.h"
#include "platform/linux/windows/cairo_graphics.h"
#include "platform/linux/windows/draw_text_rules.h"
#include "platform/linux/windows/gtk_window_system.h"
#include "platform/linux/windows/linux_resources.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 60;

class CairoDrawTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FontSpec spec;
        spec.height = 20;
        spec.faceName = L"微软雅黑";
        font = graphics.CreateFont(spec);
    }
    void TearDown() override { graphics.DeleteFont(font); }

    // A new transparent canvas with the font, transparent background and
    // white text.
    std::unique_ptr<platform::IDeviceContext> Canvas(int width = kWidth, int height = kHeight) {
        auto context = graphics.CreateMemoryContext(nullptr);
        context->SelectBitmap(graphics.CreateCompatibleBitmap(*context, width, height));
        context->SelectFont(font);
        context->SetBackgroundMode(TRANSPARENT);
        context->SetTextColor(MakeColorRef(255, 255, 255));
        return context;
    }
    // The alpha of every pixel, rows from the top.
    static std::vector<std::uint8_t> Ink(platform::IDeviceContext& context) {
        cairo_surface_t* surface =
            static_cast<gtkplatform::CCairoDeviceContext&>(context).Surface();
        cairo_surface_flush(surface);
        const int width = cairo_image_surface_get_width(surface);
        const int height = cairo_image_surface_get_height(surface);
        std::vector<std::uint8_t> alpha;
        for (int y = 0; y < height; ++y) {
            const unsigned char* row =
                cairo_image_surface_get_data(surface) +
                static_cast<std::size_t>(y) * cairo_image_surface_get_stride(surface);
            for (int x = 0; x < width; ++x) {
                std::uint32_t value = 0;
                std::memcpy(&value, row + 4 * x, 4);
                alpha.push_back(static_cast<std::uint8_t>(value >> 24));
            }
        }
        return alpha;
    }
    std::vector<std::uint8_t> Drawn(const std::wstring& text, std::uint32_t format) {
        auto canvas = Canvas();
        WindowRect box{10, 10, kWidth - 10, kHeight - 10};
        canvas->DrawText(text, box, format);
        return Ink(*canvas);
    }
    WindowRect Measured(const std::wstring& text, std::uint32_t format) {
        auto canvas = Canvas();
        WindowRect box{10, 10, 10, 10};
        canvas->DrawText(text, box, format | DT_CALCRECT);
        return box;
    }
    // The bounding box of the pixels that differ between two drawings.
    static WindowRect Difference(const std::vector<std::uint8_t>& one,
                                 const std::vector<std::uint8_t>& two) {
        WindowRect box{kWidth, kHeight, -1, -1};
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
                if (one[i] != two[i]) {
                    box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
                    box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y + 1);
                }
            }
        }
        return box;
    }

    gtkplatform::CGtkWindowSystem windows;
    gtkplatform::CLinuxResources resources;
    gtkplatform::CCairoGraphics graphics{resources, windows};
    FontHandle font = nullptr;
};

TEST(DrawTextRules, PrefixesAndControlCharactersBecomeTheLaidOutText) {
    struct Case {
        std::wstring text;
        std::uint32_t format;
        std::wstring shown;
        std::vector<std::size_t> underlined;
    };
    const Case cases[] = {
        {L"&Save", 0, L"Save", {0}},
        {L"S&ave", 0, L"Save", {1}},
        {L"a&&b", 0, L"a&b", {}},
        {L"ab&", 0, L"ab&", {}},          // a trailing prefix stays
        {L"&a&b", 0, L"ab", {1}},         // the last prefix of a line wins
        {L"&a\n&b", 0, L"a\nb", {0, 2}},  // one per line
        {L"&a\n&b",
         DT_SINGLELINE,
         L"a\x25AF"
         L"b",
         {2}},  // a single line keeps the last
        {L"&&&x", 0, L"&x", {1}},
        {L"&Save", DT_NOPREFIX, L"&Save", {}},
        {L"&Sa&&ve", DT_HIDEPREFIX, L"Sa&ve", {}},
        // Control characters show as a missing-glyph box, line breaks of
        // several lines become one each.
        {L"a\tb\r\nc",
         DT_SINGLELINE,
         L"a\x25AF"
         L"b\x25AF\x25AF"
         L"c",
         {}},
        {L"a\tb\r\nc\n\rd\re",
         0,
         L"a\x25AF"
         L"b\nc\nd\ne",
         {}},
        {L"a\n\nb", 0, L"a\n\nb", {}},
        {L"a\tb", DT_EXPANDTABS, L"a\tb", {}},
        {std::wstring(L"a\x01\x7F"
                      L"b"),
         0,
         L"a\x25AF\x25AF"
         L"b",
         {}},
        {L"&\x01", 0, L"\x25AF", {0}},
    };
    for (const Case& test : cases) {
        const gtkplatform::DrawTextRun run = gtkplatform::PrepareDrawText(test.text, test.format);
        EXPECT_EQ(run.shown, test.shown) << std::string(test.text.begin(), test.text.end());
        EXPECT_EQ(run.underlined, test.underlined)
            << std::string(test.text.begin(), test.text.end());
        EXPECT_TRUE(run.textVisible);
    }
    EXPECT_FALSE(gtkplatform::PrepareDrawText(L"&a", DT_PREFIXONLY).textVisible);
}

TEST_F(CairoDrawTextTest, PrefixUnderlinesTheNextLetterAndMeasuresWithoutTheAmpersand) {
    const std::uint32_t format = DT_LEFT | DT_SINGLELINE;
    const WindowRect plain = Measured(L"Wave", format);
    EXPECT_EQ(Measured(L"&Wave", format).right, plain.right);
    EXPECT_EQ(Measured(L"Wa&ve", format).right, plain.right);
    EXPECT_EQ(Measured(L"a&&b", format).right, Measured(L"a&b", format | DT_NOPREFIX).right);
    EXPECT_GT(Measured(L"&Wave", format | DT_NOPREFIX).right, plain.right);

    const auto reference = Drawn(L"Wave", format);
    const WindowRect first = Measured(L"W", format);
    const WindowRect textBox = Measured(L"Wave", format);
    // "&W": the text as without the prefix plus a line under the W only,
    // below the letters' middle.
    const WindowRect underline = Difference(Drawn(L"&Wave", format), reference);
    ASSERT_GT(underline.right, underline.left);
    EXPECT_GE(underline.left, first.left - 1);
    EXPECT_LE(underline.right, first.right + 1);
    EXPECT_GE(underline.right - underline.left, (first.right - first.left) * 3 / 4);
    EXPECT_GT(underline.top, (textBox.top + textBox.bottom) / 2);
    EXPECT_LE(underline.bottom - underline.top, 3);
    // "Wa&ve": under the v, right of "Wa".
    const WindowRect second = Difference(Drawn(L"Wa&ve", format), reference);
    EXPECT_GE(second.left, Measured(L"Wa", format).right - 1);
    EXPECT_LE(second.right, Measured(L"Wav", format).right + 1);
    // DT_HIDEPREFIX draws the text alone, DT_PREFIXONLY the line alone.
    EXPECT_EQ(Drawn(L"&Wave", format | DT_HIDEPREFIX), reference);
    const auto onlyLine = Drawn(L"&Wave", format | DT_PREFIXONLY);
    const WindowRect lineOnly = Difference(onlyLine, std::vector<std::uint8_t>(onlyLine.size(), 0));
    EXPECT_EQ(lineOnly.left, underline.left);
    EXPECT_EQ(lineOnly.right, underline.right);
    EXPECT_EQ(lineOnly.top, underline.top);
    EXPECT_EQ(lineOnly.bottom, underline.bottom);
}

TEST_F(CairoDrawTextTest, ALongTitleIsClippedToItsRectangle) {
    // The game window's title label: 300 pixels from x 43, left and top.
    auto canvas = Canvas(900, 30);
    const std::wstring title(
        L"一个很长很长的游戏页面标题，远远超过标签的宽度，一直写到窗口的另一边为止");
    WindowRect label{43, 3, 343, 23};
    WindowRect measured = label;
    canvas->DrawText(title, measured, DT_CALCRECT);
    ASSERT_GT(measured.right, 450);  // the text is far wider than its label
    canvas->DrawText(title, label, DT_LEFT | DT_TOP);
    const auto ink = Ink(*canvas);
    int inside = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 900; ++x) {
            if (ink[static_cast<std::size_t>(y) * 900 + x] == 0) {
                continue;
            }
            ASSERT_TRUE(PointInRect(label, WindowPoint{x, y})) << x << ", " << y;
            ++inside;
        }
    }
    EXPECT_GT(inside, 200);
}

TEST_F(CairoDrawTextTest, ControlCharactersDrawAsGdiLaysThemOut) {
    const std::uint32_t single = DT_LEFT | DT_SINGLELINE;
    // On one line CR, LF and a tab break nothing; each is a visible box of
    // its own between its neighbours.
    const int ab = Measured(L"ab", single).right;
    const int withTab = Measured(L"ab\tcd", single).right;
    EXPECT_GT(withTab, Measured(L"abcd", single).right + 3);
    EXPECT_EQ(Measured(L"ab\rcd", single).right, withTab);
    EXPECT_EQ(Measured(L"ab\ncd", single).right, withTab);
    EXPECT_GT(Measured(L"ab\r\ncd", single).right, withTab);
    EXPECT_EQ(Measured(L"ab\r\ncd", single).bottom, Measured(L"ab", single).bottom);
    const auto drawn = Drawn(L"ab\tcd", single);
    int boxInk = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = ab + 1; x < Measured(L"ab\t", single).right - 1; ++x) {
            boxInk += drawn[static_cast<std::size_t>(y) * kWidth + x] != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(boxInk, 10);
    // Without DT_SINGLELINE, CR LF, LF CR, CR and LF each break the line once.
    const int line = Measured(L"a", DT_LEFT).bottom - 10;
    EXPECT_EQ(Measured(L"a\r\nb", DT_LEFT).bottom - 10, 2 * line);
    EXPECT_EQ(Measured(L"a\n\rb", DT_LEFT).bottom - 10, 2 * line);
    EXPECT_EQ(Measured(L"a\rb\nc", DT_LEFT).bottom - 10, 3 * line);
    // An expanded tab takes room without a box.
    EXPECT_GT(Measured(L"a\tb", single | DT_EXPANDTABS).right, Measured(L"ab", single).right);
}

}  // namespace
