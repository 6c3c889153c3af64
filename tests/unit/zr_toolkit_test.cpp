// The windowless toolkit against the recording window system and drawing
// fakes: hit testing, the mouse walk, button states, drawing calls and the
// label's text fitting.

#include <gtest/gtest.h>

#include <algorithm>

#include "fakes/fake_platform.h"
#include "ui/toolkit/zr_button.h"
#include "ui/toolkit/zr_form.h"
#include "ui/toolkit/zr_image.h"

namespace {

// A form whose controls record the moves they get.
class RecordingControl : public CZRBaseControl {
public:
    RecordingControl(platform::Platform& platform, std::string name, std::vector<std::string>& log)
        : CZRBaseControl(platform), m_label(std::move(name)), m_log(log) {}
    // Records the point before passing the move on, so the base class still does its own handling.
    bool OnMouseMove(WParam keys, WindowPoint point) override {
        m_log.push_back(m_label + " " + std::to_string(point.x) + "," + std::to_string(point.y));
        return CZRBaseControl::OnMouseMove(keys, point);
    }
    void Draw(platform::IDeviceContext&) override { m_log.push_back(m_label + " draw"); }

private:
    std::string m_label;
    // A reference to the fixture's list: controls sharing it write into one sequence, which is how
    // the tests see the order of calls between them.
    std::vector<std::string>& m_log;
};

// Lets a test refuse the close that WM_CLOSE asks for through CanClose.
class ClosingForm : public CZRForm {
public:
    using CZRForm::CZRForm;
    bool CanClose() override { return allowClose; }
    bool allowClose = true;
};

// Sets up a 300 by 200 form with a real entry in the fake window system. Messages are passed
// straight to the form's WindowProc, so a test sees the return value and the effects at once,
// without a message loop.
class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The class has to be registered before Create names it. Its procedure does nothing,
        // because the tests call the form's own WindowProc.
        platform::WindowClassInfo info;
        info.className = L"XqVantel";
        info.procedure = [](WindowHandle, MessageId, WParam, LParam) -> LResult { return 0; };
        fake.windows.RegisterSharedClass(info);
        form.SetBounds(WindowRect{0, 0, 300, 200});
        ASSERT_TRUE(form.Create(L"XqVantel", L"ignored", nullptr));
    }
    // Packs the point into the LParam the way mouse messages carry it, 16 bits per coordinate.
    LResult Mouse(MessageId message, int x, int y) {
        return form.WindowProc(form.GetHWND(), message, 0, MakePointLParam(x, y));
    }

    // Comes before the form, which is built on fake.platform and so must be destroyed first.
    FakePlatform fake;
    ClosingForm form{fake.platform};
    std::vector<std::string> log;
};

TEST_F(ToolkitTest, LaterControlsDrawOnTopAndTakeTheOverlap) {
    RecordingControl below(fake.platform, "below", log);
    RecordingControl above(fake.platform, "above", log);
    below.SetBounds(WindowRect{0, 0, 100, 100});
    above.SetBounds(WindowRect{50, 50, 150, 150});
    form.AddControl(&below);
    form.AddControl(&above);
    // Both controls contain 60, 60, and the one added last wins. Painting below goes the other
    // way, first added first, so the control that is seen on top is also the one that is hit.
    EXPECT_EQ(form.ControlFromPoint(WindowPoint{60, 60}), &above);
    EXPECT_EQ(form.ControlFromPoint(WindowPoint{10, 10}), &below);
    EXPECT_EQ(form.ControlFromPoint(WindowPoint{100, 100}), &above);  // right/bottom exclusive
    EXPECT_EQ(form.ControlFromPoint(WindowPoint{150, 150}), nullptr);

    form.WindowProc(form.GetHWND(), WM_PAINT, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"below draw", "above draw"}));
}

TEST_F(ToolkitTest, MouseMoveWalksEveryOtherControlFromTheTopThenTheOneUnderIt) {
    RecordingControl first(fake.platform, "first", log);
    RecordingControl second(fake.platform, "second", log);
    RecordingControl third(fake.platform, "third", log);
    first.SetBounds(WindowRect{0, 0, 10, 10});
    second.SetBounds(WindowRect{20, 0, 30, 10});
    third.SetBounds(WindowRect{40, 0, 50, 10});
    form.AddControl(&first);
    form.AddControl(&second);
    form.AddControl(&third);
    // The point lies in second, so third and first get the move before it, from the top down. A
    // control the mouse has just left thus hears of it before the one it has entered.
    EXPECT_EQ(Mouse(WM_MOUSEMOVE, 25, 5), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"third 25,5", "first 25,5", "second 25,5"}));
    // Hover and leave are asked for once, until the leave arrives.
    Mouse(WM_MOUSEMOVE, 26, 5);
    ASSERT_EQ(fake.windows.trackRequests.size(), 1u);
    EXPECT_EQ(fake.windows.trackRequests[0].second,
              static_cast<std::uint32_t>(TME_HOVER | TME_LEAVE));
    log.clear();
    // A leave reaches the controls as a move to 0, 0. That point lies in first, which therefore
    // comes last here too.
    form.WindowProc(form.GetHWND(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"third 0,0", "second 0,0", "first 0,0"}));
    EXPECT_EQ(fake.windows.trackRequests.size(), 1u);
    // The leave ended the tracking, so the next move has to ask for it again, which makes the
    // second request.
    Mouse(WM_MOUSEMOVE, 1, 1);
    EXPECT_EQ(fake.windows.trackRequests.size(), 2u);
}

TEST_F(ToolkitTest, PointsLeftOrAboveTheWindowHitNothing) {
    RecordingControl all(fake.platform, "all", log);
    all.SetBounds(WindowRect{0, 0, 300, 200});
    form.AddControl(&all);
    // -1, -1 arrives as 65535, 65535.
    Mouse(WM_MOUSEMOVE, -1, -1);
    // The control hears the move although nothing is hit, since the walk also covers controls that
    // aren't under the mouse. It gets the unsigned coordinates, which lie far outside its bounds.
    EXPECT_EQ(log, (std::vector<std::string>{"all 65535,65535"}));
}

TEST_F(ToolkitTest, WindowProcHandlesItsMessagesAndClosesOnlyWhenAllowed) {
    EXPECT_EQ(form.WindowProc(form.GetHWND(), WM_KEYDOWN, 0, 0), 1);  // left to the form
    // A form without a filter of its own takes no queued message.
    WindowMessage key{form.GetHWND(), WM_KEYDOWN, 0x0D, 0};
    EXPECT_FALSE(form.PreTranslateMessage(key));
    form.allowClose = false;
    EXPECT_EQ(form.WindowProc(form.GetHWND(), WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(fake.windows.Find(form.GetHWND()) != nullptr);
    // A second Create makes no second window.
    const std::size_t created =
        std::count(fake.windows.log.begin(), fake.windows.log.end(), "create");
    EXPECT_TRUE(form.Create(L"XqVantel", L"x", nullptr));
    EXPECT_EQ(std::count(fake.windows.log.begin(), fake.windows.log.end(), "create"),
              static_cast<std::ptrdiff_t>(created));
    EXPECT_EQ(fake.windows.Find(form.GetHWND())->title, L"Tarvolen");
    form.allowClose = true;
    EXPECT_EQ(form.WindowProc(form.GetHWND(), WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(fake.windows.Find(form.GetHWND()), nullptr);
}

TEST_F(ToolkitTest, CenterAndShowCentresOnTheWorkAreaWithoutItsOrigin) {
    // The right and bottom edges are odd to show the rounding: 1301 / 2 gives 650 and 801 / 2
    // gives 400. The origin 100, 40 plays no part in either.
    fake.windows.workArea = WindowRect{100, 40, 1601, 1001};
    ASSERT_TRUE(form.CenterAndShow(SW_SHOWNORMAL));
    const FakeWindowSystem::Window* window = fake.windows.Find(form.GetHWND());
    EXPECT_EQ(window->x, (1601 - 300) / 2);
    EXPECT_EQ(window->y, (1001 - 200) / 2);
    EXPECT_TRUE(window->visible);
}

TEST_F(ToolkitTest, CenterAndShowCentresOnThePrimaryMonitorsWorkAreaWhereverItIs) {
    // Windows' arithmetic from the monitor's origin: the work area's right
    // and bottom serve as its size, its own left and top are not added.
    struct Layout {
        const char* name;
        std::vector<MonitorArea> monitors;  // the primary one first
        int x, y;
    };
    const std::vector<Layout> layouts = {
        {"one monitor, taskbar on the left", {{{0, 0, 1920, 1080}, {60, 0, 1920, 1040}}}, 810, 420},
        {"primary right of another",
         {{{1600, 0, 3520, 1080}, {1600, 0, 3520, 1040}}, {{0, 0, 1600, 900}, {0, 0, 1600, 900}}},
         1600 + 810,
         420},
        {"primary at the origin, another left of it",
         {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}, {{-1600, 0, 0, 900}, {-1600, 0, 0, 900}}},
         810,
         420},
        {"primary below another",
         {{{0, 900, 1600, 1800}, {0, 900, 1600, 1770}}, {{0, 0, 1600, 900}, {0, 0, 1600, 900}}},
         650,
         900 + 335},
        {"primary elsewhere with a panel on top",
         {{{1920, 0, 3840, 1200}, {1920, 32, 3840, 1200}},
          {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}},
         1920 + 810,
         500},
    };
    for (const Layout& layout : layouts) {
        fake.windows.monitors = layout.monitors;
        ASSERT_TRUE(form.CenterAndShow(SW_SHOWNORMAL));
        const FakeWindowSystem::Window* window = fake.windows.Find(form.GetHWND());
        EXPECT_EQ(window->x, layout.x) << layout.name;
        EXPECT_EQ(window->y, layout.y) << layout.name;
    }
}

// Adds a button with images to the form, placed away from the window's origin so that drawing at
// the bounds and drawing at 0, 0 give different results.
class ButtonTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The fake's image sizes by resource number, filled in before LoadBitmaps because the
        // button takes its image size from them.
        fake.graphics.bitmapSizes = {{134, {45, 43}}, {168, {45, 43}}, {143, {27, 27}}};
        button.LoadBitmaps(nullptr, 134, 168, 168);
        button.SetBounds(WindowRect{10, 20, 100, 60});
        form.AddControl(&button);
    }
    // Draws the button on a fresh log and returns just the drawing calls, one per line and without
    // their "paint " prefix. Other entries, such as those about fonts, are left out, so a
    // comparison covers the drawing alone.
    std::string Drawn() {
        fake.graphics.log.clear();
        auto context = fake.graphics.BeginPaint(form.GetHWND());
        button.Draw(*context);
        std::string lines;
        for (const std::string& line : fake.graphics.log) {
            if (line.rfind("paint ", 0) == 0 && line != "paint begin") {
                lines += line.substr(6) + "\n";
            }
        }
        return lines;
    }
    CZRButton button{fake.platform};
};

TEST_F(ButtonTest, StatesFollowTheMouseAndRedrawOnlyOnChange) {
    EXPECT_EQ(button.GetImageWidth(), 45);
    EXPECT_EQ(button.GetImageHeight(), 43);
    Mouse(WM_MOUSEMOVE, 50, 30);
    EXPECT_EQ(button.GetState(), STATE_HOVER);
    Mouse(WM_MOUSEMOVE, 51, 30);
    EXPECT_EQ(fake.windows.redraws, (std::vector<std::string>{"10,20,90,40 261"}));
    button.OnLButtonDown(0, WindowPoint{50, 30});
    EXPECT_EQ(button.GetState(), STATE_PRESSED);
    button.OnLButtonUp(0, WindowPoint{50, 30});
    EXPECT_EQ(button.GetState(), STATE_RELEASED);
    EXPECT_EQ(fake.graphics.BitmapName(button.GetCurrentBitmap()), "bitmap168");
    // Leaving the window: the move at 0, 0 is outside the button.
    form.WindowProc(form.GetHWND(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(button.GetState(), STATE_NORMAL);
    EXPECT_EQ(fake.graphics.BitmapName(button.GetCurrentBitmap()), "bitmap134");
    EXPECT_EQ(fake.windows.redraws.size(), 4u);
    // The alternate set shows only after the refresh request, which redraws
    // without changing the state.
    button.m_altNormal = platform::LoadOwnedBitmap(fake.graphics, nullptr, 143);
    button.m_useAlternate = true;
    EXPECT_EQ(fake.graphics.BitmapName(button.GetCurrentBitmap()), "bitmap134");
    button.SetState(STATE_REFRESH);
    EXPECT_EQ(button.GetState(), STATE_NORMAL);
    EXPECT_EQ(fake.graphics.BitmapName(button.GetCurrentBitmap()), "bitmap143");
    EXPECT_EQ(fake.windows.redraws.size(), 5u);
    EXPECT_EQ(fake.windows.currentCursor, FakeWindowSystem::CursorFor(kCursorArrow));
}

TEST_F(ButtonTest, DrawsStretchedWithoutTheKeyColourOrOpaqueAtTheWindowOrigin) {
    // With the key colour, the whole 45 by 43 image is stretched over the button's 90 by 40
    // bounds. The opaque path ignores the bounds and copies the image unscaled to 0, 0.
    EXPECT_EQ(Drawn(), "transparent bitmap134 from 0,0,45x43 to 10,20,90x40 key FF80FF\n");
    button.m_transparent = false;
    EXPECT_EQ(Drawn(), "bitblt bitmap134 from 0,0,45x43 to 0,0,45x43\n");
    button.m_transparent = true;
    button.SetAutoWidth(false, 0);
    button.SetText(L"Go", false);
    // The text is centred vertically by its height of 20: the button is 40 high, so the text
    // starts (40 - 20) / 2 = 10 below the top at 20, which gives 30. With automatic width off, it
    // gets the full 90.
    EXPECT_EQ(Drawn(),
              "transparent bitmap134 from 0,0,45x43 to 10,20,90x40 key FF80FF\n"
              "text \"Go\" in 10,30,90x20 format 1 color FFFFFF mode 1 font 20\n");

    // A button without bitmaps paints nothing at all, not even the text it was given.
    CZRButton bare(fake.platform);
    bare.SetBounds(WindowRect{0, 0, 50, 50});
    bare.SetText(L"Text", false);
    fake.graphics.log.clear();
    auto context = fake.graphics.BeginPaint(form.GetHWND());
    bare.Draw(*context);
    EXPECT_EQ(std::count_if(fake.graphics.log.begin(), fake.graphics.log.end(),
                            [](const std::string& line) {
                                return line.rfind("paint ", 0) == 0 && line != "paint begin";
                            }),
              0);
}

TEST_F(ToolkitTest, ImageStretchesWithTheKeyColourOrCopiesFromTheWindowOrigin) {
    fake.graphics.bitmapSizes = {{136, {29, 30}}};
    CZRImage image(fake.platform);
    image.m_bitmap = platform::LoadOwnedBitmap(fake.graphics, nullptr, 136);
    image.m_imageWidth = 29;
    image.m_imageHeight = 30;
    image.SetBounds(WindowRect{5, 5, 1029, 705});
    auto context = fake.graphics.BeginPaint(form.GetHWND());
    image.Draw(*context);
    image.m_transparent = true;
    image.Draw(*context);
    std::vector<std::string> draws;
    std::copy_if(fake.graphics.log.begin(), fake.graphics.log.end(), std::back_inserter(draws),
                 [](const std::string& line) {
                     return line.rfind("paint ", 0) == 0 && line != "paint begin";
                 });
    EXPECT_EQ(draws, (std::vector<std::string>{
                         "paint stretch bitmap136 from 0,0,29x30 to 0,0,1024x700",
                         "paint transparent bitmap136 from 0,0,29x30 to 5,5,1024x700 key FF80FF"}));
}

class LabelTest : public ToolkitTest {
protected:
    // The text the label draws (each character 10 pixels wide in the fake).
    std::string DrawnText(CZRLabel& shown) {
        fake.graphics.log.clear();
        auto context = fake.graphics.BeginPaint(form.GetHWND());
        shown.Draw(*context);
        for (const std::string& line : fake.graphics.log) {
            if (line.rfind("paint text", 0) == 0) {
                // Skips "paint text ", which is 11 characters long, and leaves the quoted text
                // with its rectangle and font. An empty result means that no text was drawn.
                return line.substr(11);
            }
        }
        return "";
    }
    CZRLabel label{fake.platform};
};

TEST_F(LabelTest, AutoWidthFollowsTheTextUpToItsMaximum) {
    label.SetBounds(WindowRect{10, 0, 20, 30});
    label.SetText(L"abcdefghijklmno", false);  // 150 pixels
    // SetText alone only puts the right edge at the left plus a fixed slack. The next draw
    // measures the text and settles the width, so the label must be drawn before its bounds are
    // read: "abc" then ends at 10 + 3 * 10 = 40.
    EXPECT_EQ(label.GetBounds().right, 10 + kAutoWidthSlack);
    EXPECT_EQ(DrawnText(label),
              "\"abcdefghijklmno\" in 10,5,150x20 format 0 color FFFFFF mode 1 font 20");
    label.SetText(L"abc", false);
    DrawnText(label);
    EXPECT_EQ(label.GetBounds().right, 40);
    label.SetAutoWidth(true, 100);
    // 150 pixels exceed the maximum of 100, so the text is shortened. "abcde..." is 80 wide and
    // not yet past 84, while "abcdef..." is 90 and is taken.
    label.SetText(L"abcdefghijklmno", false);
    // Cut to 100 pixels: "abcdef..." is the first candidate past 100 - 16.
    EXPECT_EQ(DrawnText(label),
              "\"abcdef...\" in 10,5,100x20 format 0 color FFFFFF mode 1 font 20");
}

TEST_F(LabelTest, ShortenToFitTakesTheFirstCandidatePastTheMargin) {
    struct Case {
        int width;
        const wchar_t* text;
        const char* shown;
    };
    // A text that fits is left alone. Otherwise the candidates start at "..." and gain one leading
    // character at a time, until one's width plus 16 exceeds the label's width. At 80, "abc..."
    // gives 60 + 16 = 76 and the search goes on; "abcd..." gives 86 and is taken.
    const Case cases[] = {
        {200, L"abcde", "abcde"},          // fits
        {80, L"abcdefghijkl", "abcd..."},  // 70 + 16 > 80
        {20, L"abcdefghijkl", "..."},      // narrower than "..." itself
        {49, L"abcde", "a..."},            // "..." + 16 fits, "a..." + 16 does not
        {1000, L"abc", "abc"},
    };
    for (const Case& c : cases) {
        CZRLabel fixed(fake.platform);
        fixed.SetBounds(WindowRect{0, 0, c.width, 20});
        // A label follows its text's width by default, as the test above shows. After SetCentered
        // the given width holds, and that is what forces the long texts to be cut.
        fixed.SetCentered();
        fixed.SetText(c.text, false);
        const std::string drawn = DrawnText(fixed);
        // Cuts the line at " in ", which comes before the rectangle, so just the quoted text is
        // compared. It relies on no case text containing that sequence.
        EXPECT_EQ(drawn.substr(0, drawn.find(" in ")), std::string("\"") + c.shown + "\"")
            << c.width;
    }
}

TEST_F(LabelTest, TheFontIsAskedForWithTheChineseCharacterSet) {
    label.SetText(L"x", false);
    DrawnText(label);
    EXPECT_EQ(fake.graphics.lastFont.faceName, L"微软雅黑");
    EXPECT_EQ(fake.graphics.lastFont.charSet, 134);
}

TEST_F(LabelTest, FontSettersMarkTheFontAndRedrawOnlyWhenAsked) {
    form.AddControl(&label);
    label.SetBounds(WindowRect{0, 0, 100, 30});
    label.SetTextColor(0xFFFFFF, true);  // the current colour: nothing at all
    EXPECT_TRUE(fake.windows.redraws.empty());
    label.SetText(L"x", false);
    DrawnText(label);
    // The font exists only after a draw, so the count is taken here and compared after a second
    // draw with nothing changed.
    const int fonts = fake.graphics.liveFonts;
    DrawnText(label);
    EXPECT_EQ(fake.graphics.liveFonts, fonts);  // not rebuilt without a change
    label.SetBold(true, false);
    label.SetUnderline(true, false);
    // Only this third setter asks for a redraw, so the three changes cost one. The next draw then
    // builds a single font with all of them.
    label.SetFontSize(26, nullptr, true);
    EXPECT_EQ(fake.windows.redraws.size(), 1u);
    DrawnText(label);
    EXPECT_NE(std::find(fake.graphics.log.begin(), fake.graphics.log.end(),
                        "font 26 weight 700 underline"),
              fake.graphics.log.end());
    // One live font means that the old one was released when its replacement was made. The text
    // width stays 10 because the fake measures every character as 10 pixels, whatever the font.
    EXPECT_EQ(fake.graphics.liveFonts, 1);
    EXPECT_EQ(label.GetTextWidth(), 10);
}

}  // namespace
