#pragma once
// Windows of the shared class on GTK 3. Each window keeps the Windows style
// bits; GTK events become the same messages the Windows build receives, and
// posted messages and handed-over work share one queue that every nested
// loop takes from (see gtk_message_queue.h).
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
// Cannot: real translucency without a compositor (soft edges of a layered
// window are then cut at the shape), keyboard moves of SC_MOVE, WM_CHAR.

#include <gtk/gtk.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/windows/gtk_child_host.h"
#include "platform/linux/windows/gtk_message_queue.h"
#include "platform/linux/windows/gtk_owners.h"
#include "platform/linux/windows/window_surfaces.h"
#include "platform/window_system.h"

namespace gtkplatform {

class CGtkWindowSystem : public platform::IWindowSystem,
                         public IGtkChildHost,
                         public IWindowSurfaces {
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
    // The program's runs need the screen once they ask for it: where no X
    // display opens, EnsureToolkit ends the process (gtk_backend_choice.h)
    // instead of going on headless.
    void EndWithoutDisplay() { m_endWithoutDisplay = true; }

private:
    enum class Kind { TopLevel, Child, Registered };

    struct NativeWindow {
        CGtkWindowSystem* owner = nullptr;
        Kind kind = Kind::TopLevel;
        WindowHandle parent = nullptr;
        GtkWidget* widget =
            nullptr;  // the GtkWindow, a child's drawing area or a registered widget
        GtkWidget* container = nullptr;  // top-level windows: the GtkFixed of the client area
        platform::WindowProcedure procedure = nullptr;
        std::uint32_t classStyle = 0;
        std::uint32_t style = 0;
        std::uint32_t exStyle = 0;
        int x = 0, y = 0, width = 0,
            height = 0;              // client origin on screen (top-level) or in the parent
        bool visible = false;        // what IsVisible reports
        bool minimized = false;      // Windows' WS_MINIMIZE: kept while hidden
        bool mapped = false;         // shown by GTK; false while parked off the screen
        bool placed = false;         // moved or shown since its creation
        bool activateOnMap = false;  // activated while parked: take the focus when it appears
        bool destroying = false;
        bool fullScreen = false;   // until the window manager has ended the state
        gint64 moveRequested = 0;  // when the last move went to the window manager
        std::wstring title;
        // Painting.
        CCairoSurface picture;
        CCairoRegion invalid;         // area still to paint with WM_PAINT
        cairo_t* paint = nullptr;     // during WM_PAINT
        bool drawing = false;         // inside GTK's draw of the window
        bool layeredPicture = false;  // UpdateLayeredWindow gave the picture; no WM_PAINT
        bool colorKeyed = false;
        ColorRef key = 0;
        // Input.
        bool trackHover = false;
        bool trackLeave = false;
        guint hoverTimer = 0;
        int hoverTime = 400;
        WindowPoint lastPoint;
        guint lastState = 0;
        guint32 lastPressTime = 0;
        int lastPressButton = 0;
        WindowPoint lastPressPoint;
    };

    struct MoveDrag {
        WindowHandle window = nullptr;
        int startPointerX = 0, startPointerY = 0;
        int startWindowX = 0, startWindowY = 0;
        GdkSeat* seat = nullptr;
    };

    // Forgets a registered child (its widget destroyed, its parent gone, the
    // toolkit's end).
    void UnregisterChild(WindowHandle child);
    NativeWindow* Find(WindowHandle window);
    NativeWindow* FindByWidget(GtkWidget* widget);
    NativeWindow* TopLevelOf(NativeWindow* native);
    static WindowHandle HandleOf(NativeWindow* native);

    // gtk_window_system.cpp
    void CreateWidgets(NativeWindow& native);
    void ApplyExStyle(NativeWindow& native);
    void SetVisible(NativeWindow& native, bool visible, bool activate);
    void UpdateMapping(NativeWindow& native, bool activate);
    bool IsOffScreen(const NativeWindow& native) const;
    void MoveTo(NativeWindow& native, int x, int y, bool notify);
    void Resize(NativeWindow& native, int width, int height);
    void Raise(NativeWindow& native, bool activate);
    void HandleQueued(const WindowMessage& message);
    LResult Deliver(const WindowMessage& message, bool filtered);

    // gtk_window_input.cpp
    void ConnectInput(NativeWindow& native);
    static void OnGdkEvent(GdkEvent* event, gpointer data);
    bool TranslateInput(GdkEvent* event);
    static gboolean OnCrossing(GtkWidget* widget, GdkEventCrossing* event, gpointer data);
    static gboolean OnFocusChange(GtkWidget* widget, GdkEventFocus* event, gpointer data);
    static gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer data);
    static gboolean OnDeleteEvent(GtkWidget* widget, GdkEvent* event, gpointer data);
    static gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* event, gpointer data);
    static gboolean OnHoverTimer(gpointer data);
    bool HandleButton(NativeWindow& native, GdkEventButton* event, WindowHandle target, int x,
                      int y);
    void HandleMotion(NativeWindow& native, GdkEventMotion* event, WindowHandle target, int x,
                      int y);
    bool HandleKey(NativeWindow& native, GdkEventKey* event);
    void SendLeave(NativeWindow& native);
    void RestartHoverTimer(NativeWindow& native);
    WindowHandle FocusedChild(NativeWindow& native);

    // gtk_window_painting.cpp
    int ScaleFactor(NativeWindow& native);  // device pixels per window pixel
    static void OnScaleFactorChanged(GObject* widget, GParamSpec* property, gpointer data);
    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data);
    void EnsurePicture(NativeWindow& native);
    void PaintInvalid(NativeWindow& native);
    void ShowPicture(NativeWindow& native, const cairo_rectangle_int_t* area);
    void UpdateShape(NativeWindow& native);

    // gtk_move_drag.cpp
    bool StartMoveDrag(NativeWindow& native);
    bool ContinueMoveDrag(GdkEvent* event);
    void EndMoveDrag();

    // gtk_toolkit_start.cpp
    void CreateLateWidgets();

    // gtk_window_timers.cpp
    struct Timer;
    static gboolean OnTimer(gpointer data);
    void KillTimersOf(WindowHandle window);

    // gtk_manager_sizing.cpp
    void LeaveManagerSizing(NativeWindow& native);

    // gtk_compositing_change.cpp
    void WatchCompositing();
    void OnCompositingChanged();

    bool m_toolkitReady = false;
    bool m_toolkitWanted = false;  // the UI thread was initialised
    bool m_toolkitTried = false;
    bool m_endWithoutDisplay = false;
    std::map<std::wstring, platform::WindowClassInfo> m_classes;
    std::map<WindowHandle, std::unique_ptr<NativeWindow>> m_windows;
    // The images of the class icon, every size, for the window manager to pick.
    std::vector<CObjectRef<GdkPixbuf>> m_classIcons;
    CGtkMessageQueue m_queue;
    CMessageFilter* m_filter = nullptr;
    bool m_quit = false;
    int m_quitCode = 0;
    // The message boxes open now, innermost last.
    std::list<GtkWidget*> m_messageBoxes;
    // The popup menus open now with their owners, innermost last.
    struct OpenMenu {
        GtkWidget* menu = nullptr;
        WindowHandle owner = nullptr;
    };
    std::list<OpenMenu> m_menus;
    std::map<int, CObjectRef<GdkCursor>> m_cursors;
    GdkCursor* m_cursor = nullptr;
    // The work area from before a window went full screen: GDK reports the
    // whole monitor while one of ours is full screen.
    WindowRect m_workAreaOutsideFullScreen{};
    // The monitor a full-screen window covers, with its work area from
    // before: GDK reports the whole monitor as its work area meanwhile.
    MonitorArea m_monitorOutsideFullScreen{};
    WindowHandle m_pointerWindow = nullptr;
    WindowHandle m_activating = nullptr;  // during the dispatch of WM_ACTIVATE with 1
    MoveDrag m_drag;
    guint m_eventState = 0;
    // The GLib sources of SetTimer by window and id.
    std::map<std::pair<WindowHandle, std::uintptr_t>, guint> m_timers;
};

}  // namespace gtkplatform
