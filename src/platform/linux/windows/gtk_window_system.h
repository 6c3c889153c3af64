#pragma once
// Implements platform::IWindowSystem on GTK 3, and for the browser engine and
// the drawing the Linux interfaces IGtkChildHost and IWindowSurfaces: windows
// of the shared class. Each window keeps the Windows style bits; GTK events
// become the same messages the Windows build receives, and posted messages
// and handed-over work share one queue that every nested loop takes from (see
// gtk_message_queue.h).
//
// Implements: top-level and child windows with the creation parameter at
// WM_NCCREATE / WM_CREATE, styles (tool window, app window, topmost,
// undecorated popups), placement and z-order, painting with WM_PAINT into a
// per-window picture and synchronous RedrawWindow, layered windows (per-pixel
// alpha and colour key) with an X bounding shape that follows the picture,
// mouse and key input as messages through the loop's filter, hover and leave
// tracking, cursors, the pointer position, the move drag of SC_MOVE, message
// boxes, popup menus, the work area, and the GTK child host for the browser's
// widget.
// The window system keeps the boundary's face and the windows' life; each
// concern is an owner of its own (gtk_window_owners.h): the records,
// painting, shapes, placement, the move drag, full screen, input, pointer
// tracking and timers.
// Cannot: real translucency without a compositor (soft edges of a layered
// window are then cut at the shape), keyboard moves of SC_MOVE, WM_CHAR.

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/windows/gtk_child_host.h"
#include "platform/linux/windows/gtk_message_queue.h"
#include "platform/linux/windows/gtk_owners.h"
#include "platform/linux/windows/gtk_window_dialogs.h"
#include "platform/linux/windows/gtk_window_owners.h"
#include "platform/linux/windows/window_surfaces.h"
#include "platform/window_system.h"

namespace gtkplatform {

class CGtkWindowSystem : public platform::IWindowSystem,
                         public IGtkChildHost,
                         public IWindowSurfaces,
                         private IGtkWindowDelivery {
public:
    CGtkWindowSystem();
    ~CGtkWindowSystem() override;
    CGtkWindowSystem(const CGtkWindowSystem&) = delete;
    CGtkWindowSystem& operator=(const CGtkWindowSystem&) = delete;

    void InitializeUiThread() override;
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
    bool Update(WindowHandle window) override;
    bool IsVisible(WindowHandle window) override;
    WindowRect GetClientRect(WindowHandle window) override;
    WindowRect GetWorkArea() override;
    MonitorArea GetMonitorArea(WindowHandle window) override;
    bool ClientToScreen(WindowHandle window, WindowPoint& point) override;
    bool RedrawWindow(WindowHandle window, const WindowRect* area, std::uint32_t flags) override;
    bool SetForeground(WindowHandle window) override;
    // The window manager's full-screen state (gtk_window_fullscreen) over
    // the primary monitor (gtk_full_screen.cpp).
    bool SetFullScreen(WindowHandle window, bool fullScreen) override;
    bool ReleaseMouseCapture() override;
    bool TrackMouse(WindowHandle window, std::uint32_t flags, int hoverTime) override;
    bool SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapse) override;
    bool KillTimer(WindowHandle window, std::uintptr_t id) override;
    CursorHandle LoadStandardCursor(int id) override;
    CursorHandle SetCursor(CursorHandle cursor) override;
    std::int16_t GetKeyState(int virtualKey) override;
    bool IsMouseButtonDown(int virtualKey) override;
    bool GetCursorPosition(WindowPoint& point) override;
    int TrackPopupMenu(const std::vector<platform::MenuItem>& items, std::uint32_t flags, int x,
                       int y, WindowHandle owner) override;
    bool Post(WindowHandle window, MessageId message, WParam wParam, LParam lParam) override;
    LResult Send(WindowHandle window, MessageId message, WParam wParam, LParam lParam) override;
    LResult DefaultProcedure(WindowHandle window, MessageId message, WParam wParam,
                             LParam lParam) override;
    void PostQuit(int exitCode) override;
    void RunOnUiThread(std::function<void()> work) override;
    int RunMessageLoop(CMessageFilter* filter) override;
    int ShowMessageBox(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                       std::uint32_t type) override;

    // IGtkChildHost
    GtkFixed* ChildContainer(WindowHandle parent) override;
    WindowHandle RegisterChild(WindowHandle parent, GtkWidget* child) override;
    bool PrepareChild(WindowHandle parent) override;

    // IWindowSurfaces
    cairo_t* PaintContext(WindowHandle window) override;
    cairo_surface_t* WindowSurface(WindowHandle window) override;
    void WindowSurfaceChanged(WindowHandle window) override;
    bool SetLayeredPicture(WindowHandle window, cairo_surface_t* source, int sourceX, int sourceY,
                           const WindowPoint* screenPosition, const WindowSize& size) override;
    bool SetColorKey(WindowHandle window, bool keyed, ColorRef key) override;

    // The GTK widget of a window (the top-level GtkWindow, or a child's own
    // widget); null without a display or for an unknown window. For tests and
    // the engine.
    GtkWidget* WidgetOf(WindowHandle window);

    // GTK starts at the first call that needs the screen (a window shown, a
    // child widget, a message box, the work area, a cursor), not with the UI
    // thread: runs that show nothing (the report and show-desktop modes)
    // never open the display, and their windows stay message targets only.
    // Windows made before then get their widgets when it starts. Code that
    // calls GTK itself calls this first. False without a display.
    bool EnsureToolkit();
    // GTK started, the windows made before it still without their widgets
    // (EnsureToolkit makes them).
    bool StartToolkit();
    // The program's runs need the screen once they ask for it: where no X
    // display opens, EnsureToolkit ends the process (gtk_backend_choice.h)
    // instead of going on headless.
    void EndWithoutDisplay() { m_endWithoutDisplay = true; }

private:
    // IGtkWindowDelivery
    LResult Deliver(const WindowMessage& message, bool filtered) override;
    void ShowToFilter(const WindowMessage& message) override;
    void PostMessage(const WindowMessage& message) override;

    GtkWindowRecord* Find(WindowHandle window) const { return m_owners.table.Find(window); }
    GtkWindowRecord* TopLevelOf(GtkWindowRecord* record) const {
        return m_owners.table.TopLevelOf(record);
    }
    static WindowHandle HandleOf(const GtkWindowRecord* record) {
        return CGtkWindowTable::HandleOf(record);
    }
    // The record of a new window, in the table, its owners told.
    GtkWindowRecord& AddRecord(std::unique_ptr<GtkWindowRecord> record);
    // Takes the window out of the table and every owner.
    void RemoveRecord(WindowHandle window);

    // gtk_window_system.cpp
    bool CanParent(WindowHandle parent, std::uint32_t style);
    // WM_NCCREATE and WM_CREATE; false when the window did not survive them.
    bool RunCreation(GtkWindowRecord& record, void* creationParameter);
    void CreateWidgets(GtkWindowRecord& record);
    void CreateChildWidget(GtkWindowRecord& record);
    // The class icon on the window; on every window by default for null.
    void SetWindowIcons(GtkWindow* window);
    void ConnectTopLevel(GtkWindowRecord& record);
    void SetVisible(GtkWindowRecord& record, bool visible, bool activate);
    void LetGoOfChildren(GtkWindowRecord& record);

    // gtk_window_styles.cpp
    void ApplyExStyle(const GtkWindowRecord& record);
    void ApplyTopmost(GtkWindowRecord& record, WindowHandle insertAfter);

    // gtk_window_loop.cpp
    // WM_SYSCOMMAND: SC_MOVE, SC_MINIMIZE and SC_CLOSE of the top-level window.
    void SystemCommand(WindowHandle window, WParam command);
    void HandleQueued(const WindowMessage& message);

    // gtk_window_children.cpp
    // Forgets a registered child (its widget destroyed, its parent gone, the
    // toolkit's end).
    void UnregisterChild(WindowHandle child);
    static void OnRegisteredDestroyed(GtkWidget* widget, gpointer data);

    // gtk_window_pointer.cpp
    static void OnGdkEvent(GdkEvent* event, gpointer data);

    // gtk_toolkit_start.cpp
    void CreateLateWidgets();
    void CreateLateTopLevels();
    bool WaitsForItsOwner(GtkWindowRecord& record, const std::vector<GtkWindowRecord*>& pending);

    bool m_toolkitReady = false;
    bool m_toolkitWanted = false;  // the UI thread was initialised
    bool m_toolkitTried = false;
    bool m_lateWidgetsMade = false;
    bool m_endWithoutDisplay = false;
    std::map<std::wstring, platform::WindowClassInfo> m_classes;
    // The images of the class icon, every size, for the window manager to pick.
    std::vector<CObjectRef<GdkPixbuf>> m_classIcons;
    CGtkMessageQueue m_queue;
    CMessageFilter* m_filter = nullptr;
    bool m_quit = false;
    int m_quitCode = 0;
    // The message boxes and popup menus open now (gtk_window_dialogs.cpp).
    CGtkOpenDialogs m_dialogs;
    std::map<int, CObjectRef<GdkCursor>> m_cursors;
    // The windows and what each concern keeps of them.
    GtkWindowOwners m_owners;
};

}  // namespace gtkplatform
