#pragma once
// A window system in memory: windows with their styles and visibility, a
// message queue that the loop drains, and a log of the calls that matter.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window_system.h"

class FakeWindowSystem : public platform::IWindowSystem {
public:
    struct Window {
        platform::WindowProcedure procedure = nullptr;
        std::wstring className;
        std::wstring title;
        std::uint32_t style = 0;
        std::uint32_t exStyle = 0;
        int x = 0, y = 0, width = 0, height = 0;
        WindowHandle parent = nullptr;
        bool visible = false;
        // As on Windows, whether the window has a taskbar button is
        // decided when it is shown: a style change while it is visible
        // takes effect only at the next show.
        bool taskbarButton = false;
        bool minimized = false;
        bool everVisible = false;
        bool placed = false;  // moved or shown since its creation
        bool destroyed = false;
        bool fullScreen = false;
    };

    void InitializeUiThread() override { log.push_back("init"); }
    void UninitializeUiThread() override { log.push_back("uninit"); }
    bool RegisterSharedClass(const platform::WindowClassInfo& info) override;
    WindowHandle CreateNativeWindow(std::uint32_t exStyle, const std::wstring& className,
                                    const std::wstring& title, std::uint32_t style, int x, int y,
                                    int width, int height, WindowHandle parent,
                                    InstanceHandle instance, void* creationParameter) override;
    bool DestroyNativeWindow(WindowHandle window) override;
    bool SetTitle(WindowHandle window, const std::wstring& title) override;
    std::int32_t GetLong(WindowHandle window, int index) override;
    std::int32_t SetLong(WindowHandle window, int index, std::int32_t value) override;
    bool SetPosition(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                     int height, std::uint32_t flags) override;
    bool Show(WindowHandle window, int command) override;
    bool Update(WindowHandle window) override;
    bool IsVisible(WindowHandle window) override;
    WindowRect GetClientRect(WindowHandle window) override;
    WindowRect GetWorkArea() override { return workArea; }
    // The monitor holding most of the window (by the window's rectangle),
    // else the primary one; null, and a window neither moved nor shown since
    // its creation, name the primary one (as the Linux window system does).
    MonitorArea GetMonitorArea(WindowHandle window) override;
    bool ClientToScreen(WindowHandle window, WindowPoint& point) override;
    bool RedrawWindow(WindowHandle window, const WindowRect* area, std::uint32_t flags) override;
    bool SetForeground(WindowHandle window) override;
    bool SetFullScreen(WindowHandle window, bool fullScreen) override;
    bool ReleaseMouseCapture() override;
    bool TrackMouse(WindowHandle window, std::uint32_t flags, int hoverTime) override;
    bool SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapse) override;
    bool KillTimer(WindowHandle window, std::uintptr_t id) override;
    CursorHandle LoadStandardCursor(int id) override;
    CursorHandle SetCursor(CursorHandle cursor) override;
    std::int16_t GetKeyState(int virtualKey) override;
    bool IsMouseButtonDown(int virtualKey) override {
        return virtualKey == VK_LBUTTON ? primaryButtonDown : secondaryButtonDown;
    }
    bool GetCursorPosition(WindowPoint& point) override {
        point = cursorPosition;
        return true;
    }
    // Records the menu and answers with onMenu's choice (0 when unset).
    int TrackPopupMenu(const std::vector<platform::MenuItem>& items, std::uint32_t flags, int x,
                       int y, WindowHandle owner) override;
    bool Post(WindowHandle window, MessageId message, WParam wParam, LParam lParam) override;
    LResult Send(WindowHandle window, MessageId message, WParam wParam, LParam lParam) override;
    LResult DefaultProcedure(WindowHandle window, MessageId message, WParam wParam,
                             LParam lParam) override;
    void PostQuit(int exitCode) override;
    // Queued work runs in the loop in the order it was handed over.
    void RunOnUiThread(std::function<void()> work) override;
    // Drains the queue; returns the quit code, or kLoopStarved when the queue
    // ran dry without a quit message (a real loop would wait for ever).
    int RunMessageLoop(CMessageFilter* filter) override;
    int ShowMessageBox(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                       std::uint32_t type) override;

    Window* Find(WindowHandle window);
    // Makes the window visible or hidden, deciding its taskbar button when
    // it becomes visible.
    static void SetVisible(Window& window, bool visible);
    // Puts the window at the front of the order, or directly below another.
    void Restack(WindowHandle window, WindowHandle below);
    std::size_t PendingWork();
    // Removes the work handed over so far without running it; its count.
    std::size_t DropPendingWork();
    std::vector<WindowMessage> PendingMessages();
    bool AnyWindowEverVisible() const;

    static constexpr int kLoopStarved = -9999;

    std::vector<std::string> log;
    std::vector<WindowMessage> dispatched;
    std::vector<WindowMessage> sent;
    std::vector<std::wstring> messageBoxes;
    int nextMessageBoxAnswer = IDNO;
    // When set, answers each message box instead of nextMessageBoxAnswer.
    std::function<int(const std::wstring& text)> onMessageBox;
    struct ShownMenu {
        std::vector<platform::MenuItem> items;
        std::uint32_t flags = 0;
        int x = 0, y = 0;
        WindowHandle owner = nullptr;
    };
    std::vector<ShownMenu> menus;
    std::function<int(const ShownMenu& menu)> onMenu;
    WindowPoint cursorPosition{0, 0};
    std::function<void()> onLoopStart;
    // When set, an empty queue waits this long for messages and work from
    // other threads (download workers) before the loop gives up.
    std::chrono::milliseconds waitForPosts{0};
    bool failCreation = false;
    WindowRect workArea{0, 0, 1920, 1040};
    // The monitors, the primary one first. Left empty, there is one monitor
    // at 0, 0 as large as the work area's right and bottom, whose work area
    // is workArea.
    std::vector<MonitorArea> monitors;

    // The whole screen, task bar included.
    WindowRect screen{0, 0, 1920, 1080};
    // The window that has the keyboard: the last one shown or placed with
    // activation, or brought to the foreground.
    WindowHandle active = nullptr;
    // Whether the button of a press is still down while its message is
    // handled (false: a click without a press time).
    bool primaryButtonDown = true;
    bool secondaryButtonDown = true;
    // Virtual keys reported as held down by GetKeyState.
    std::vector<int> keysDown;
    CursorHandle currentCursor = nullptr;
    // The top-level windows from the front to the back, as SetPosition's
    // insert-after window and activating shows arrange them.
    std::vector<WindowHandle> zOrder;
    // The window SetForeground last brought forward.
    WindowHandle foreground = nullptr;
    // Redraws as "x,y,w,h flags" (the whole client area as "all").
    std::vector<std::string> redraws;
    std::vector<std::pair<WindowHandle, std::uint32_t>> trackRequests;
    // Running timers: (window, id) to elapse in milliseconds. Nothing fires
    // by itself; ElapseTimer posts the WM_TIMER a real one would.
    std::map<std::pair<WindowHandle, std::uintptr_t>, std::uint32_t> timers;
    bool TimerRuns(WindowHandle window, std::uintptr_t id) const {
        return timers.count({window, id}) != 0;
    }
    // False when that timer does not run.
    bool ElapseTimer(WindowHandle window, std::uintptr_t id);
    // The cursor handle LoadStandardCursor gives for a standard cursor id.
    static CursorHandle CursorFor(int id) {
        return reinterpret_cast<CursorHandle>(static_cast<std::intptr_t>(id));
    }
    std::map<std::wstring, platform::WindowClassInfo> classes;

private:
    std::map<WindowHandle, std::unique_ptr<Window>> m_windows;
    // Posts and handed-over work may come from any thread.
    std::mutex m_queueLock;
    std::condition_variable m_queueChanged;
    std::deque<WindowMessage> m_queue;
    std::deque<std::function<void()>> m_work;
};
