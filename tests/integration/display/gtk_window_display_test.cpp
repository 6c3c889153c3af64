// The Linux window system on a real display with a window manager: the
// queue in a message box's loop, input as messages, synchronous redraws,
// shapes of layered windows, windows parked off the screen and the move drag.

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>

#include "display_fixture.h"

namespace {

// The right and bottom edges are exclusive: a rectangle at x 0 with width 50 covers 0 to 49 and
// not 50. An empty shape covers nothing.
bool Covers(const std::vector<XRectangle>& shape, int x, int y) {
    for (const XRectangle& rect : shape) {
        if (x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height) {
            return true;
        }
    }
    return false;
}

// Returns the last visible dialog among GTK's toplevels, or null if there is none, so the tests
// use it both to reach an open box and to check that the box is gone. Only the list cells are
// freed here. The window still belongs to GTK, and the pointer must not be kept once the box has
// closed.
GtkWindow* OpenDialog() {
    GList* toplevels = gtk_window_list_toplevels();
    GtkWindow* found = nullptr;
    for (GList* item = toplevels; item != nullptr; item = item->next) {
        if (GTK_IS_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
            found = GTK_WINDOW(item->data);
        }
    }
    g_list_free(toplevels);
    return found;
}

// Walks the widget tree depth first and appends labels in the order the children are visited. The
// button test has to come first, because a GtkButton is itself a container: descending into it
// would find its inner label widget and record nothing.
void CollectButtonLabels(GtkWidget* widget, gpointer data) {
    auto* labels = static_cast<std::vector<std::string>*>(data);
    if (GTK_IS_BUTTON(widget)) {
        labels->push_back(gtk_button_get_label(GTK_BUTTON(widget)));
    } else if (GTK_IS_CONTAINER(widget)) {
        gtk_container_foreach(GTK_CONTAINER(widget), &CollectButtonLabels, data);
    }
}

// Keeps a copy of every message the loop shows it. Returning false leaves the message unhandled,
// so recording does not keep it from its window and a test can check the filter and the handlers
// side by side.
struct RecordingFilter : CMessageFilter {
    std::vector<WindowMessage> seen;
    bool PreTranslateMessage(WindowMessage& message) override {
        seen.push_back(message);
        return false;
    }
    // Matches on the id alone, whichever window the message was for. Tests that care about the
    // window go through the list themselves.
    bool Saw(MessageId id) const {
        for (const WindowMessage& message : seen) {
            if (message.message == id) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(DisplayTest, PostedMessagesReachTheFilterAndWindowWhileAMessageBoxIsOpen) {
    WindowHandle window = CreateWindow(100, 100, 200, 100);
    windows.Show(window, SW_SHOWNORMAL);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(window); }));
    bool dialogWasOpen = false;
    std::string title;
    std::vector<std::string> labels;
    int answer = 0;
    // The box is opened from a handler, so its own loop runs nested inside RunMessageLoop. The
    // lambdas capture locals by reference, which holds because the outer loop returns before the
    // test body ends.
    handlers[WM_USER + 1] = [&](const WindowMessage&) {
        // A worker thread posts while the box waits for the player.
        g_timeout_add(
            200,
            [](gpointer data) -> gboolean {
                // A message for no window, posted by a one-shot timer on the loop's own thread. It
                // complements the post from the worker thread below, and no expectation refers to
                // it directly.
                static_cast<platform::IWindowSystem*>(data)->Post(nullptr, WM_NULL, 0, 0);
                return G_SOURCE_REMOVE;
            },
            &windows);
        // The thread may post before the box is built. The message then has to wait in the queue
        // until the box's loop dispatches it, which is what dialogWasOpen verifies.
        std::thread([this, window] { windows.Post(window, WM_USER + 2, 5, 6); }).detach();
        answer = windows.ShowMessageBox(window, L"此操作将退出游戏，是否继续？", L"提示",
                                        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        // Reached only after the box has returned its answer. This quit ends the outer loop, and
        // its code 0 is the value RunMessageLoop is expected to return.
        windows.PostQuit(0);
        return LResult{0};
    };
    // Runs while ShowMessageBox is still on the stack of the other handler, so the dialog can be
    // inspected live. The title is copied into a std::string because GTK owns the original and it
    // goes away with the dialog.
    handlers[WM_USER + 2] = [&](const WindowMessage&) {
        GtkWindow* dialog = OpenDialog();
        dialogWasOpen = dialog != nullptr;
        if (dialog != nullptr) {
            title = gtk_window_get_title(dialog);
            CollectButtonLabels(GTK_WIDGET(dialog), &labels);
        }
        // Enter answers with the default button once the box has the focus.
        g_timeout_add(
            300,
            [](gpointer data) -> gboolean {
                auto* self = static_cast<DisplayTest*>(data);
                self->Key(XK_Return, true);
                self->Key(XK_Return, false);
                return G_SOURCE_REMOVE;
            },
            this);
        return LResult{0};
    };
    RecordingFilter filter;
    windows.Post(window, WM_USER + 1, 0, 0);
    EXPECT_EQ(windows.RunMessageLoop(&filter), 0);
    EXPECT_TRUE(dialogWasOpen);
    EXPECT_TRUE(filter.Saw(WM_USER + 2));
    EXPECT_EQ(title, "提示");
    // The underscore is GTK's mnemonic marker and is part of the label text. The order matters
    // too: Yes comes before No.
    EXPECT_EQ(labels, (std::vector<std::string>{"是(_Y)", "否(_N)"}));
    // MB_DEFBUTTON2 makes the second button the default, and in a Yes/No box that is No, so Enter
    // has to give IDNO.
    EXPECT_EQ(answer, IDNO);
}

TEST_F(DisplayTest, PlainYAndNAnswerAYesNoBoxAgainstItsDefault) {
    WindowHandle window = CreateWindow(100, 100, 200, 100);
    windows.Show(window, SW_SHOWNORMAL);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(window); }));
    struct Case {
        unsigned key;
        std::uint32_t type;
        int answer;
    };
    // Each key answers against the default button, so Enter's answer cannot pass.
    const Case cases[] = {{XK_y, MB_YESNO | MB_DEFBUTTON2, IDYES},
                          {XK_n, MB_YESNO, IDNO},
                          {XK_Y, MB_YESNO | MB_DEFBUTTON2, IDYES}};
    for (const Case& test : cases) {
        int answer = 0;
        // The timers receive the addresses of press and closerId, so both are declared outside the
        // handler, in the loop body, where they stay alive until RunMessageLoop has returned.
        std::pair<DisplayTest*, unsigned> press{this, test.key};
        guint closerId = 0;
        handlers[WM_USER + 1] = [&](const WindowMessage&) {
            g_timeout_add(
                300,
                [](gpointer data) -> gboolean {
                    auto* pressed = static_cast<std::pair<DisplayTest*, unsigned>*>(data);
                    // Only the capital needs Shift. It is held around the key and released
                    // afterwards, so that it does not stay down for whatever input follows.
                    const bool shift = pressed->second == XK_Y;
                    if (shift) {
                        pressed->first->Key(XK_Shift_L, true);
                    }
                    pressed->first->Key(pressed->second, true);
                    pressed->first->Key(pressed->second, false);
                    if (shift) {
                        pressed->first->Key(XK_Shift_L, false);
                    }
                    return G_SOURCE_REMOVE;
                },
                &press);
            // A box that ignores the key is closed (as No) rather than left open.
            const guint closer = g_timeout_add(
                2000,
                [](gpointer data) -> gboolean {
                    if (GtkWindow* dialog = OpenDialog()) {
                        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
                    }
                    *static_cast<guint*>(data) = 0;
                    return G_SOURCE_REMOVE;
                },
                &closerId);
            // The timer cannot fire before this assignment, since no loop runs between the two
            // statements. After that, a nonzero id means the closer is still pending, while the
            // callback sets it to 0 when it has run.
            closerId = closer;
            answer = windows.ShowMessageBox(window, L"是否继续？", L"提示", test.type);
            // When the key works, the box ends long before the 2000 ms are up and the closer must
            // be removed, or it would fire during a later case and close that box. When the closer
            // has already run, its source is gone and removing it again would make GLib complain.
            if (closerId != 0) {
                g_source_remove(closerId);
            }
            windows.PostQuit(0);
            return LResult{0};
        };
        // Each case starts a new loop after the previous one ended with a quit, so the test also
        // relies on a quit being used up by the loop it ends.
        windows.Post(window, WM_USER + 1, 0, 0);
        EXPECT_EQ(windows.RunMessageLoop(nullptr), 0);
        EXPECT_EQ(answer, test.answer) << XKeysymToString(test.key);
        EXPECT_EQ(OpenDialog(), nullptr);
    }
}

TEST_F(DisplayTest, AQuitPostedWhileAMessageBoxIsOpenEndsTheBoxAndTheLoop) {
    WindowHandle window = CreateWindow(100, 100, 200, 100);
    windows.Show(window, SW_SHOWNORMAL);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(window); }));
    int answer = 0;
    // This handler posts no quit of its own. A result of 3 from the outer loop therefore shows
    // that the box's nested loop passed the quit on with its code instead of swallowing it, and
    // IDNO is what the unanswered box returns.
    handlers[WM_USER + 1] = [&](const WindowMessage&) {
        // The session ends while the question waits for the player.
        std::thread([this] { windows.PostQuit(3); }).detach();
        answer = windows.ShowMessageBox(window, L"此操作将退出游戏，是否继续？", L"提示",
                                        MB_YESNO | MB_DEFBUTTON2);
        return LResult{0};
    };
    windows.Post(window, WM_USER + 1, 0, 0);
    EXPECT_EQ(windows.RunMessageLoop(nullptr), 3);
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(OpenDialog(), nullptr);
}

TEST_F(DisplayTest, PointerAndKeysBecomeMessagesThroughTheFilter) {
    WindowHandle window = CreateWindow(100, 100, 200, 100);
    windows.Show(window, SW_SHOWNORMAL);
    // Being viewable is not enough here: key presses go to the window that has the focus, so the
    // script waits for the activation message as well.
    ASSERT_TRUE(PumpUntil([&] { return Viewable(window) && !MessagesOf(WM_ACTIVATE).empty(); }));
    EXPECT_EQ(MessagesOf(WM_ACTIVATE).back().wParam, 1u);
    RecordingFilter filter;
    // The filter is the running loop's; a nested loop sees it too.
    handlers[WM_USER] = [&](const WindowMessage&) {
        // The window's origin is at 100,100, so the screen point 150,130 becomes the client point
        // 50,30 that is checked after the loop.
        MovePointer(150, 130);
        PumpUntil([&] { return !MessagesOf(WM_MOUSEMOVE).empty(); });
        Button(1, true);
        Button(1, false);
        // Waiting for each release keeps the clicks apart as messages, yet returns as soon as it
        // arrives, so the second press still falls within the double-click time. Releases are
        // counted because both clicks produce one, while the second press arrives as
        // WM_LBUTTONDBLCLK.
        PumpUntil([&] { return !MessagesOf(WM_LBUTTONUP).empty(); });
        Button(1, true);
        Button(1, false);
        PumpUntil([&] { return MessagesOf(WM_LBUTTONUP).size() == 2; });
        // Control goes down before C and up after it, so it is held when the handler for C asks
        // for its state. The two releases make the two WM_KEYUP messages awaited below.
        Key(XK_Control_L, true);
        Key(XK_c, true);
        Key(XK_c, false);
        Key(XK_Control_L, false);
        PumpUntil([&] { return MessagesOf(WM_KEYUP).size() == 2; });
        // One request covers one hover and one leave. The pointer rests inside the window, so the
        // hover is due after 500 ms, well within the 2000 ms limit, and the 700 ms pump that
        // follows is long enough for an unwanted second one to show up.
        windows.TrackMouse(window, TME_HOVER | TME_LEAVE, 500);
        PumpUntil([&] { return !MessagesOf(WM_MOUSEHOVER).empty(); }, 2000);
        Pump(700);  // a second hover would come now
        // The window spans 100 to 300 across and 100 to 200 down, so 10,10 is outside and causes
        // the leave. The next two moves go in and out again, which must stay silent because the
        // request is spent.
        MovePointer(10, 10);
        PumpUntil([&] { return !MessagesOf(WM_MOUSELEAVE).empty(); });
        MovePointer(160, 140);
        MovePointer(20, 10);
        Pump(200);  // no second leave without a new request
        windows.PostQuit(0);
        return LResult{0};
    };
    // Starts at 0 so that the final check fails if the C key never arrives. A held key sets the
    // top bit of the 16-bit state, which makes the value negative.
    std::int16_t controlAtC = 0;
    handlers[WM_KEYDOWN] = [&](const WindowMessage& message) {
        // Letter keys are identified by their capital even without Shift, so pressing XK_c arrives
        // as 'C'.
        if (message.wParam == 'C') {
            controlAtC = windows.GetKeyState(VK_CONTROL);
        }
        return LResult{0};
    };
    windows.Post(window, WM_USER, 0, 0);
    windows.RunMessageLoop(&filter);

    const auto moves = MessagesOf(WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(PointX(moves.front().lParam), 50);
    EXPECT_EQ(PointY(moves.front().lParam), 30);
    const auto downs = MessagesOf(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam & MK_LBUTTON, static_cast<WParam>(MK_LBUTTON));
    EXPECT_EQ(PointX(downs[0].lParam), 50);
    // The second press of a quick pair is the double click, as with CS_DBLCLKS.
    EXPECT_EQ(MessagesOf(WM_LBUTTONDBLCLK).size(), 1u);
    EXPECT_EQ(MessagesOf(WM_LBUTTONUP).size(), 2u);
    const auto keys = MessagesOf(WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].wParam, static_cast<WParam>(VK_CONTROL));
    EXPECT_EQ(keys[1].wParam, static_cast<WParam>('C'));
    EXPECT_LT(controlAtC, 0);
    EXPECT_EQ(MessagesOf(WM_MOUSEHOVER).size(), 1u);
    const auto leaves = MessagesOf(WM_MOUSELEAVE);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].lParam, 0);
    EXPECT_TRUE(filter.Saw(WM_MOUSEMOVE));
    EXPECT_TRUE(filter.Saw(WM_LBUTTONDOWN));
    EXPECT_TRUE(filter.Saw(WM_KEYDOWN));
    EXPECT_TRUE(filter.Saw(WM_MOUSELEAVE));
}

TEST_F(DisplayTest, RedrawWithUpdateNowPutsTheNewPixelsOnScreenBeforeReturning) {
    WindowHandle window = CreateWindow(100, 100, 120, 80);
    fill[window] = 0x2040C0;
    windows.Show(window, SW_SHOWNORMAL);
    // The first colour must really be on the screen before it is changed, as the last two checks
    // look for it in the pixels that were not redrawn.
    ASSERT_TRUE(PumpUntil([&] { return Viewable(window) && PixelAt(window, 5, 5) == 0x2040C0; }));
    fill[window] = 0xC08010;
    // These are edges, not a position and a size. The point 35,15 lies past the right edge at 30
    // and must keep its old colour, though it would be inside an area 30 wide starting at 10.
    WindowRect area{10, 10, 30, 30};
    ASSERT_TRUE(windows.RedrawWindow(window, &area, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW));
    // No main loop ran in between.
    EXPECT_EQ(PixelAt(window, 15, 15), 0xC08010u);
    // Outside the area the earlier picture stays.
    EXPECT_EQ(PixelAt(window, 5, 5), 0x2040C0u);
    EXPECT_EQ(PixelAt(window, 35, 15), 0x2040C0u);
}

TEST_F(DisplayTest, LayeredWindowShapesFollowAlphaKeyColourAndChildren) {
    // Per-pixel alpha: only the opaque left half is inside the window.
    WindowHandle skin = CreateWindow(0, 0, 100, 60, WS_EX_LAYERED | WS_EX_TOOLWINDOW);
    platform::PixelImage image;
    // The pitch is in bytes: 100 pixels of 4 bytes make 400. The buffer starts as all zeros, so
    // each pixel the loop does not touch keeps alpha 0 and falls outside the shape.
    image.width = 100, image.height = 60, image.pitch = 400;
    image.bytes.assign(400 * 60, 0);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 50; ++x) {
            std::uint8_t* pixel = &image.bytes[static_cast<std::size_t>(y * 400 + x * 4)];
            // The bytes run blue, green, red, alpha, so this is opaque red, read back from the
            // screen as 0xFF0000. The last pixel written, x 49 and y 59, starts at byte 59 * 400 +
            // 49 * 4 = 23796 of 24000.
            pixel[2] = 255, pixel[3] = 255;
        }
    }
    BitmapHandle picture = graphics.CreateAlphaBitmap(image);
    auto screen = graphics.GetWindowContext(skin);
    auto memory = graphics.CreateMemoryContext(screen.get());
    memory->SelectBitmap(picture);
    const WindowPoint position{300, 200};
    // Position, size and picture are all set before the window is shown, so it is mapped with its
    // shape already known.
    ASSERT_TRUE(graphics.UpdateLayeredWindow(skin, &position, WindowSize{100, 60}, *memory,
                                             WindowPoint{0, 0}, platform::BlendFunction{}));
    windows.Show(skin, SW_SHOWNA);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(skin); }));
    auto shape = BoundingShape(skin);
    EXPECT_TRUE(Covers(shape, 0, 0));
    // 49,59 is the last opaque pixel and 50,0 the first transparent column, so the pair pins the
    // border of the shape to the exact pixel.
    EXPECT_TRUE(Covers(shape, 49, 59));
    EXPECT_FALSE(Covers(shape, 50, 0));
    EXPECT_FALSE(Covers(shape, 99, 30));
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(skin, 10, 10) == 0xFF0000u; }));

    // Colour key: the key-colour background is out, the painted bar and the
    // registered child are in.
    WindowHandle login = CreateWindow(400, 300, 100, 60, WS_EX_LAYERED | WS_EX_TOOLWINDOW);
    ASSERT_TRUE(graphics.SetLayeredAttributes(login, kKeyColor, 0, LWA_COLORKEY));
    handlers[WM_PAINT] = [&](const WindowMessage& message) {
        auto context = graphics.BeginPaint(message.hwnd);
        platform::BitmapPixels pixels;
        pixels.width = 2, pixels.height = 1;
        // A bitmap two pixels wide serves as a palette: source x 0 is the key colour and source x
        // 1 is green. Each StretchBlt below enlarges one of these pixels to a whole rectangle.
        pixels.bgr = {255, 128, 255, 0, 200, 0};  // the key colour, then green
        BitmapHandle bitmap = graphics.CreateKeyedBitmap(pixels);
        auto source = graphics.CreateMemoryContext(context.get());
        source->SelectBitmap(bitmap);
        // The background goes first, since it covers the whole window and would wipe out the bar.
        // The bar then fills x 0 to 29 and y 20 to 29.
        context->StretchBlt(0, 0, 100, 60, *source, 0, 0, 1, 1, SRCCOPY);
        context->StretchBlt(0, 20, 30, 10, *source, 1, 0, 1, 1, SRCCOPY);
        graphics.DeleteBitmap(bitmap);
        return LResult{0};
    };
    GtkWidget* child = gtk_drawing_area_new();
    gtk_widget_set_size_request(child, 20, 20);
    // The child occupies x 70 to 89 and y 30 to 49, over background in the key colour. The point
    // 75,35 can thus be in the shape only because of the child, not because of anything painted
    // there.
    gtk_fixed_put(windows.ChildContainer(login), child, 70, 30);
    gtk_widget_show(child);
    ASSERT_NE(windows.RegisterChild(login, child), nullptr);
    windows.Show(login, SW_SHOWNA);
    windows.Update(login);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(login); }));
    Pump(100);
    shape = BoundingShape(login);
    EXPECT_FALSE(Covers(shape, 5, 5));
    EXPECT_TRUE(Covers(shape, 5, 25));
    EXPECT_FALSE(Covers(shape, 35, 25));
    EXPECT_TRUE(Covers(shape, 75, 35));
    EXPECT_FALSE(Covers(shape, 95, 55));
    graphics.DeleteBitmap(picture);
}

TEST_F(DisplayTest, WindowOffTheScreenShowsNothingUntilMovedIntoView) {
    WindowHandle window = CreateWindow(0, 0, 103, 70, WS_EX_TOOLWINDOW);
    fill[window] = 0x00FF00;
    // SWP_NOSIZE makes the two zeros for the size irrelevant, so the window stays 103 by 70 and
    // lies wholly off the screen.
    windows.SetPosition(window, InsertAfterTop(), -2000, -2000, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    windows.Show(window, SW_SHOWNORMAL);
    windows.Update(window);
    // A fixed wait, because the check is that something does not happen and there is no condition
    // to poll for.
    Pump(500);
    // Visible in the sense of the window system's interface, although X does not report the window
    // as viewable. Callers must keep seeing the state they asked for, wherever the window is
    // parked.
    EXPECT_TRUE(windows.IsVisible(window));
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(input, XidOf(window), &attributes), 0);
    EXPECT_NE(attributes.map_state, IsViewable);

    // The move alone has to bring the window up, as Show is not called again. With SWP_NOZORDER
    // the insert-after argument plays no part.
    windows.SetPosition(window, InsertAfterTop(), 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(window); }));
    int x = 0, y = 0;
    ASSERT_TRUE(PumpUntil([&] { return ScreenOrigin(window, x, y) && x == 200 && y == 150; }));
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(window, 50, 30) == 0x00FF00; }));
    EXPECT_TRUE(windows.IsVisible(window));
}

TEST_F(DisplayTest, MoveDragMovesTheWindowAndItsFollowerWhileTheButtonIsHeld) {
    WindowHandle leader = CreateWindow(100, 100, 200, 150);
    WindowHandle follower = CreateWindow(100, 100, 40, 40, WS_EX_TOOLWINDOW);
    handlers[WM_LBUTTONDOWN] = [&](const WindowMessage& message) {
        // Handlers are set per message and not per window, so each has to check which window the
        // message is for.
        if (message.hwnd == leader) {
            // Send runs the move command from within the button press, while the button is still
            // down, which is the state the drag starts from.
            windows.Send(leader, WM_SYSCOMMAND, kMoveByCaption, 0);
        }
        return LResult{0};
    };
    handlers[WM_MOVE] = [&](const WindowMessage& message) {
        // Only the leader's moves are passed on; reacting to the follower's own WM_MOVE would
        // position it once more from inside its own move. SWP_NOACTIVATE keeps the activation from
        // jumping to the follower during the drag.
        if (message.hwnd == leader) {
            WindowPoint origin;
            windows.ClientToScreen(leader, origin);
            windows.SetPosition(follower, InsertAfterTop(), origin.x, origin.y, 0, 0,
                                SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return LResult{0};
    };
    windows.Show(leader, SW_SHOWNORMAL);
    windows.Show(follower, SW_SHOWNA);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(leader) && Viewable(follower); }));
    Pump(200);
    MovePointer(150, 150);
    Pump(100);
    Button(1, true);
    Pump(100);
    for (int step = 1; step <= 10; ++step) {
        // The last step puts the pointer at 250,200, which is 100 right of and 50 below the press
        // at 150,150. The leader started at 100,100 and so must end at 200,150.
        MovePointer(150 + 10 * step, 150 + 5 * step);
        Pump(30);
    }
    int followerX = 0, followerY = 0;
    // Still held: the follower is already where the leader went.
    EXPECT_TRUE(PumpUntil([&] {
        return ScreenOrigin(follower, followerX, followerY) && followerX == 200 && followerY == 150;
    }));
    int leaderX = 0, leaderY = 0;
    EXPECT_TRUE(PumpUntil([&] {
        return ScreenOrigin(leader, leaderX, leaderY) && leaderX == 200 && leaderY == 150;
    }));
    Button(1, false);
    Pump(100);
    // The pointer moves far away with the button up. A drag that had not ended would take the
    // leader along, and the positions read next would differ from 200,150.
    MovePointer(400, 400);
    Pump(100);
    // The drag is over: the window no longer follows the pointer.
    EXPECT_TRUE(ScreenOrigin(leader, leaderX, leaderY));
    EXPECT_EQ(leaderX, 200);
    EXPECT_EQ(leaderY, 150);
    // The release that ends the drag belongs to the move itself and is not delivered to the window
    // as a message.
    EXPECT_TRUE(MessagesOf(WM_LBUTTONUP).empty());
}

// The position of the window's frame (its ancestor below the root) in the
// stacking order, bottom first.
int StackingIndex(Display* display, ::Window window) {
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    // A window manager may put the window inside frames of its own, so this climbs until the
    // parent is the root. Each query allocates a new list of children, which is freed at once
    // because only the parent matters here. A failed query gives -1.
    for (;;) {
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
            return -1;
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root) {
            break;
        }
        window = parent;
    }
    XQueryTree(display, root, &root, &parent, &children, &count);
    int index = -1;
    for (unsigned i = 0; i < count; ++i) {
        // X lists the children from bottom to top, so a larger index means nearer to the viewer.
        // The result stays -1 if the frame is not among them.
        if (children[i] == window) {
            index = static_cast<int>(i);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return index;
}

TEST_F(DisplayTest, ClickThroughTheKeyReachesTheSkinAndTheKeyedWindowStaysAbove) {
    WindowHandle skin = CreateWindow(200, 200, 300, 200, WS_EX_LAYERED | WS_EX_TOOLWINDOW);
    platform::PixelImage image;
    image.width = 300, image.height = 200, image.pitch = 1200;
    image.bytes.assign(1200 * 200, 200);  // opaque grey, premultiplied
    BitmapHandle picture = graphics.CreateAlphaBitmap(image);
    auto memory = graphics.CreateMemoryContext(nullptr);
    memory->SelectBitmap(picture);
    const WindowPoint position{200, 200};
    ASSERT_TRUE(graphics.UpdateLayeredWindow(skin, &position, WindowSize{300, 200}, *memory,
                                             WindowPoint{0, 0}, platform::BlendFunction{}));
    // Lies exactly over the skin, with the same origin and size, so what a click hits depends only
    // on the stacking order and on the keyed window's shape.
    WindowHandle login = CreateWindow(200, 200, 300, 200, WS_EX_LAYERED | WS_EX_TOOLWINDOW);
    ASSERT_TRUE(graphics.SetLayeredAttributes(login, kKeyColor, 0, LWA_COLORKEY));
    handlers[WM_PAINT] = [&](const WindowMessage& message) {
        auto context = graphics.BeginPaint(message.hwnd);
        platform::BitmapPixels pixels;
        pixels.width = 2, pixels.height = 1;
        pixels.bgr = {255, 128, 255, 0, 200, 0};
        BitmapHandle bitmap = graphics.CreateKeyedBitmap(pixels);
        auto source = graphics.CreateMemoryContext(context.get());
        source->SelectBitmap(bitmap);
        context->StretchBlt(0, 0, 300, 200, *source, 0, 0, 1, 1, SRCCOPY);
        // Green fills only the top strip, y 0 to 19. Below it the window keeps the key colour and
        // is see-through.
        context->StretchBlt(0, 0, 300, 20, *source, 1, 0, 1, 1, SRCCOPY);
        graphics.DeleteBitmap(bitmap);
        return LResult{0};
    };
    // The skin's activation brings the keyed window back on top of it.
    handlers[WM_ACTIVATE] = [&](const WindowMessage& message) {
        // Restricted to the skin becoming active (wParam 1). SWP_NOACTIVATE lets the keyed window
        // rise without taking the activation away from the skin.
        if (message.hwnd == skin && message.wParam == 1) {
            WindowPoint origin;
            windows.ClientToScreen(skin, origin);
            windows.SetPosition(login, InsertAfterTop(), origin.x, origin.y, 0, 0,
                                SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return LResult{0};
    };
    windows.Show(skin, SW_SHOWNORMAL);
    windows.Show(login, SW_SHOWNA);
    windows.Update(login);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(skin) && Viewable(login); }));
    Pump(300);
    // In client coordinates this is 150,100, below the green strip. The later point 350,210 is
    // 150,10 and falls on the strip.
    MovePointer(350, 300);  // a see-through point of the keyed window
    Pump(50);
    Button(1, true);
    Button(1, false);
    ASSERT_TRUE(PumpUntil([&] { return !MessagesOf(WM_LBUTTONUP).empty(); }));
    // Gives the activation and the restacking time to finish, and lets a stray second press arrive
    // before exactly one is asserted.
    Pump(500);
    const auto presses = MessagesOf(WM_LBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].hwnd, skin);
    EXPECT_GT(StackingIndex(input, XidOf(login)), StackingIndex(input, XidOf(skin)));
    // A press on the keyed window's own pixels is its own.
    MovePointer(350, 210);
    Pump(50);
    Button(1, true);
    Button(1, false);
    ASSERT_TRUE(PumpUntil([&] { return MessagesOf(WM_LBUTTONUP).size() == 2; }));
    EXPECT_EQ(MessagesOf(WM_LBUTTONDOWN).back().hwnd, login);
    graphics.DeleteBitmap(picture);
}

TEST_F(DisplayTest, StyleBitsReachTheWindowManager) {
    WindowHandle tool = CreateWindow(100, 100, 50, 50, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    WindowHandle app = CreateWindow(200, 100, 50, 50, WS_EX_TOOLWINDOW);
    windows.Show(tool, SW_SHOWNA);
    windows.Show(app, SW_SHOWNA);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(tool) && Viewable(app); }));
    // Replaces the whole extended style, so WS_EX_TOOLWINDOW is dropped along with setting the new
    // bit. The window is already mapped, so the change must reach the window manager on a live
    // window and take the skip-taskbar state away.
    windows.SetLong(app, GWL_EXSTYLE, WS_EX_APPWINDOW);
    ASSERT_TRUE(PumpUntil([&] {
        const auto states = WindowStates(input, XidOf(tool));
        return Has(states, "_NET_WM_STATE_SKIP_TASKBAR") && Has(states, "_NET_WM_STATE_ABOVE") &&
               !Has(WindowStates(input, XidOf(app)), "_NET_WM_STATE_SKIP_TASKBAR");
    }));
    windows.Show(app, SW_MINIMIZE);
    EXPECT_TRUE(
        PumpUntil([&] { return Has(WindowStates(input, XidOf(app)), "_NET_WM_STATE_HIDDEN"); }));
    // Minimising changes the state the window manager reports, yet the window still counts as
    // visible, as an iconic window does on Windows.
    EXPECT_TRUE(windows.IsVisible(app));
}

TEST_F(DisplayTest, KeysOfAFocusedChildReachItAndTheFilterCarriesItsHandle) {
    WindowHandle window = CreateWindow(100, 100, 300, 100);
    GtkWidget* entry = gtk_entry_new();
    gtk_widget_set_size_request(entry, 200, 30);
    gtk_fixed_put(windows.ChildContainer(window), entry, 50, 40);
    gtk_widget_show(entry);
    WindowHandle child = windows.RegisterChild(window, entry);
    ASSERT_NE(child, nullptr);
    windows.Show(window, SW_SHOWNORMAL);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(window) && !MessagesOf(WM_ACTIVATE).empty(); }));
    gtk_widget_grab_focus(entry);
    RecordingFilter filter;
    handlers[WM_USER] = [&](const WindowMessage&) {
        // The entry starts at 50,40 in a window at 100,100 and asks for 200 by 30, so on the
        // screen it covers 150 to 350 across and 140 to 170 down.
        MovePointer(200, 150);  // inside the entry
        Pump(50);
        Button(1, true);
        Button(1, false);
        // The window manager holds presses back a moment (its own click
        // bindings), keys not.
        PumpUntil([&] { return filter.Saw(WM_LBUTTONUP); });
        Key(XK_a, true);
        Key(XK_a, false);
        // Delete gives the filter a key that leaves the text alone. The child therefore gets three
        // key presses while the entry ends up with two letters.
        Key(XK_Delete, true);
        Key(XK_Delete, false);
        Key(XK_b, true);
        Key(XK_b, false);
        PumpUntil([&] { return std::string(gtk_entry_get_text(GTK_ENTRY(entry))) == "ab"; });
        windows.PostQuit(0);
        return LResult{0};
    };
    windows.Post(window, WM_USER, 0, 0);
    windows.RunMessageLoop(&filter);
    // GTK delivered the keys to the entry itself (Delete at the end of the
    // text removes nothing).
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "ab");
    int childKeys = 0, childPresses = 0;
    for (const WindowMessage& message : filter.seen) {
        childKeys += message.hwnd == child && message.message == WM_KEYDOWN ? 1 : 0;
        childPresses += message.hwnd == child && message.message == WM_LBUTTONDOWN ? 1 : 0;
    }
    EXPECT_EQ(childKeys, 3);
    EXPECT_EQ(childPresses, 1);

    // Presses in the child are the child's, not the window's.
    EXPECT_TRUE(MessagesOf(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(windows.IsVisible(child));
    // Only the parent is hidden. The child has to report itself invisible because its window is,
    // though nobody hid it directly.
    windows.Show(window, SW_HIDE);
    EXPECT_FALSE(windows.IsVisible(child));
}

TEST_F(DisplayTest, WorkAreaAndMonitorAreaAreThePrimaryMonitors) {
    const WindowRect area = windows.GetWorkArea();
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 0);
    // The test needs a display of exactly 1280 by 1024 with no panel reserving space, since the
    // work area is expected to span all of it.
    EXPECT_EQ(area.right, 1280);
    EXPECT_EQ(area.bottom, 1024);

    // One monitor: the primary one, for no window, for a window made and
    // not yet placed, and for a window placed partly off the screen.
    const WindowHandle fresh = CreateWindow(-500, -500, 200, 100);
    const WindowHandle placed = CreateWindow(0, 0, 200, 100);
    // Leaves the window at -150 to 50 across and 900 to 1000 down, so only its right 50 pixels are
    // on the screen.
    windows.SetPosition(placed, nullptr, -150, 900, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The cast gives the three entries one type; a bare nullptr would keep the compiler from
    // deducing the list's element type.
    for (WindowHandle window : {static_cast<WindowHandle>(nullptr), fresh, placed}) {
        const MonitorArea monitor = windows.GetMonitorArea(window);
        EXPECT_EQ(monitor.monitor.left, 0);
        EXPECT_EQ(monitor.monitor.top, 0);
        EXPECT_EQ(monitor.monitor.right, 1280);
        EXPECT_EQ(monitor.monitor.bottom, 1024);
        EXPECT_EQ(monitor.work.right, area.right);
        EXPECT_EQ(monitor.work.bottom, area.bottom);
    }
}

}  // namespace
