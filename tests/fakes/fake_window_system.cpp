/*
 * Keeps windows, queued messages and handed-over work in memory and calls the window procedures
 * directly, so code written against the platform interface runs without a desktop. Create, destroy
 * and send call a procedure before they return, while Post and RunOnUiThread only append to queues
 * that RunMessageLoop empties later. A class has to be registered before a window of it can be
 * created. Window calls look their handle up through Find, which treats a destroyed window as
 * absent although its record stays in m_windows. Only the two queues are guarded by m_queueLock;
 * the windows and the recorded calls belong to one thread.
 */
#include "fakes/fake_window_system.h"

#include <algorithm>

// The first registration of a name wins: a repeat returns false, keeps the earlier procedure and
// leaves no log entry.
bool FakeWindowSystem::RegisterSharedClass(const platform::WindowClassInfo& info) {
    if (classes.count(info.className) != 0) {
        return false;
    }
    classes[info.className] = info;
    log.push_back("register");
    return true;
}

// Builds the record, makes it findable and then runs both creation messages before returning. The
// procedure's answers to them are not looked at, so it cannot refuse the creation that way.
WindowHandle FakeWindowSystem::CreateNativeWindow(std::uint32_t exStyle,
                                                  const std::wstring& className,
                                                  const std::wstring& title, std::uint32_t style,
                                                  int x, int y, int width, int height,
                                                  WindowHandle parent, InstanceHandle,
                                                  void* creationParameter) {
    const auto found = classes.find(className);
    // A child needs a parent that is there, as on Windows.
    if (failCreation || found == classes.end() ||
        ((style & WS_CHILD) != 0 && Find(parent) == nullptr)) {
        return nullptr;
    }
    auto window = std::make_unique<Window>();
    window->procedure = found->second.procedure;
    window->className = className;
    window->title = title;
    window->style = style;
    window->exStyle = exStyle;
    window->x = x, window->y = y, window->width = width, window->height = height;
    window->parent = parent;
    // The handle is the address of the heap record. Moving the unique_ptr into the map keeps that
    // address, and records are not erased from the map, so no later window gets the same handle.
    auto handle = reinterpret_cast<WindowHandle>(window.get());
    // Taken out here because window is null once it has been moved into the map.
    platform::WindowProcedure procedure = window->procedure;
    if (parent == nullptr) {
        // Only windows without a parent enter the order, each new one at the front.
        zOrder.insert(zOrder.begin(), handle);
    }
    // Must come before the procedure runs: it may call back with the new handle, and Find has to
    // know it by then.
    m_windows[handle] = std::move(window);
    log.push_back("create");
    // The creation parameter itself is the lParam, not a CREATESTRUCT that points to it as on
    // Windows.
    procedure(handle, WM_NCCREATE, 0, reinterpret_cast<LParam>(creationParameter));
    procedure(handle, WM_CREATE, 0, reinterpret_cast<LParam>(creationParameter));
    return handle;
}

// Null for an unknown handle and for a destroyed window. A pointer it returns stays valid after
// the window is destroyed, since only the flag changes.
FakeWindowSystem::Window* FakeWindowSystem::Find(WindowHandle window) {
    const auto found = m_windows.find(window);
    return found == m_windows.end() || found->second->destroyed ? nullptr : found->second.get();
}

// Reads the records directly instead of through Find, so windows since hidden or destroyed still
// count.
bool FakeWindowSystem::AnyWindowEverVisible() const {
    for (const auto& entry : m_windows) {
        if (entry.second->everVisible) {
            return true;
        }
    }
    return false;
}

// For a parent P with a child C the messages run P WM_DESTROY, C WM_DESTROY, C WM_NCDESTROY, P
// WM_NCDESTROY, and C is logged first. A second call for the same window returns false.
bool FakeWindowSystem::DestroyNativeWindow(WindowHandle window) {
    Window* native = Find(window);
    if (native == nullptr) {
        return false;
    }
    native->visible = false;
    native->procedure(window, WM_DESTROY, 0, 0);
    // The children go with their parent, before its last message.
    for (const auto& entry : m_windows) {
        if (entry.second->parent == window && !entry.second->destroyed) {
            // The nested call marks records but erases none, and std::map iterators survive
            // insertions, so the outer walk stays valid.
            DestroyNativeWindow(entry.first);
        }
    }
    native->procedure(window, WM_NCDESTROY, 0, 0);
    // Set only after the last message, so that the procedure can still use its handle while it
    // handles WM_NCDESTROY.
    native->destroyed = true;
    for (auto timer = timers.begin(); timer != timers.end();) {
        // erase returns the next timer, which keeps the loop valid. Running after the last
        // message, this also removes timers set while the window was going down.
        timer = timer->first.first == window ? timers.erase(timer) : std::next(timer);
    }
    log.push_back("destroy");
    return true;
}

bool FakeWindowSystem::SetTitle(WindowHandle window, const std::wstring& title) {
    Window* native = Find(window);
    if (native == nullptr) {
        return false;
    }
    native->title = title;
    return true;
}

std::int32_t FakeWindowSystem::GetLong(WindowHandle window, int index) {
    Window* native = Find(window);
    if (native == nullptr) {
        return 0;
    }
    // As on Windows, the style carries WS_VISIBLE while the window is shown.
    const std::uint32_t style = native->visible ? native->style | WS_VISIBLE : native->style;
    // Any index other than GWL_STYLE reads the extended style.
    return static_cast<std::int32_t>(index == GWL_STYLE ? style : native->exStyle);
}

// Changes the stored bits only: it neither shows nor hides the window and leaves the taskbar
// button as it is. The previous value comes from GetLong, so it includes WS_VISIBLE for a shown
// window.
std::int32_t FakeWindowSystem::SetLong(WindowHandle window, int index, std::int32_t value) {
    Window* native = Find(window);
    if (native == nullptr) {
        return 0;
    }
    const std::int32_t previous = GetLong(window, index);
    (index == GWL_STYLE ? native->style : native->exStyle) = static_cast<std::uint32_t>(value);
    return previous;
}

bool FakeWindowSystem::SetPosition(WindowHandle window, WindowHandle insertAfter, int x, int y,
                                   int width, int height, std::uint32_t flags) {
    Window* native = Find(window);
    if (native == nullptr) {
        return false;
    }
    if ((flags & SWP_NOMOVE) == 0) {
        native->x = x, native->y = y;
        // From now on GetMonitorArea goes by the window's rectangle.
        native->placed = true;
    }
    if ((flags & SWP_NOSIZE) == 0) {
        native->width = width, native->height = height;
    }
    if ((flags & SWP_SHOWWINDOW) != 0) {
        SetVisible(*native, true);
        native->placed = true;
    }
    // Comes after the showing step, so one call can both show and activate a window. A hidden
    // window does not become active.
    if ((flags & (SWP_NOACTIVATE | SWP_NOZORDER)) == 0 && native->visible) {
        active = window;
    }
    if ((flags & SWP_NOZORDER) == 0) {
        // These two values name no window to go below. Null is not found in the order, which makes
        // Restack choose the front.
        const bool special = insertAfter == InsertAfterTop() || insertAfter == InsertAfterTopmost();
        Restack(window, special ? nullptr : insertAfter);
    }
    // The suffix depends on insertAfter alone, even when SWP_NOZORDER left the order untouched.
    log.push_back(std::string("setpos") + (insertAfter == InsertAfterTopmost() ? " topmost" : ""));
    return true;
}

// Returns whether the window was visible before, not whether the call worked: false can mean a
// hidden window or none at all. A minimized window counts as visible.
bool FakeWindowSystem::Show(WindowHandle window, int command) {
    Window* native = Find(window);
    if (native == nullptr) {
        return false;
    }
    const bool was = native->visible;
    SetVisible(*native, command != SW_HIDE);
    native->minimized = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED;
    native->everVisible = native->everVisible || native->visible;
    // Stays set through a later hide, so the monitor is still chosen by the rectangle.
    native->placed = native->placed || native->visible;
    if (command == SW_HIDE || native->minimized) {
        // Hiding or minimizing the active window leaves none active; no other window takes over.
        active = active == window ? nullptr : active;
    } else if (command != SW_SHOWNA && command != SW_SHOWNOACTIVATE) {
        active = window;
    }
    log.push_back("show " + std::to_string(command));
    return was;
}

// With the order A, B, C, putting A below C gives B, C, A, and putting C below null gives C, A, B.
// Child windows are not in the order and are left alone.
void FakeWindowSystem::Restack(WindowHandle window, WindowHandle below) {
    const auto current = std::find(zOrder.begin(), zOrder.end(), window);
    // A window placed below itself has to stop here: once erased it could not be found as the
    // anchor and would jump to the front.
    if (current == zOrder.end() || window == below) {
        return;
    }
    zOrder.erase(current);
    // Searched only after the erase, which invalidates iterators into the vector.
    const auto anchor = std::find(zOrder.begin(), zOrder.end(), below);
    zOrder.insert(anchor == zOrder.end() ? zOrder.begin() : anchor + 1, window);
}

void FakeWindowSystem::SetVisible(Window& window, bool visible) {
    if (visible && !window.visible) {
        // Decided only on the change from hidden to visible. WS_EX_APPWINDOW outweighs
        // WS_EX_TOOLWINDOW, and a window with a parent gets no button.
        window.taskbarButton =
            window.parent == nullptr &&
            ((window.exStyle & WS_EX_APPWINDOW) != 0 || (window.exStyle & WS_EX_TOOLWINDOW) == 0);
    }
    window.visible = visible;
    window.everVisible = window.everVisible || visible;
    if (!visible) {
        window.taskbarButton = false;
    }
}

// Paints nothing and sends no WM_PAINT; it only tells whether the window exists.
bool FakeWindowSystem::Update(WindowHandle window) {
    return Find(window) != nullptr;
}

bool FakeWindowSystem::IsVisible(WindowHandle window) {
    Window* native = Find(window);
    return native != nullptr && native->visible;
}

// Accepts any handle, null included, because the window is looked up only when the loop dispatches
// the message.
bool FakeWindowSystem::Post(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_queue.push_back(WindowMessage{window, message, wParam, lParam});
    }
    m_queueChanged.notify_all();
    return true;
}

// Calls the procedure at once, past the queue, the filter and the dispatched list. The message is
// recorded even when the window is gone, and the answer is then 0.
LResult FakeWindowSystem::Send(WindowHandle window, MessageId message, WParam wParam,
                               LParam lParam) {
    sent.push_back(WindowMessage{window, message, wParam, lParam});
    Window* native = Find(window);
    return native == nullptr ? 0 : native->procedure(window, message, wParam, lParam);
}

// Closing destroys the window on the spot, so its procedure is entered again with WM_DESTROY
// before this returns.
LResult FakeWindowSystem::DefaultProcedure(WindowHandle window, MessageId message, WParam, LParam) {
    if (message == WM_CLOSE) {
        DestroyNativeWindow(window);
    }
    return 0;
}

void FakeWindowSystem::PostQuit(int exitCode) {
    // Quit takes its place in the queue like any message: those posted earlier are handled first,
    // and those posted later stay queued when the loop returns.
    Post(nullptr, WM_QUIT, static_cast<WParam>(exitCode), 0);
}

void FakeWindowSystem::RunOnUiThread(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_work.push_back(std::move(work));
    }
    m_queueChanged.notify_all();
}

int FakeWindowSystem::RunMessageLoop(CMessageFilter* filter) {
    log.push_back("loop");
    if (onLoopStart) {
        // Runs before the queues are first looked at, so whatever it posts is handled by this
        // loop.
        onLoopStart();
    }
    for (;;) {
        std::function<void()> work;
        WindowMessage message;
        {
            std::unique_lock<std::mutex> lock(m_queueLock);
            // The wait starts afresh each time both queues are empty; with waitForPosts at zero
            // the loop gives up at once.
            if (m_queue.empty() && m_work.empty() && waitForPosts.count() > 0) {
                m_queueChanged.wait_for(lock, waitForPosts,
                                        [this] { return !m_queue.empty() || !m_work.empty(); });
            }
            // Work goes before messages: as long as any is waiting, no message is taken, not even
            // WM_QUIT.
            if (!m_work.empty()) {
                work = std::move(m_work.front());
                m_work.pop_front();
            } else if (!m_queue.empty()) {
                message = m_queue.front();
                m_queue.pop_front();
            } else {
                return kLoopStarved;
            }
        }
        if (work) {
            // Called with the lock released, since the work may itself post or hand over more and
            // std::mutex cannot be locked twice by one thread.
            work();
            continue;
        }
        if (message.message == WM_QUIT) {
            return static_cast<int>(message.wParam);
        }
        // The filter does not see WM_QUIT, and a message it consumes is missing from dispatched.
        if (filter != nullptr && filter->PreTranslateMessage(message)) {
            continue;
        }
        dispatched.push_back(message);
        // Looked up only now because an earlier message may have destroyed the window; the message
        // then stays recorded but reaches no procedure.
        if (Window* native = Find(message.hwnd)) {
            native->procedure(message.hwnd, message.message, message.wParam, message.lParam);
        }
    }
}

// Does not block. The text is recorded before onMessageBox runs, so the callback already finds it
// in messageBoxes.
int FakeWindowSystem::ShowMessageBox(WindowHandle, const std::wstring& text, const std::wstring&,
                                     std::uint32_t) {
    messageBoxes.push_back(text);
    return onMessageBox ? onMessageBox(text) : nextMessageBoxAnswer;
}

int FakeWindowSystem::TrackPopupMenu(const std::vector<platform::MenuItem>& items,
                                     std::uint32_t flags, int x, int y, WindowHandle owner) {
    menus.push_back({items, flags, x, y, owner});
    // The reference handed to onMenu holds until another menu is recorded, as that can move the
    // vector's elements.
    return onMenu ? onMenu(menus.back()) : 0;
}

// Work the loop is running has already left the queue and is not counted.
std::size_t FakeWindowSystem::PendingWork() {
    std::lock_guard<std::mutex> lock(m_queueLock);
    return m_work.size();
}

std::vector<WindowMessage> FakeWindowSystem::PendingMessages() {
    std::lock_guard<std::mutex> lock(m_queueLock);
    return std::vector<WindowMessage>(m_queue.begin(), m_queue.end());
}

// Counts and clears under one lock, so work added by another thread is either counted and dropped
// or kept. Posted messages stay.
std::size_t FakeWindowSystem::DropPendingWork() {
    std::lock_guard<std::mutex> lock(m_queueLock);
    const std::size_t count = m_work.size();
    m_work.clear();
    return count;
}

// Windows have no frame here: the client area is the full window size, which is why ClientToScreen
// adds just the window's position.
WindowRect FakeWindowSystem::GetClientRect(WindowHandle window) {
    Window* native = Find(window);
    return native == nullptr ? WindowRect{} : WindowRect{0, 0, native->width, native->height};
}

MonitorArea FakeWindowSystem::GetMonitorArea(WindowHandle window) {
    if (monitors.empty()) {
        return MonitorArea{WindowRect{0, 0, workArea.right, workArea.bottom}, workArea};
    }
    const Window* native = Find(window);
    if (native == nullptr || !native->placed) {
        return monitors.front();
    }
    // Take two 1920 by 1080 monitors side by side and a 400 by 300 window at 1800, 0. It shares
    // 120 * 300 = 36000 with the first and 280 * 300 = 84000 with the second, so the second wins.
    // Without any overlap the first one stays.
    const MonitorArea* best = &monitors.front();
    long long bestShared = 0;
    for (const MonitorArea& area : monitors) {
        const long long width = std::min(native->x + native->width, area.monitor.right) -
                                std::max(native->x, area.monitor.left);
        const long long height = std::min(native->y + native->height, area.monitor.bottom) -
                                 std::max(native->y, area.monitor.top);
        // Both spans must be positive, as two negative ones would multiply to a positive area. On
        // a tie the earlier monitor is kept.
        if (width > 0 && height > 0 && width * height > bestShared) {
            bestShared = width * height;
            best = &area;
        }
    }
    return *best;
}

bool FakeWindowSystem::ClientToScreen(WindowHandle window, WindowPoint& point) {
    Window* native = Find(window);
    if (native == nullptr) {
        return false;
    }
    point.x += native->x;
    point.y += native->y;
    return true;
}

bool FakeWindowSystem::RedrawWindow(WindowHandle window, const WindowRect* area,
                                    std::uint32_t flags) {
    if (Find(window) == nullptr) {
        return false;
    }
    // Right and bottom become width and height: left 10, top 20, right 110, bottom 70 with flags 1
    // is recorded as "10,20,100,50 1".
    std::string entry = area == nullptr
                            ? std::string("all")
                            : std::to_string(area->left) + "," + std::to_string(area->top) + "," +
                                  std::to_string(area->right - area->left) + "," +
                                  std::to_string(area->bottom - area->top);
    redraws.push_back(entry + " " + std::to_string(flags));
    return true;
}

bool FakeWindowSystem::SetForeground(WindowHandle window) {
    // Logged before the check, so failed attempts show up too.
    log.push_back("foreground");
    if (Find(window) == nullptr) {
        return false;
    }
    active = window;
    foreground = window;
    return true;
}

// Entering overwrites the window's rectangle with the screen's and keeps no copy. Leaving clears
// only the flag, so the size stays until SetPosition changes it.
bool FakeWindowSystem::SetFullScreen(WindowHandle window, bool fullScreen) {
    Window* native = Find(window);
    if (native == nullptr) {
        return false;
    }
    native->fullScreen = fullScreen;
    if (fullScreen) {
        native->x = screen.left, native->y = screen.top;
        native->width = screen.right - screen.left, native->height = screen.bottom - screen.top;
        SetVisible(*native, true);
    }
    log.push_back(fullScreen ? "full screen" : "leave full screen");
    return true;
}

bool FakeWindowSystem::ReleaseMouseCapture() {
    log.push_back("release capture");
    return true;
}

// Keeps each request, repeats included, without checking the window.
bool FakeWindowSystem::TrackMouse(WindowHandle window, std::uint32_t flags, int) {
    trackRequests.emplace_back(window, flags);
    return true;
}

bool FakeWindowSystem::SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapse) {
    if (Find(window) == nullptr) {
        return false;
    }
    // Setting a timer that already runs replaces its interval and adds no second one.
    timers[{window, id}] = elapse;
    return true;
}

// False when no such timer runs. A WM_TIMER already posted stays in the queue.
bool FakeWindowSystem::KillTimer(WindowHandle window, std::uintptr_t id) {
    return timers.erase({window, id}) != 0;
}

// The timer keeps running afterwards, so it can elapse again. The message reaches the window only
// once the loop takes it.
bool FakeWindowSystem::ElapseTimer(WindowHandle window, std::uintptr_t id) {
    if (!TimerRuns(window, id)) {
        return false;
    }
    return Post(window, WM_TIMER, static_cast<WParam>(id), 0);
}

CursorHandle FakeWindowSystem::LoadStandardCursor(int id) {
    return CursorFor(id);
}

CursorHandle FakeWindowSystem::SetCursor(CursorHandle cursor) {
    CursorHandle previous = currentCursor;
    currentCursor = cursor;
    return previous;
}

std::int16_t FakeWindowSystem::GetKeyState(int virtualKey) {
    for (int key : keysDown) {
        if (key == virtualKey) {
            // The high bit makes the 16-bit result negative (-32768), so callers may test either
            // the sign or the bit. The low toggle bit stays clear.
            return static_cast<std::int16_t>(0x8000);
        }
    }
    return 0;
}
