#pragma once
// Implements platform::IWindowSystem for runs that show nothing on the screen
// (the report and show-desktop runs): windows are message targets only, as
// in the GTK window system before GTK starts. Windows are made and destroyed
// with their creation and destruction messages, keep their styles, title and
// geometry, and receive posted and sent messages and timers; the loop runs
// GLib's default main context and ends on the quit message or on SIGTERM and
// SIGINT. Needs GLib alone, neither GTK nor a display.
//
// Cannot: anything on the screen: what needs it answers as the GTK window
// system does without a display (the default work area, no cursor, pointer
// or menu, a message box's default answer).

#include <glib.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/linux/windows/gtk_message_queue.h"
#include "platform/linux/windows/gtk_window_delivery.h"
#include "platform/linux/windows/gtk_window_timers.h"
#include "platform/window_system.h"

namespace gtkplatform {

class CMessageWindowSystem : public platform::IWindowSystem, private IGtkWindowDelivery {
public:
    CMessageWindowSystem();
    ~CMessageWindowSystem() override;
    CMessageWindowSystem(const CMessageWindowSystem&) = delete;
    CMessageWindowSystem& operator=(const CMessageWindowSystem&) = delete;

    void InitializeUiThread() override {}
    void UninitializeUiThread() override;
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
    bool Update(WindowHandle window) override { return Find(window) != nullptr; }
    bool IsVisible(WindowHandle window) override;
    WindowRect GetClientRect(WindowHandle window) override;
    WindowRect GetWorkArea() override;
    MonitorArea GetMonitorArea(WindowHandle window) override;
    bool ClientToScreen(WindowHandle window, WindowPoint& point) override;
    bool RedrawWindow(WindowHandle window, const WindowRect*, std::uint32_t) override {
        return Find(window) != nullptr;
    }
    bool SetForeground(WindowHandle window) override { return TopLevelOf(Find(window)) != nullptr; }
    bool SetFullScreen(WindowHandle, bool) override { return false; }
    bool ReleaseMouseCapture() override { return true; }
    bool TrackMouse(WindowHandle window, std::uint32_t, int) override {
        return Find(window) != nullptr;
    }
    bool SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapse) override;
    bool KillTimer(WindowHandle window, std::uintptr_t id) override;
    CursorHandle LoadStandardCursor(int) override { return nullptr; }
    CursorHandle SetCursor(CursorHandle) override { return nullptr; }
    std::int16_t GetKeyState(int) override { return 0; }
    bool IsMouseButtonDown(int) override { return false; }
    bool GetCursorPosition(WindowPoint&) override { return false; }
    int TrackPopupMenu(const std::vector<platform::MenuItem>&, std::uint32_t, int, int,
                       WindowHandle) override {
        return 0;
    }
    bool Post(WindowHandle window, MessageId message, WParam wParam, LParam lParam) override;
    LResult Send(WindowHandle window, MessageId message, WParam wParam, LParam lParam) override;
    LResult DefaultProcedure(WindowHandle window, MessageId message, WParam wParam,
                             LParam lParam) override;
    void PostQuit(int exitCode) override;
    void RunOnUiThread(std::function<void()> work) override;
    int RunMessageLoop(CMessageFilter* filter) override;
    int ShowMessageBox(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                       std::uint32_t type) override;

private:
    struct Record {
        bool child = false;
        WindowHandle parent = nullptr;
        platform::WindowProcedure procedure = nullptr;
        std::uint32_t style = 0;  // without WS_VISIBLE
        std::uint32_t exStyle = 0;
        int x = 0, y = 0, width = 0, height = 0;
        std::wstring title;
        bool visible = false;
        bool destroying = false;
    };
    Record* Find(WindowHandle window) const;
    Record* TopLevelOf(Record* record) const;
    static WindowHandle HandleOf(const Record* record) {
        return reinterpret_cast<WindowHandle>(const_cast<Record*>(record));
    }
    // IGtkWindowDelivery, which the timers post through.
    LResult Deliver(const WindowMessage& message, bool filtered) override;
    void ShowToFilter(const WindowMessage& message) override;
    void PostMessage(const WindowMessage& message) override { m_queue.PostMessage(message); }
    void HandleQueued(const WindowMessage& message);

    std::map<std::wstring, platform::WindowClassInfo> m_classes;
    std::map<WindowHandle, std::unique_ptr<Record>> m_windows;
    CGtkMessageQueue m_queue;
    CGtkWindowTimers m_timers{*this};
    CMessageFilter* m_filter = nullptr;
    bool m_quit = false;
    int m_quitCode = 0;
};

}  // namespace gtkplatform
