// Windows on a screen GTK scales by 2 (GDK_SCALE=2, as desktops set it on
// HiDPI screens): the program keeps its own pixels, and the windows, their
// pictures, shapes and input follow at twice the size, as Windows scales a
// program that is not DPI aware; a scale changed while a window is shown
// remakes its picture and shape.

#include <X11/keysym.h>

#include <cstdlib>

#include "display_fixture.h"

namespace {

bool Covers(const std::vector<XRectangle>& shape, int x, int y) {
    for (const XRectangle& rect : shape) {
        if (x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height) {
            return true;
        }
    }
    return false;
}

class ScaledDisplayTest : public DisplayTest {
protected:
    void SetUp() override {
        // GDK reads the scale when it opens the display: this holds for the
        // test's own process (ctest runs each test alone).
        setenv("GDK_SCALE", "2", 1);
        DisplayTest::SetUp();
        GdkMonitor* monitor = gdk_display_get_monitor(gdk_display_get_default(), 0);
        if (monitor == nullptr || gdk_monitor_get_scale_factor(monitor) != 2) {
            GTEST_SKIP() << "the toolkit was started unscaled earlier in this process";
        }
    }
    void TearDown() override {
        DisplayTest::TearDown();
        unsetenv("GDK_SCALE");
    }
};

TEST_F(ScaledDisplayTest, LayeredPictureShapeAndInputCoverTheWholeScaledWindow) {
    // 100 x 60 program pixels: an opaque red left part, a column of
    // 78%-covered red (premultiplied 200), a transparent right part.
    WindowHandle skin = CreateWindow(0, 0, 100, 60, WS_EX_LAYERED | WS_EX_TOOLWINDOW);
    platform::PixelImage image;
    image.width = 100, image.height = 60, image.pitch = 400;
    image.bytes.assign(400 * 60, 0);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            std::uint8_t* pixel = &image.bytes[static_cast<std::size_t>(y * 400 + x * 4)];
            const std::uint8_t alpha = x < 50 ? 255 : 200;
            pixel[2] = alpha, pixel[3] = alpha;
        }
    }
    BitmapHandle picture = graphics.CreateAlphaBitmap(image);
    auto screen = graphics.GetWindowContext(skin);
    auto memory = graphics.CreateMemoryContext(screen.get());
    memory->SelectBitmap(picture);
    const WindowPoint position{200, 150};
    ASSERT_TRUE(graphics.UpdateLayeredWindow(skin, &position, WindowSize{100, 60}, *memory,
                                             WindowPoint{0, 0}, platform::BlendFunction{}));
    windows.Show(skin, SW_SHOWNA);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(skin); }));
    int originX = 0, originY = 0;
    ASSERT_TRUE(ScreenOrigin(skin, originX, originY));
    EXPECT_EQ(originX, 400);
    EXPECT_EQ(originY, 300);
    // The shape is in device pixels: the whole 120 rows, the kept part 120
    // columns wide, not the top-left quarter.
    const auto shape = BoundingShape(skin);
    EXPECT_TRUE(Covers(shape, 0, 0));
    EXPECT_TRUE(Covers(shape, 119, 119));
    EXPECT_TRUE(Covers(shape, 100, 60));
    EXPECT_FALSE(Covers(shape, 120, 0));
    EXPECT_FALSE(Covers(shape, 199, 119));
    // The picture fills its device pixels; without a compositor the soft
    // column shows its own red, not the premultiplied (200, 0, 0).
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(skin, 99, 119) == 0xFF0000u; }));
    EXPECT_EQ(PixelAt(skin, 110, 100), 0xFF0000u);

    // A click lands in the program's pixels where it is drawn.
    handlers[WM_LBUTTONDOWN] = [&](const WindowMessage&) { return LResult{0}; };
    MovePointer(originX + 2 * 30 + 1, originY + 2 * 40 + 1);
    Button(1, true);
    Button(1, false);
    ASSERT_TRUE(PumpUntil([&] { return !MessagesOf(WM_LBUTTONDOWN).empty(); }));
    EXPECT_EQ(PointX(MessagesOf(WM_LBUTTONDOWN).front().lParam), 30);
    EXPECT_EQ(PointY(MessagesOf(WM_LBUTTONDOWN).front().lParam), 40);
    graphics.DeleteBitmap(picture);
}

TEST_F(ScaledDisplayTest, ColourKeyedPaintAndChildrenShapeAtTheScale) {
    WindowHandle login = CreateWindow(300, 200, 100, 60, WS_EX_LAYERED | WS_EX_TOOLWINDOW);
    ASSERT_TRUE(graphics.SetLayeredAttributes(login, kKeyColor, 0, LWA_COLORKEY));
    handlers[WM_PAINT] = [&](const WindowMessage& message) {
        auto context = graphics.BeginPaint(message.hwnd);
        platform::BitmapPixels pixels;
        pixels.width = 2, pixels.height = 1;
        pixels.bgr = {255, 128, 255, 0, 200, 0};  // the key colour, then green
        BitmapHandle bitmap = graphics.CreateKeyedBitmap(pixels);
        auto source = graphics.CreateMemoryContext(context.get());
        source->SelectBitmap(bitmap);
        context->StretchBlt(0, 0, 100, 60, *source, 0, 0, 1, 1, SRCCOPY);
        context->StretchBlt(0, 20, 30, 10, *source, 1, 0, 1, 1, SRCCOPY);
        graphics.DeleteBitmap(bitmap);
        return LResult{0};
    };
    GtkWidget* child = gtk_drawing_area_new();
    gtk_widget_set_size_request(child, 20, 20);
    gtk_fixed_put(windows.ChildContainer(login), child, 70, 30);
    gtk_widget_show(child);
    ASSERT_NE(windows.RegisterChild(login, child), nullptr);
    windows.Show(login, SW_SHOWNA);
    windows.Update(login);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(login); }));
    Pump(100);
    const auto shape = BoundingShape(login);
    EXPECT_FALSE(Covers(shape, 10, 10));  // the key colour
    EXPECT_TRUE(Covers(shape, 1, 41));    // the bar, 60 x 20 device pixels
    EXPECT_TRUE(Covers(shape, 59, 59));
    EXPECT_FALSE(Covers(shape, 60, 50));
    EXPECT_TRUE(Covers(shape, 141, 61));  // the child, 40 x 40 from 140, 60
    EXPECT_TRUE(Covers(shape, 179, 99));
    EXPECT_FALSE(Covers(shape, 181, 101));
    EXPECT_FALSE(Covers(shape, 199, 119));
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(login, 58, 58) == 0x00C800u; }));
}

TEST_F(DisplayTest, AScaleChangedWhileShownRemakesPictureAndShape) {
    // The desktop changes its scale (as a settings daemon does) while a
    // colour-keyed window is shown.
    WindowHandle window = CreateWindow(100, 100, 100, 60, WS_EX_LAYERED | WS_EX_TOOLWINDOW);
    ASSERT_TRUE(graphics.SetLayeredAttributes(window, kKeyColor, 0, LWA_COLORKEY));
    fill[window] = 0x00C800;
    windows.Show(window, SW_SHOWNA);
    windows.Update(window);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(window); }));
    ASSERT_TRUE(PumpUntil([&] { return Covers(BoundingShape(window), 99, 59); }));
    EXPECT_FALSE(Covers(BoundingShape(window), 100, 60));
    const std::size_t paints = MessagesOf(WM_PAINT).size();
    gdk_x11_display_set_window_scale(gdk_display_get_default(), 2);
    EXPECT_TRUE(PumpUntil([&] {
        return MessagesOf(WM_PAINT).size() > paints && Covers(BoundingShape(window), 199, 119);
    }));
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(window, 190, 110) == 0x00C800u; }));
    gdk_x11_display_set_window_scale(gdk_display_get_default(), 1);
    EXPECT_TRUE(PumpUntil([&] { return !Covers(BoundingShape(window), 150, 90); }));
}

}  // namespace
