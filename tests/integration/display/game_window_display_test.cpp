// The window system as the game window uses it, on a display with a window
// manager: a borderless popup of the shared class with the system menu and
// minimise styles, filling the work area and centred, with a taskbar entry
// and the program's icon, painted through WM_PAINT; minimised, hidden into
// the notification area and shown again; asked to close by the window
// manager; dragged by its title bar; and destroyed with its browser inside.

#include <X11/Xatom.h>

#include <string>

#include "display_fixture.h"
#include "integration/temp_folder.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/web/webkit_browser_factory.h"

namespace {

constexpr int kStoredWidth = 1250, kStoredHeight = 700;
constexpr WParam kMoveByTitleBar = 0xF011;

// A client message to the window manager about the window, as a pager or
// taskbar sends it.
void AskWindowManager(Display* display, ::Window window, const char* message, long first,
                      long second) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, message, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    // Window managers listen on the root window with these two masks, so the message goes there
    // and names the window it is about, rather than going to the window itself.
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

// The first long of a cardinal property; -1 when the window has none.
long CardinalProperty(Display* display, ::Window window, const char* name, Atom type,
                      unsigned long* count = nullptr, std::vector<long>* all = nullptr) {
    Atom actualType = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long first = -1;
    // The length counts 32-bit units, so 1 << 20 leaves ample room for the largest property read
    // here: the four icons take 258 + 1026 + 2306 + 65538 = 69128.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 20, False,
                           type, &actualType, &format, &items, &after, &data) == Success &&
        data != nullptr && items > 0) {
        // Xlib hands out items of format 32 as C longs, even where a long has 64 bits, so the data
        // must not be read as 32-bit integers.
        const long* values = reinterpret_cast<const long*>(data);
        first = values[0];
        if (all != nullptr) {
            all->assign(values, values + items);
        }
    }
    if (count != nullptr) {
        *count = items;
    }
    if (data != nullptr) {
        XFree(data);
    }
    return first;
}

// The value that ICCCM gives WM_STATE for a minimised window.
constexpr long kIconicState = 3;

// Sets up the game's window on top of the base fixture and shares its procedure, so recorded
// messages, handlers and fill work for it too. The helpers judge by what the X server and the
// window manager report, not by what the window system under test believes.
class GameWindowTest : public DisplayTest {
protected:
    void SetUp() override {
        // Has to come first: it starts the toolkit and sets s_current, which the procedure needs
        // as soon as the window is created.
        DisplayTest::SetUp();
        platform::WindowClassInfo info;
        info.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        info.procedure = &DisplayTest::Procedure;
        info.iconResourceId = 151;
        info.className = L"TarvolenGame";
        ASSERT_TRUE(windows.RegisterSharedClass(info));
        game = windows.CreateNativeWindow(0, L"TarvolenGame", L"Tarvolen", WS_POPUP, 0, 0,
                                          kStoredWidth, kStoredHeight, nullptr, nullptr, nullptr);
        ASSERT_NE(game, nullptr);
        // What the game window does to its style after creation.
        const auto style = static_cast<std::uint32_t>(windows.GetLong(game, GWL_STYLE));
        // The mask clears the bits 0x00C50000, which are caption, sizing frame and maximise box,
        // and the second value sets system menu and minimise box. WS_POPUP, 0x80000000, thus
        // becomes 0x800A0000.
        windows.SetLong(game, GWL_STYLE,
                        static_cast<std::int32_t>((style & 0xFF3AFFFFu) | 0x000A0000u));
        fill[game] = 0x3060A0;
    }

    void FillWorkArea() {
        const WindowRect work = windows.GetWorkArea();
        // right and bottom serve as width and height, which fits because the work area starts at
        // 0, 0.
        windows.SetPosition(game, InsertAfterTop(), 0, 0, work.right, work.bottom, SWP_SHOWWINDOW);
        windows.Show(game, SW_SHOWNORMAL);
        windows.Update(game);
    }

    void Centre() {
        const WindowRect work = windows.GetWorkArea();
        // On the 1280 x 1024 work area this gives (1280 - 1250) / 2 = 15 and (1024 - 700) / 2 =
        // 162, the position the tests expect.
        windows.SetPosition(game, InsertAfterTop(), (work.right - kStoredWidth) / 2,
                            (work.bottom - kStoredHeight) / 2, kStoredWidth, kStoredHeight,
                            SWP_SHOWWINDOW);
        windows.Show(game, SW_SHOWNORMAL);
        windows.Update(game);
    }

    bool PlacedAt(int x, int y, int width, int height) {
        XWindowAttributes attributes;
        int screenX = 0, screenY = 0;
        // The order of the terms matters: ScreenOrigin and XGetWindowAttributes fill the variables
        // that the later terms compare. Only the size is taken from the attributes, as their
        // position is relative to the parent.
        return Viewable(game) && ScreenOrigin(game, screenX, screenY) &&
               XGetWindowAttributes(input, XidOf(game), &attributes) != 0 && screenX == x &&
               screenY == y && attributes.width == width && attributes.height == height;
    }

    // The property's type is WM_STATE itself and not a cardinal, so any type is accepted. A window
    // without the property gives -1, which counts as not minimised.
    long WmState() { return CardinalProperty(input, XidOf(game), "WM_STATE", AnyPropertyType); }
    // Both signs must agree, the older WM_STATE and the _NET_WM_STATE atom, so that a wait does
    // not end while the window manager has set only one of them.
    bool Iconic() {
        return WmState() == kIconicState &&
               Has(WindowStates(input, XidOf(game)), "_NET_WM_STATE_HIDDEN");
    }
    bool Shown() {
        return Viewable(game) && WmState() != kIconicState &&
               !Has(WindowStates(input, XidOf(game)), "_NET_WM_STATE_HIDDEN");
    }

    WindowHandle game = nullptr;
};

TEST_F(GameWindowTest, FillsTheWorkAreaAndCentresWithATaskbarEntryTheIconAndItsPicture) {
    EXPECT_EQ(static_cast<std::uint32_t>(windows.GetLong(game, GWL_STYLE)),
              static_cast<std::uint32_t>(WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX));
    FillWorkArea();
    // The window manager takes part in placing the window, so the result is waited for. The fixed
    // size is that of the whole private display.
    ASSERT_TRUE(PumpUntil([&] { return PlacedAt(0, 0, 1280, 1024); }));
    EXPECT_EQ(static_cast<std::uint32_t>(windows.GetLong(game, GWL_STYLE)),
              static_cast<std::uint32_t>(WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE));
    // No frame from the window manager, an entry in the taskbar.
    std::vector<long> extents;
    CardinalProperty(input, XidOf(game), "_NET_FRAME_EXTENTS", XA_CARDINAL, nullptr, &extents);
    // Left, right, top and bottom widths of the frame; a window without the property would leave
    // the list empty and fail.
    EXPECT_EQ(extents, (std::vector<long>{0, 0, 0, 0}));
    EXPECT_FALSE(Has(WindowStates(input, XidOf(game)), "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(game, 640, 500) == 0x3060A0; }));
    // The program's icon in every size it has, for the taskbar to pick.
    std::vector<long> icon;
    CardinalProperty(input, XidOf(game), "_NET_WM_ICON", XA_CARDINAL, nullptr, &icon);
    std::vector<long> widths;
    // Each icon is its width, its height and then width * height pixels. The 16 x 16 one takes 2 +
    // 256 = 258 items, so the 32 x 32 one starts at index 258 and the next at 258 + 1026 = 1284.
    for (std::size_t at = 0; at + 1 < icon.size(); at += 2 + icon[at] * icon[at + 1]) {
        widths.push_back(icon[at]);
    }
    EXPECT_EQ(widths, (std::vector<long>{16, 32, 48, 256}));

    Centre();
    EXPECT_TRUE(PumpUntil([&] { return PlacedAt(15, 162, kStoredWidth, kStoredHeight); }));
    // Close to the lower right corner of the 1250 x 700 window, so the fill must reach across the
    // new size.
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(game, 1200, 650) == 0x3060A0; }));
    FillWorkArea();
    EXPECT_TRUE(PumpUntil([&] { return PlacedAt(0, 0, 1280, 1024); }));
}

TEST_F(GameWindowTest, MinimisedHiddenAndShownAgainAsTheCommandsSay) {
    FillWorkArea();
    ASSERT_TRUE(PumpUntil([&] { return Shown(); }));
    // The minimise button, then the taskbar entry.
    windows.Show(game, SW_MINIMIZE);
    EXPECT_TRUE(PumpUntil([&] { return Iconic(); }));
    // Minimised is not hidden: the window still counts as visible, as it does on Windows.
    EXPECT_TRUE(windows.IsVisible(game));
    // Lets late events from the window manager arrive, so that the next request meets a settled
    // window.
    Pump(200);
    // The 2 marks the request as coming from a pager or taskbar, that is, from the user directly.
    AskWindowManager(input, XidOf(game), "_NET_ACTIVE_WINDOW", 2, CurrentTime);
    EXPECT_TRUE(PumpUntil([&] { return Shown(); }));
    Pump(200);
    // The tray button, then the tray icon's click.
    windows.Show(game, SW_HIDE);
    EXPECT_TRUE(PumpUntil([&] { return !Viewable(game); }));
    EXPECT_FALSE(windows.IsVisible(game));

    windows.Show(game, SW_SHOW);
    EXPECT_TRUE(PumpUntil([&] { return Shown(); }));
    Pump(300);
    // Checked again after the pause, because a late event could still minimise or hide the window
    // that was just shown.
    EXPECT_TRUE(Shown());
    // Hidden while minimised, it comes back minimised, as Windows keeps the
    // state; the tray menu's open (SW_SHOWNORMAL) restores it.
    windows.Show(game, SW_MINIMIZE);
    EXPECT_TRUE(PumpUntil([&] { return Iconic(); }));
    windows.Show(game, SW_HIDE);
    // A minimised window is not viewable to begin with, so that test alone would pass at once.
    // That WM_STATE is no longer iconic shows that the window was really withdrawn.
    EXPECT_TRUE(PumpUntil([&] { return WmState() != kIconicState && !Viewable(game); }));
    windows.Show(game, SW_SHOW);
    EXPECT_TRUE(PumpUntil([&] { return Iconic(); }));
    windows.Show(game, SW_SHOWNORMAL);
    EXPECT_TRUE(PumpUntil([&] { return Shown(); }));
    // Going through minimised and hidden must not have cost the window its place and size.
    EXPECT_TRUE(PumpUntil([&] { return PlacedAt(0, 0, 1280, 1024); }));
}

TEST_F(GameWindowTest, CloseByTheWindowManagerAsksTheWindowWhichMayRefuse) {
    FillWorkArea();
    ASSERT_TRUE(PumpUntil([&] { return Shown(); }));
    bool agree = false;
    // Takes the place of the default handling, so the window goes only when the handler destroys
    // it. agree is captured by reference, so changing it later switches the same handler from
    // refusing to agreeing.
    handlers[WM_CLOSE] = [&](const WindowMessage& message) {
        if (agree) {
            windows.DestroyNativeWindow(message.hwnd);
        }
        return LResult{0};
    };
    const ::Window xid = XidOf(game);
    // The two values are swapped compared with _NET_ACTIVE_WINDOW: here the time comes first and
    // the source second.
    AskWindowManager(input, xid, "_NET_CLOSE_WINDOW", CurrentTime, 2);
    ASSERT_TRUE(PumpUntil([&] { return MessagesOf(WM_CLOSE).size() == 1; }));
    Pump(200);
    // After a refusal the window must still be shown, and the pause before gives a wrong close
    // time to take effect.
    EXPECT_TRUE(Shown());
    agree = true;
    AskWindowManager(input, xid, "_NET_CLOSE_WINDOW", CurrentTime, 2);
    EXPECT_TRUE(PumpUntil([&] { return !MessagesOf(WM_DESTROY).empty(); }));
    // The handle no longer leads to a widget once the window is destroyed.
    EXPECT_EQ(windows.WidgetOf(game), nullptr);
}

TEST_F(GameWindowTest, TitleBarDragsTheCentredWindowAndDoubleClicksReachIt) {
    handlers[WM_LBUTTONDOWN] = [&](const WindowMessage& message) {
        if (PointY(message.lParam) < 27) {
            // No handler is set for WM_SYSCOMMAND, so Send ends in the default procedure, which
            // has to start the move.
            windows.Send(game, WM_SYSCOMMAND, kMoveByTitleBar, 0);
        }
        return LResult{0};
    };
    Centre();
    ASSERT_TRUE(PumpUntil([&] { return PlacedAt(15, 162, kStoredWidth, kStoredHeight); }));
    Pump(200);
    // With the window at 15, 162 this is the point 385, 13 inside it, above the limit of 27, so
    // the press counts as one on the title bar.
    MovePointer(400, 175);
    Pump(100);
    Button(1, true);
    Pump(100);
    // Ten small steps with pumping between them let the move follow the pointer as it would a
    // hand. In all the pointer goes 50 right and 30 down, which takes the window from 15, 162 to
    // 65, 192.
    for (int step = 1; step <= 10; ++step) {
        MovePointer(400 + 5 * step, 175 + 3 * step);
        Pump(30);
    }
    Button(1, false);
    EXPECT_TRUE(PumpUntil([&] { return PlacedAt(65, 192, kStoredWidth, kStoredHeight); }));
    // A quick second press below the title bar is a double click.
    MovePointer(600, 500);
    Pump(100);
    // There is no pumping between the four events, so the second press follows well within the
    // double-click time. The point lies 500 - 192 = 308 below the window's top, so the press
    // handler does not start another move.
    Button(1, true);
    Button(1, false);
    Button(1, true);
    Button(1, false);
    ASSERT_TRUE(PumpUntil([&] { return !MessagesOf(WM_LBUTTONDBLCLK).empty(); }));
    // The position in the message counts from the window's corner, here 535, 308, and so also
    // confirms where the drag left the window.
    EXPECT_EQ(PointX(MessagesOf(WM_LBUTTONDBLCLK)[0].lParam), 600 - 65);
    EXPECT_EQ(PointY(MessagesOf(WM_LBUTTONDBLCLK)[0].lParam), 500 - 192);
}

class NoBrowserEvents : public platform::IBrowserEvents {
public:
    void OnBeforeNavigate(platform::FrameId, const std::wstring&, bool&) override {}
    void OnNavigateComplete(platform::FrameId, const std::wstring&) override {}
    void OnDocumentComplete(platform::FrameId, const std::wstring& url) override {
        documents.push_back(url);
    }
    void OnNavigateError(platform::FrameId, const std::wstring&, std::int32_t, bool&) override {}
    void OnTitleChange(const std::wstring&) override {}
    void OnGetExternal(void**) override {}
    void OnProcessTerminated() override {}
    std::vector<std::wstring> documents;
};

TEST_F(GameWindowTest, DestroyedWithItsBrowserInsideTheBrowserOutlivesItQuietly) {
    // Declared before the factory and the engine: the factory's callback reads this folder, so it
    // must outlive both.
    TempFolder data;
    gtkplatform::CWebKitBrowserFactory browsers(
        windows, [&] { return gtkplatform::DecodeUtf8Lenient(data.Path().string()); });
    NoBrowserEvents events;
    std::unique_ptr<platform::IBrowserEngine> engine = browsers.NewEngine();
    const WindowHandle browser =
        engine->Create(L"about:blank", WindowRect{308, 170, 910, 547}, game, events);
    ASSERT_NE(browser, nullptr);
    FillWorkArea();
    // Leaves the top 27 rows to the game window's title bar; the browser gets the remaining 1024 -
    // 27 = 997.
    engine->Move(0, 27, 1280, 1024 - 27, true);
    ASSERT_TRUE(engine->Navigate(L"data:text/html,<title>game</title><body>game</body>"));
    // Two documents are awaited, the blank page from Create and then the one navigated to. The
    // limit is 20 seconds instead of the usual 3, as the browser has to start first.
    ASSERT_TRUE(PumpUntil([&] { return events.documents.size() >= 2; }, 20000));
    EXPECT_TRUE(windows.IsVisible(browser));
    // The title bar stays the window's picture above the browser.
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(game, 640, 10) == 0x3060A0; }));

    EXPECT_TRUE(windows.DestroyNativeWindow(game));
    // Only the game window was destroyed, yet its child must go with it, both hidden and without a
    // widget.
    EXPECT_FALSE(windows.IsVisible(browser));
    EXPECT_EQ(windows.WidgetOf(browser), nullptr);
    Pump(200);
    // The form's browser goes after its window: its calls do nothing now.
    EXPECT_FALSE(engine->Navigate(L"about:blank"));
    // Move and Refresh return nothing to check; the point is that they do no harm once the
    // browser's widget is gone.
    engine->Move(0, 0, 10, 10, true);
    engine->Refresh();
    engine.reset();
    // Runs whatever the destroyed engine may have left in the main context, so that a late
    // callback would show up within this test.
    Pump(200);
}

// The module lets a closed game window's object, with its browser, go only
// after the next game window may exist: the late browser must leave the new
// browser's window alone, and a browser gone before its window leaves no
// handle behind.
TEST_F(GameWindowTest, ABrowserReleasedLateLeavesTheNextWindowsBrowserAlone) {
    TempFolder data;
    gtkplatform::CWebKitBrowserFactory browsers(
        windows, [&] { return gtkplatform::DecodeUtf8Lenient(data.Path().string()); });
    NoBrowserEvents events;
    std::unique_ptr<platform::IBrowserEngine> first = browsers.NewEngine();
    ASSERT_NE(first->Create(L"about:blank", WindowRect{0, 27, 600, 400}, game, events), nullptr);
    FillWorkArea();
    ASSERT_TRUE(windows.DestroyNativeWindow(game));

    const WindowHandle next =
        windows.CreateNativeWindow(0, L"TarvolenGame", L"Tarvolen", WS_POPUP, 0, 0, kStoredWidth,
                                   kStoredHeight, nullptr, nullptr, nullptr);
    ASSERT_NE(next, nullptr);
    std::unique_ptr<platform::IBrowserEngine> second = browsers.NewEngine();
    const WindowHandle browser =
        second->Create(L"about:blank", WindowRect{0, 27, 600, 400}, next, events);
    ASSERT_NE(browser, nullptr);
    GtkWidget* view = windows.WidgetOf(browser);
    ASSERT_NE(view, nullptr);
    first.reset();
    Pump(100);
    EXPECT_EQ(windows.WidgetOf(browser), view);
    WindowPoint point{0, 0};
    EXPECT_TRUE(windows.ClientToScreen(browser, point)) << "still a known window";
    EXPECT_TRUE(second->OwnsWindow(browser));

    // Released while its window lives: its handle goes with its view.
    second.reset();
    EXPECT_EQ(windows.WidgetOf(browser), nullptr);
    EXPECT_FALSE(windows.ClientToScreen(browser, point)) << "an unknown handle now";
    EXPECT_TRUE(windows.DestroyNativeWindow(next));
}

}  // namespace
