// The window system's windows, styles, placement, queue and loop (see
// gtk_window_system.h for what it implements and cannot; input, painting and
// the move drag are in the files of those names).

#include "platform/linux/windows/gtk_window_system.h"

#include <glib-unix.h>

#include <csignal>

#include "platform/linux/files/utf8.h"
#include "platform/linux/windows/gtk_input_translation.h"
#include "platform/linux/windows/gtk_message_box.h"
#include "platform/linux/windows/gtk_popup_menu.h"
#include "platform/linux/windows/gtk_termination.h"
#include "platform/linux/windows/icon_resource.h"

namespace gtkplatform {

namespace {

// Special insert-after values of SetWindowPos besides HWND_TOP and
// HWND_TOPMOST.
const WindowHandle kInsertAfterBottom =
    reinterpret_cast<WindowHandle>(static_cast<std::intptr_t>(1));
const WindowHandle kInsertAfterNoTopmost =
    reinterpret_cast<WindowHandle>(static_cast<std::intptr_t>(-2));

}  // namespace

CGtkWindowSystem::CGtkWindowSystem()
    : m_queue([this](const WindowMessage& message) { HandleQueued(message); }) {}

CGtkWindowSystem::~CGtkWindowSystem() {
    if (m_toolkitReady) {
        gdk_event_handler_set(
            +[](GdkEvent* event, gpointer) { gtk_main_do_event(event); }, nullptr, nullptr);
    }
    KillTimersOf(nullptr);
    // No procedure is called from here: their owners may be gone already.
    // Widgets of windows nobody destroyed go with the toolkit's own windows.
    for (auto& entry : m_windows) {
        NativeWindow& native = *entry.second;
        if (native.hoverTimer != 0) {
            g_source_remove(native.hoverTimer);
        }
        if (native.widget != nullptr) {
            g_signal_handlers_disconnect_by_data(native.widget, &native);
        }
    }
    for (auto& entry : m_windows) {
        if (entry.second->kind == Kind::TopLevel && entry.second->widget != nullptr) {
            gtk_widget_destroy(entry.second->widget);
        }
    }
    m_windows.clear();
}

void CGtkWindowSystem::InitializeUiThread() {
    // GTK itself starts later, when something needs the screen (see
    // EnsureToolkit); until then, and without a display, the windows exist as
    // message targets only.
    m_toolkitWanted = true;
}

void CGtkWindowSystem::UninitializeUiThread() {
    while (!m_windows.empty()) {
        const auto first = m_windows.begin();
        if (first->second->kind == Kind::Registered) {
            UnregisterChild(first->first);
        } else if (!DestroyNativeWindow(first->first)) {
            m_windows.erase(first);
        }
    }
}

bool CGtkWindowSystem::RegisterSharedClass(const platform::WindowClassInfo& info) {
    if (info.procedure == nullptr || m_classes.count(info.className) != 0) {
        return false;
    }
    m_classes[info.className] = info;
    if (m_toolkitReady && m_classIcons.empty()) {
        m_classIcons = LoadIconImages(info.iconResourceId);
    }
    return true;
}

WindowHandle CGtkWindowSystem::HandleOf(NativeWindow* native) {
    return reinterpret_cast<WindowHandle>(native);
}

CGtkWindowSystem::NativeWindow* CGtkWindowSystem::Find(WindowHandle window) {
    const auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : found->second.get();
}

CGtkWindowSystem::NativeWindow* CGtkWindowSystem::FindByWidget(GtkWidget* widget) {
    if (widget == nullptr) {
        return nullptr;
    }
    for (const auto& entry : m_windows) {
        if (entry.second->widget == widget) {
            return entry.second.get();
        }
    }
    return nullptr;
}

CGtkWindowSystem::NativeWindow* CGtkWindowSystem::TopLevelOf(NativeWindow* native) {
    while (native != nullptr && native->kind != Kind::TopLevel) {
        native = Find(native->parent);
    }
    return native;
}

GtkWidget* CGtkWindowSystem::WidgetOf(WindowHandle window) {
    EnsureToolkit();
    NativeWindow* native = Find(window);
    return native == nullptr ? nullptr : native->widget;
}

WindowHandle CGtkWindowSystem::CreateNativeWindow(std::uint32_t exStyle,
                                                  const std::wstring& className,
                                                  const std::wstring& title, std::uint32_t style,
                                                  int x, int y, int width, int height,
                                                  WindowHandle parent, InstanceHandle,
                                                  void* creationParameter) {
    const auto windowClass = m_classes.find(className);
    if (windowClass == m_classes.end()) {
        return nullptr;
    }
    NativeWindow* parentNative = parent != nullptr ? Find(parent) : nullptr;
    if ((parent != nullptr && parentNative == nullptr) ||
        ((style & WS_CHILD) != 0 && TopLevelOf(parentNative) == nullptr)) {
        return nullptr;
    }
    auto native = std::make_unique<NativeWindow>();
    native->owner = this;
    native->kind = (style & WS_CHILD) != 0 ? Kind::Child : Kind::TopLevel;
    native->parent = parent;
    native->procedure = windowClass->second.procedure;
    native->classStyle = windowClass->second.style;
    native->style = style & ~static_cast<std::uint32_t>(WS_VISIBLE);
    native->exStyle = exStyle;
    native->x = x, native->y = y;
    native->width = width > 0 ? width : 0, native->height = height > 0 ? height : 0;
    native->title = title;
    cairo_rectangle_int_t whole{0, 0, native->width, native->height};
    native->invalid.Reset(cairo_region_create_rectangle(&whole));
    NativeWindow& created = *native;
    const WindowHandle handle = HandleOf(native.get());
    m_windows[handle] = std::move(native);
    if (m_toolkitReady) {
        CreateWidgets(created);
        ApplyExStyle(created);
    }
    // The procedure sees the window before CreateWindowExW returns, with the
    // creation parameter, so its owner can be found from its first message.
    const LParam parameter = reinterpret_cast<LParam>(creationParameter);
    if (created.procedure(handle, WM_NCCREATE, 0, parameter) == 0 || Find(handle) == nullptr ||
        created.procedure(handle, WM_CREATE, 0, parameter) == -1) {
        DestroyNativeWindow(handle);
        return nullptr;
    }
    if ((style & WS_VISIBLE) != 0 && Find(handle) != nullptr) {
        SetVisible(created, true, true);
    }
    return Find(handle) != nullptr ? handle : nullptr;
}

void CGtkWindowSystem::CreateWidgets(NativeWindow& native) {
    if (native.kind == Kind::Child) {
        NativeWindow* top = TopLevelOf(Find(native.parent));
        native.widget = gtk_drawing_area_new();
        gtk_widget_set_size_request(native.widget, native.width, native.height);
        gtk_widget_add_events(native.widget, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                                 GDK_BUTTON_RELEASE_MASK | GDK_LEAVE_NOTIFY_MASK);
        g_signal_connect(native.widget, "draw", G_CALLBACK(&CGtkWindowSystem::OnDraw), &native);
        gtk_fixed_put(GTK_FIXED(top->container), native.widget, native.x, native.y);
        return;
    }
    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    native.widget = widget;
    GtkWindow* window = GTK_WINDOW(widget);
    gtk_window_set_title(window, EncodeUtf8(native.title).c_str());
    gtk_window_set_decorated(window, (native.style & WS_CAPTION) == WS_CAPTION);
    // Positions are those of the client area, as for a Windows popup.
    gtk_window_set_gravity(window, GDK_GRAVITY_STATIC);
    gtk_window_set_default_size(window, native.width, native.height);
    if (!m_classIcons.empty()) {
        GList* icons = nullptr;
        for (const CObjectRef<GdkPixbuf>& image : m_classIcons) {
            icons = g_list_append(icons, image.Get());
        }
        gtk_window_set_icon_list(window, icons);
        g_list_free(icons);
    }
    // Every window can be layered later (the style comes after creation), and
    // the visual cannot change once the window exists.
    GdkScreen* screen = gtk_widget_get_screen(widget);
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen)) {
        gtk_widget_set_visual(widget, rgba);
    }
    gtk_widget_set_app_paintable(widget, TRUE);
    native.container = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(widget), native.container);
    gtk_widget_show(native.container);
    NativeWindow* owner = Find(native.parent);
    if (owner != nullptr && owner->widget != nullptr) {
        gtk_window_set_transient_for(window, GTK_WINDOW(owner->widget));
    }
    g_signal_connect(widget, "delete-event", G_CALLBACK(&CGtkWindowSystem::OnDeleteEvent), &native);
    g_signal_connect(widget, "draw", G_CALLBACK(&CGtkWindowSystem::OnDraw), &native);
    g_signal_connect(widget, "notify::scale-factor",
                     G_CALLBACK(&CGtkWindowSystem::OnScaleFactorChanged), &native);
    ConnectInput(native);
    gtk_window_move(window, native.x, native.y);
    gtk_widget_realize(widget);
}

bool CGtkWindowSystem::DestroyNativeWindow(WindowHandle window) {
    NativeWindow* native = Find(window);
    if (native == nullptr || native->destroying || native->kind == Kind::Registered) {
        return false;
    }
    native->destroying = true;
    // Children go first, as on Windows.
    std::vector<WindowHandle> children;
    for (const auto& entry : m_windows) {
        if (entry.second->parent == window) {
            children.push_back(entry.first);
        }
    }
    for (WindowHandle child : children) {
        NativeWindow* childNative = Find(child);
        if (childNative == nullptr) {
            continue;
        }
        if (childNative->kind == Kind::Registered) {
            UnregisterChild(child);
        } else if (childNative->kind == Kind::Child) {
            DestroyNativeWindow(child);
        } else if (native->widget != nullptr && childNative->widget != nullptr) {
            // An owned window outlives its owner's GTK window here.
            gtk_window_set_transient_for(GTK_WINDOW(childNative->widget), nullptr);
            childNative->parent = nullptr;
        }
    }
    if (m_drag.window == window) {
        EndMoveDrag();
    }
    // A menu goes with its owner, as on Windows.
    for (const OpenMenu& open : m_menus) {
        if (open.menu != nullptr && open.owner == window) {
            CloseGtkPopupMenu(open.menu);
        }
    }
    SetVisible(*native, false, false);
    native->procedure(window, WM_DESTROY, 0, 0);
    native->procedure(window, WM_NCDESTROY, 0, 0);
    KillTimersOf(window);
    if (native->hoverTimer != 0) {
        g_source_remove(native->hoverTimer);
    }
    if (native->widget != nullptr) {
        g_signal_handlers_disconnect_by_data(native->widget, native);
        gtk_widget_destroy(native->widget);
    }
    if (m_pointerWindow == window) {
        m_pointerWindow = nullptr;
    }
    m_windows.erase(window);
    return true;
}

bool CGtkWindowSystem::SetTitle(WindowHandle window, const std::wstring& title) {
    NativeWindow* native = Find(window);
    if (native == nullptr) {
        return false;
    }
    native->title = title;
    if (native->kind == Kind::TopLevel && native->widget != nullptr) {
        gtk_window_set_title(GTK_WINDOW(native->widget), EncodeUtf8(title).c_str());
    }
    return true;
}

std::int32_t CGtkWindowSystem::GetLong(WindowHandle window, int index) {
    NativeWindow* native = Find(window);
    if (native == nullptr) {
        return 0;
    }
    const std::uint32_t visibleBit = native->visible ? WS_VISIBLE : 0;
    switch (index) {
        case GWL_STYLE:
            return static_cast<std::int32_t>(native->style | visibleBit);
        case GWL_EXSTYLE:
            return static_cast<std::int32_t>(native->exStyle);
        default:
            return 0;
    }
}

std::int32_t CGtkWindowSystem::SetLong(WindowHandle window, int index, std::int32_t value) {
    NativeWindow* native = Find(window);
    if (native == nullptr) {
        return 0;
    }
    const std::int32_t previous = GetLong(window, index);
    if (index == GWL_STYLE) {
        native->style = static_cast<std::uint32_t>(value) & ~static_cast<std::uint32_t>(WS_VISIBLE);
        if (native->kind == Kind::TopLevel && native->widget != nullptr) {
            gtk_window_set_decorated(GTK_WINDOW(native->widget),
                                     (native->style & WS_CAPTION) == WS_CAPTION);
        }
    } else if (index == GWL_EXSTYLE) {
        native->exStyle = static_cast<std::uint32_t>(value);
        ApplyExStyle(*native);
    }
    return previous;
}

void CGtkWindowSystem::ApplyExStyle(NativeWindow& native) {
    if (native.kind != Kind::TopLevel || native.widget == nullptr) {
        return;
    }
    GtkWindow* window = GTK_WINDOW(native.widget);
    const bool skip =
        (native.exStyle & WS_EX_TOOLWINDOW) != 0 && (native.exStyle & WS_EX_APPWINDOW) == 0;
    gtk_window_set_skip_taskbar_hint(window, skip);
    gtk_window_set_skip_pager_hint(window, skip);
    gtk_window_set_keep_above(window, (native.exStyle & WS_EX_TOPMOST) != 0);
}

bool CGtkWindowSystem::IsOffScreen(const NativeWindow& native) const {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) {
        return false;
    }
    const GdkRectangle area{native.x, native.y, native.width > 0 ? native.width : 1,
                            native.height > 0 ? native.height : 1};
    const int monitors = gdk_display_get_n_monitors(display);
    for (int i = 0; i < monitors; ++i) {
        GdkRectangle geometry;
        gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &geometry);
        if (gdk_rectangle_intersect(&area, &geometry, nullptr)) {
            return false;
        }
    }
    return monitors > 0;
}

void CGtkWindowSystem::SetVisible(NativeWindow& native, bool visible, bool activate) {
    // A window comes on screen: a top-level one, or a child of a shown one.
    if (visible && (native.kind == Kind::TopLevel || IsVisible(native.parent))) {
        EnsureToolkit();
    }
    native.visible = visible;
    native.placed = native.placed || visible;
    if (native.widget == nullptr) {
        return;
    }
    if (native.kind != Kind::TopLevel) {
        gtk_widget_set_visible(native.widget, visible);
        if (NativeWindow* top = TopLevelOf(&native)) {
            UpdateShape(*top);
        }
        return;
    }
    UpdateMapping(native, activate);
}

void CGtkWindowSystem::UpdateMapping(NativeWindow& native, bool activate) {
    // A window placed entirely off the screen stays unmapped: a window
    // manager would push it partly into view. It still counts as visible
    // and appears when it is moved onto the screen.
    const bool map = native.visible && !IsOffScreen(native);
    GtkWindow* window = GTK_WINDOW(native.widget);
    if (!map && native.visible && activate) {
        native.activateOnMap = true;
    }
    if (map && !native.mapped) {
        // GTK's own iconify-on-map flag follows its last request and the
        // state events it happened to see (the withdrawal's among them); the
        // window's minimised state, kept as Windows keeps it, decides.
        if (native.minimized) {
            gtk_window_iconify(window);
        } else {
            gtk_window_deiconify(window);
        }
        gtk_window_set_focus_on_map(window, activate || native.activateOnMap);
        native.activateOnMap = false;
        gtk_window_move(window, native.x, native.y);
        gtk_widget_show(native.widget);
        native.mapped = true;
    } else if (!map && native.mapped) {
        gtk_widget_hide(native.widget);
        native.mapped = false;
    }
}

void CGtkWindowSystem::MoveTo(NativeWindow& native, int x, int y, bool notify) {
    const bool changed = x != native.x || y != native.y;
    native.x = x, native.y = y;
    native.placed = true;
    if (native.widget != nullptr) {
        if (native.kind == Kind::TopLevel) {
            LeaveManagerSizing(native);
            native.moveRequested = g_get_monotonic_time();
            gtk_window_move(GTK_WINDOW(native.widget), x, y);
            UpdateMapping(native, false);
        } else if (NativeWindow* top = TopLevelOf(&native)) {
            GtkWidget* fixed = gtk_widget_get_parent(native.widget);
            if (fixed != nullptr && GTK_IS_FIXED(fixed)) {
                gtk_fixed_move(GTK_FIXED(fixed), native.widget, x, y);
            }
            UpdateShape(*top);
        }
    }
    if (changed && notify) {
        Send(HandleOf(&native), WM_MOVE, 0, MakePointLParam(x, y));
    }
}

void CGtkWindowSystem::Resize(NativeWindow& native, int width, int height) {
    width = width > 0 ? width : 0;
    height = height > 0 ? height : 0;
    if (width == native.width && height == native.height) {
        return;
    }
    native.width = width, native.height = height;
    if (native.widget != nullptr) {
        if (native.kind == Kind::TopLevel) {
            LeaveManagerSizing(native);
            gtk_window_resize(GTK_WINDOW(native.widget), width > 0 ? width : 1,
                              height > 0 ? height : 1);
        } else {
            gtk_widget_set_size_request(native.widget, width, height);
        }
    }
    cairo_rectangle_int_t whole{0, 0, width, height};
    cairo_region_union_rectangle(native.invalid.Get(), &whole);
    if (native.kind == Kind::TopLevel) {
        UpdateMapping(native, false);
    }
}

void CGtkWindowSystem::Raise(NativeWindow& native, bool activate) {
    if (native.kind != Kind::TopLevel || native.widget == nullptr) {
        return;
    }
    // A window raised without activation from another layered window's
    // activation is kept above that window from then on (the colour-keyed
    // login window over its skin): the window manager raises a clicked window
    // over everything else, and only transience keeps the pair in order.
    NativeWindow* activating = Find(m_activating);
    if (!activate && activating != nullptr && activating != &native &&
        activating->kind == Kind::TopLevel && activating->widget != nullptr &&
        (native.exStyle & WS_EX_LAYERED) != 0 && (activating->exStyle & WS_EX_LAYERED) != 0 &&
        gtk_window_get_transient_for(GTK_WINDOW(native.widget)) != GTK_WINDOW(activating->widget) &&
        gtk_window_get_transient_for(GTK_WINDOW(activating->widget)) != GTK_WINDOW(native.widget)) {
        gtk_window_set_transient_for(GTK_WINDOW(native.widget), GTK_WINDOW(activating->widget));
    }
    if (!native.mapped) {
        native.activateOnMap = native.activateOnMap || activate;
        return;
    }
    if (activate) {
        gtk_window_present(GTK_WINDOW(native.widget));
    } else if (GdkWindow* window = gtk_widget_get_window(native.widget)) {
        gdk_window_raise(window);
    }
}

bool CGtkWindowSystem::SetPosition(WindowHandle window, WindowHandle insertAfter, int x, int y,
                                   int width, int height, std::uint32_t flags) {
    NativeWindow* native = Find(window);
    if (native == nullptr) {
        return false;
    }
    const bool activate = (flags & SWP_NOACTIVATE) == 0;
    if ((flags & SWP_NOSIZE) == 0) {
        Resize(*native, width, height);
    }
    if ((flags & SWP_NOMOVE) == 0) {
        MoveTo(*native, x, y, true);
        native = Find(window);
        if (native == nullptr) {
            return true;
        }
    }
    if ((flags & SWP_NOZORDER) == 0 && native->kind == Kind::TopLevel) {
        if (insertAfter == InsertAfterTopmost()) {
            native->exStyle |= WS_EX_TOPMOST;
            ApplyExStyle(*native);
        } else if (insertAfter == kInsertAfterNoTopmost) {
            native->exStyle &= ~static_cast<std::uint32_t>(WS_EX_TOPMOST);
            ApplyExStyle(*native);
        }
        NativeWindow* sibling = insertAfter != InsertAfterTop() ? Find(insertAfter) : nullptr;
        if (insertAfter == kInsertAfterBottom) {
            if (native->mapped && native->widget != nullptr) {
                gdk_window_lower(gtk_widget_get_window(native->widget));
            }
        } else if (sibling != nullptr && sibling != native) {
            // Directly below that window, never raised above the others.
            if (native->mapped && sibling->mapped && native->widget != nullptr &&
                sibling->widget != nullptr && sibling->kind == Kind::TopLevel) {
                gdk_window_restack(gtk_widget_get_window(native->widget),
                                   gtk_widget_get_window(sibling->widget), FALSE);
            }
        } else if ((flags & SWP_SHOWWINDOW) == 0 || native->visible) {
            Raise(*native, activate);
        }
    }
    if ((flags & SWP_SHOWWINDOW) != 0) {
        SetVisible(*native, true, activate);
    } else if ((flags & SWP_HIDEWINDOW) != 0) {
        SetVisible(*native, false, false);
    }
    return true;
}

bool CGtkWindowSystem::Show(WindowHandle window, int command) {
    NativeWindow* native = Find(window);
    if (native == nullptr) {
        return false;
    }
    const bool wasVisible = native->visible;
    GtkWindow* gtkWindow = native->kind == Kind::TopLevel && native->widget != nullptr
                               ? GTK_WINDOW(native->widget)
                               : nullptr;
    switch (command) {
        case SW_HIDE:
            SetVisible(*native, false, false);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            native->minimized = true;
            SetVisible(*native, true, false);
            if (gtkWindow != nullptr) {
                gtk_window_iconify(gtkWindow);
            }
            break;
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE:
            SetVisible(*native, true, false);
            break;
        default:
            // SW_SHOW keeps a minimised window minimised, as on Windows;
            // restoring is for SW_RESTORE and SW_SHOWNORMAL.
            if (command == SW_RESTORE || command == SW_SHOWNORMAL) {
                native->minimized = false;
                if (gtkWindow != nullptr) {
                    gtk_window_deiconify(gtkWindow);
                }
            }
            SetVisible(*native, true, true);
            break;
    }
    return wasVisible;
}

bool CGtkWindowSystem::IsVisible(WindowHandle window) {
    NativeWindow* native = Find(window);
    if (native == nullptr) {
        return false;
    }
    if (native->kind == Kind::Registered) {
        if (native->widget == nullptr || !gtk_widget_get_visible(native->widget)) {
            return false;
        }
    } else if (!native->visible) {
        return false;
    }
    return native->kind == Kind::TopLevel || IsVisible(native->parent);
}

WindowRect CGtkWindowSystem::GetClientRect(WindowHandle window) {
    NativeWindow* native = Find(window);
    if (native == nullptr) {
        return WindowRect{};
    }
    if (native->kind == Kind::Registered && native->widget != nullptr) {
        GtkAllocation allocation;
        gtk_widget_get_allocation(native->widget, &allocation);
        int width = 0, height = 0;
        gtk_widget_get_size_request(native->widget, &width, &height);
        return WindowRect{0, 0, allocation.width > 1 ? allocation.width : width,
                          allocation.height > 1 ? allocation.height : height};
    }
    return WindowRect{0, 0, native->width, native->height};
}

WindowRect CGtkWindowSystem::GetWorkArea() {
    for (const auto& entry : m_windows) {
        if (entry.second->fullScreen) {
            return m_workAreaOutsideFullScreen;
        }
    }
    GdkDisplay* display = EnsureToolkit() ? gdk_display_get_default() : nullptr;
    if (display == nullptr) {
        return WindowRect{0, 0, 1024, 768};
    }
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    if (monitor == nullptr) {
        return WindowRect{0, 0, 1024, 768};
    }
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    return WindowRect{area.x, area.y, area.x + area.width, area.y + area.height};
}

bool CGtkWindowSystem::ClientToScreen(WindowHandle window, WindowPoint& point) {
    NativeWindow* native = Find(window);
    if (native == nullptr) {
        return false;
    }
    while (native != nullptr && native->kind != Kind::TopLevel) {
        int x = native->x, y = native->y;
        if (native->kind == Kind::Registered && native->widget != nullptr) {
            GtkAllocation allocation;
            gtk_widget_get_allocation(native->widget, &allocation);
            x = allocation.x, y = allocation.y;
        }
        point.x += x, point.y += y;
        native = Find(native->parent);
    }
    if (native == nullptr) {
        return false;
    }
    point.x += native->x, point.y += native->y;
    return true;
}

bool CGtkWindowSystem::SetForeground(WindowHandle window) {
    NativeWindow* native = TopLevelOf(Find(window));
    if (native == nullptr) {
        return false;
    }
    if (native->mapped && native->widget != nullptr) {
        gtk_window_present(GTK_WINDOW(native->widget));
    } else {
        native->activateOnMap = true;
    }
    return true;
}

bool CGtkWindowSystem::ReleaseMouseCapture() {
    // The program takes no capture of its own; the pointer grab of a press
    // ends with its release, and a move drag takes the pointer over.
    return true;
}

CursorHandle CGtkWindowSystem::LoadStandardCursor(int id) {
    const int key = id == kCursorHand ? kCursorHand : kCursorArrow;
    auto found = m_cursors.find(key);
    if (found == m_cursors.end()) {
        GdkDisplay* display = EnsureToolkit() ? gdk_display_get_default() : nullptr;
        if (display == nullptr) {
            return nullptr;
        }
        GdkCursor* cursor =
            gdk_cursor_new_from_name(display, key == kCursorHand ? "pointer" : "default");
        if (cursor == nullptr) {
            cursor =
                gdk_cursor_new_for_display(display, key == kCursorHand ? GDK_HAND2 : GDK_LEFT_PTR);
        }
        found = m_cursors.emplace(key, CObjectRef<GdkCursor>(cursor)).first;
    }
    return reinterpret_cast<CursorHandle>(found->second.Get());
}

CursorHandle CGtkWindowSystem::SetCursor(CursorHandle cursor) {
    GdkCursor* previous = m_cursor;
    m_cursor = reinterpret_cast<GdkCursor*>(cursor);
    NativeWindow* native = Find(m_pointerWindow);
    if (native != nullptr && native->widget != nullptr && previous != m_cursor) {
        if (GdkWindow* window = gtk_widget_get_window(native->widget)) {
            gdk_window_set_cursor(window, m_cursor);
        }
    }
    return reinterpret_cast<CursorHandle>(previous);
}

std::int16_t CGtkWindowSystem::GetKeyState(int virtualKey) {
    // The state of the input event being handled, with the event's own
    // button or modifier key folded in (GDK reports the state before it).
    return KeyStateFromModifiers(m_eventState, virtualKey);
}

bool CGtkWindowSystem::IsMouseButtonDown(int virtualKey) {
    GdkDisplay* display = m_toolkitReady ? gdk_display_get_default() : nullptr;
    GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr) {
        return false;
    }
    // Asks the display server, not the event being handled.
    GdkModifierType mask = static_cast<GdkModifierType>(0);
    gdk_device_get_state(pointer, gdk_get_default_root_window(), nullptr, &mask);
    return (mask & (virtualKey == VK_RBUTTON ? GDK_BUTTON3_MASK : GDK_BUTTON1_MASK)) != 0;
}

bool CGtkWindowSystem::GetCursorPosition(WindowPoint& point) {
    GdkDisplay* display = m_toolkitReady ? gdk_display_get_default() : nullptr;
    GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr) {
        return false;
    }
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    point = WindowPoint{x, y};
    return true;
}

bool CGtkWindowSystem::Post(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    m_queue.PostMessage(WindowMessage{window, message, wParam, lParam});
    return true;
}

LResult CGtkWindowSystem::Send(WindowHandle window, MessageId message, WParam wParam,
                               LParam lParam) {
    return Deliver(WindowMessage{window, message, wParam, lParam}, false);
}

LResult CGtkWindowSystem::Deliver(const WindowMessage& delivered, bool filtered) {
    WindowMessage message = delivered;
    if (filtered && m_filter != nullptr && m_filter->PreTranslateMessage(message)) {
        return 0;
    }
    NativeWindow* native = Find(message.hwnd);
    if (native == nullptr) {
        return 0;
    }
    // A registered child has no procedure of its own; its messages reach the
    // class procedure with its handle, after GTK gave them to its widget.
    NativeWindow* receiver = native->kind == Kind::Registered ? TopLevelOf(native) : native;
    if (receiver == nullptr || receiver->procedure == nullptr) {
        return 0;
    }
    return receiver->procedure(message.hwnd, message.message, message.wParam, message.lParam);
}

LResult CGtkWindowSystem::DefaultProcedure(WindowHandle window, MessageId message, WParam wParam,
                                           LParam) {
    switch (message) {
        case WM_NCCREATE:
            return 1;
        case WM_CLOSE:
            DestroyNativeWindow(window);
            return 0;
        case WM_SYSCOMMAND: {
            NativeWindow* top = TopLevelOf(Find(window));
            if (top == nullptr) {
                return 0;
            }
            switch (wParam & 0xFFF0) {
                case SC_MOVE:
                    StartMoveDrag(*top);
                    break;
                case SC_MINIMIZE:
                    Show(HandleOf(top), SW_MINIMIZE);
                    break;
                case SC_CLOSE:
                    Send(HandleOf(top), WM_CLOSE, 0, 0);
                    break;
                default:
                    break;
            }
            return 0;
        }
        default:
            return 0;
    }
}

void CGtkWindowSystem::PostQuit(int exitCode) {
    Post(nullptr, WM_QUIT, static_cast<WParam>(exitCode), 0);
}

void CGtkWindowSystem::RunOnUiThread(std::function<void()> work) {
    m_queue.PostWork(std::move(work));
}

void CGtkWindowSystem::HandleQueued(const WindowMessage& message) {
    if (message.message == WM_QUIT && message.hwnd == nullptr) {
        // Ends the message loop, also when a nested loop took it out; an
        // open message box ends first, as MessageBoxW does on a quit.
        m_quit = true;
        m_quitCode = static_cast<int>(message.wParam);
        for (GtkWidget* box : m_messageBoxes) {
            if (box != nullptr) {
                CloseMessageBox(box);
            }
        }
        for (const OpenMenu& open : m_menus) {
            if (open.menu != nullptr) {
                CloseGtkPopupMenu(open.menu);
            }
        }
        return;
    }
    // Messages of a window destroyed since they were posted go with it.
    if (message.hwnd != nullptr && Find(message.hwnd) == nullptr) {
        return;
    }
    Deliver(message, true);
}

namespace {

gboolean OnTerminationSignal(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_CONTINUE;
}

}  // namespace

int CGtkWindowSystem::RunMessageLoop(CMessageFilter* filter) {
    // A termination request (the session ending) ends the loop the way the
    // program's own quit does, with 0: closing the windows instead would ask
    // the player whether to quit, and nobody is there to answer. Whatever
    // dialog is open goes first, and the process ends within a deadline.
    std::function<void()> endLoop = [this] {
        StartTerminationDeadline();
        CloseOpenDialogs();
        PostQuit(0);
    };
    const guint interruptSource = g_unix_signal_add(SIGINT, &OnTerminationSignal, &endLoop);
    const guint terminateSource = g_unix_signal_add(SIGTERM, &OnTerminationSignal, &endLoop);
    CMessageFilter* outerFilter = m_filter;
    m_filter = filter;
    m_quit = false;
    while (!m_quit) {
        g_main_context_iteration(nullptr, TRUE);
    }
    m_quit = false;
    m_filter = outerFilter;
    g_source_remove(interruptSource);
    g_source_remove(terminateSource);
    return m_quitCode;
}

int CGtkWindowSystem::ShowMessageBox(WindowHandle owner, const std::wstring& text,
                                     const std::wstring& caption, std::uint32_t type) {
    NativeWindow* parent = TopLevelOf(Find(owner));
    if (!EnsureToolkit()) {
        return MessageBoxDefaultAnswer(type);
    }
    GtkWindow* parentWindow =
        parent != nullptr && parent->widget != nullptr ? GTK_WINDOW(parent->widget) : nullptr;
    const bool keepAbove = parent != nullptr && (parent->exStyle & WS_EX_TOPMOST) != 0;
    // A box opened from inside another one is added after it; list entries
    // keep their place while later ones come and go.
    GtkWidget*& open = m_messageBoxes.emplace_back(nullptr);
    const int answer =
        RunGtkMessageBox(parentWindow, parent != nullptr && parent->mapped, keepAbove,
                         EncodeUtf8(text), EncodeUtf8(caption), type, &open);
    m_messageBoxes.pop_back();
    return answer;
}

int CGtkWindowSystem::TrackPopupMenu(const std::vector<platform::MenuItem>& items,
                                     std::uint32_t flags, int x, int y, WindowHandle owner) {
    if (!m_toolkitReady || items.empty()) {
        return 0;
    }
    // Nested menus end before the ones they were opened from, so the list's
    // last entry is always this call's.
    OpenMenu& open = m_menus.emplace_back(OpenMenu{nullptr, owner});
    const int chosen = RunGtkPopupMenu(items, x, y, &open.menu);
    m_menus.pop_back();
    if ((flags & TPM_RETURNCMD) != 0) {
        return chosen;
    }
    // Without TPM_RETURNCMD the owner gets the command as WM_COMMAND.
    if (chosen != 0 && Find(owner) != nullptr) {
        Post(owner, WM_COMMAND, static_cast<WParam>(chosen), 0);
    }
    return chosen != 0 ? 1 : 0;
}

GtkFixed* CGtkWindowSystem::ChildContainer(WindowHandle parent) {
    EnsureToolkit();
    NativeWindow* native = Find(parent);
    if (native == nullptr || native->kind != Kind::TopLevel || native->container == nullptr) {
        return nullptr;
    }
    return GTK_FIXED(native->container);
}

WindowHandle CGtkWindowSystem::RegisterChild(WindowHandle parent, GtkWidget* child) {
    EnsureToolkit();
    NativeWindow* top = Find(parent);
    if (top == nullptr || top->kind != Kind::TopLevel || child == nullptr) {
        return nullptr;
    }
    auto native = std::make_unique<NativeWindow>();
    native->owner = this;
    native->kind = Kind::Registered;
    native->parent = parent;
    native->widget = child;
    native->visible = true;
    NativeWindow& registered = *native;
    const WindowHandle handle = HandleOf(native.get());
    m_windows[handle] = std::move(native);
    // The layered parent's shape includes the child wherever it goes.
    g_signal_connect(child, "size-allocate",
                     G_CALLBACK(+[](GtkWidget*, GdkRectangle*, gpointer data) {
                         auto* self = static_cast<NativeWindow*>(data);
                         if (NativeWindow* owner = self->owner->TopLevelOf(self)) {
                             self->owner->UpdateShape(*owner);
                         }
                     }),
                     &registered);
    // Released at the widget's end, so never later by a handle value that a
    // newer window may have been given meanwhile.
    g_signal_connect(child, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                         auto* self = static_cast<NativeWindow*>(data);
                         self->owner->UnregisterChild(HandleOf(self));
                     }),
                     &registered);
    UpdateShape(*top);
    return handle;
}

void CGtkWindowSystem::UnregisterChild(WindowHandle child) {
    NativeWindow* native = Find(child);
    if (native == nullptr || native->kind != Kind::Registered) {
        return;
    }
    if (native->widget != nullptr) {
        g_signal_handlers_disconnect_by_data(native->widget, native);
    }
    const WindowHandle parent = native->parent;
    m_windows.erase(child);
    if (NativeWindow* top = Find(parent)) {
        UpdateShape(*top);
    }
}

}  // namespace gtkplatform
