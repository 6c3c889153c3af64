// The window system's windows: their classes, creation and destruction,
// visibility, placement calls and client geometry (see gtk_window_system.h
// for what it implements and cannot), and its timer calls over the timers it
// shares with the message-target window system (gtk_window_timers.h). The
// styles, messages and loop, child host, painting, pointer and dialogs are in
// the gtk_window_*.cpp files of those names, the work area in
// gtk_monitor_work_area.cpp, full screen in gtk_full_screen.cpp.

#include "platform/linux/windows/gtk_window_system.h"

#include <algorithm>

#include "platform/linux/files/utf8.h"
#include "platform/linux/windows/icon_resource.h"

namespace gtkplatform {

CGtkWindowSystem::CGtkWindowSystem()
    : m_queue([this](const WindowMessage& message) { HandleQueued(message); }), m_owners(*this) {
    m_owners.system = this;
}

CGtkWindowSystem::~CGtkWindowSystem() {
    if (m_toolkitReady) {
        gdk_event_handler_set(
            +[](GdkEvent* event, gpointer) { gtk_main_do_event(event); }, nullptr, nullptr);
    }
    m_owners.timers.KillAllOf(nullptr);
    m_owners.tracking.ForgetAll();
    // No procedure is called from here: their owners may be gone already.
    // Widgets of windows nobody destroyed go with the toolkit's own windows.
    for (const auto& entry : m_owners.table) {
        if (entry.second->widget != nullptr) {
            g_signal_handlers_disconnect_by_data(entry.second->widget, entry.second.get());
        }
    }
    for (const auto& entry : m_owners.table) {
        if (entry.second->kind == WindowKind::TopLevel && entry.second->widget != nullptr) {
            gtk_widget_destroy(entry.second->widget);
        }
    }
    m_owners.table.Clear();
}

void CGtkWindowSystem::InitializeUiThread() {
    // GTK itself starts later, when something needs the screen (see
    // EnsureToolkit); until then, and without a display, the windows exist as
    // message targets only.
    m_toolkitWanted = true;
}

void CGtkWindowSystem::UninitializeUiThread() {
    while (!m_owners.table.Empty()) {
        const auto first = m_owners.table.begin();
        const WindowHandle window = first->first;
        if (first->second->kind == WindowKind::Registered) {
            UnregisterChild(window);
        } else if (!DestroyNativeWindow(window)) {
            RemoveRecord(window);
        }
    }
}

bool CGtkWindowSystem::RegisterSharedClass(const platform::WindowClassInfo& info) {
    if (info.procedure == nullptr || m_classes.count(info.className) != 0) {
        return false;
    }
    m_classes[info.className] = info;
    if (m_lateWidgetsMade && m_classIcons.empty()) {
        m_classIcons = LoadIconImages(info.iconResourceId);
    }
    return true;
}

GtkWindowRecord& CGtkWindowSystem::AddRecord(std::unique_ptr<GtkWindowRecord> record) {
    record->owners = &m_owners;
    return m_owners.table.Add(std::move(record));
}

void CGtkWindowSystem::RemoveRecord(WindowHandle window) {
    m_owners.Forget(window);
    m_owners.table.Remove(window);
}

GtkWidget* CGtkWindowSystem::WidgetOf(WindowHandle window) {
    EnsureToolkit();
    GtkWindowRecord* record = Find(window);
    return record == nullptr ? nullptr : record->widget;
}

bool CGtkWindowSystem::CanParent(WindowHandle parent, std::uint32_t style) {
    GtkWindowRecord* parentRecord = parent != nullptr ? Find(parent) : nullptr;
    if (parent != nullptr && parentRecord == nullptr) {
        return false;
    }
    // A child needs a top-level window to be in.
    return (style & WS_CHILD) == 0 || TopLevelOf(parentRecord) != nullptr;
}

bool CGtkWindowSystem::RunCreation(GtkWindowRecord& record, void* creationParameter) {
    // The procedure sees the window before CreateWindowExW returns, with the
    // creation parameter, so its owner can be found from its first message.
    const WindowHandle handle = HandleOf(&record);
    const LParam parameter = reinterpret_cast<LParam>(creationParameter);
    if (record.procedure(handle, WM_NCCREATE, 0, parameter) == 0 || Find(handle) == nullptr ||
        record.procedure(handle, WM_CREATE, 0, parameter) == -1) {
        DestroyNativeWindow(handle);
        return false;
    }
    return true;
}

WindowHandle CGtkWindowSystem::CreateNativeWindow(std::uint32_t exStyle,
                                                  const std::wstring& className,
                                                  const std::wstring& title, std::uint32_t style,
                                                  int x, int y, int width, int height,
                                                  WindowHandle parent, InstanceHandle,
                                                  void* creationParameter) {
    const auto windowClass = m_classes.find(className);
    if (windowClass == m_classes.end() || !CanParent(parent, style)) {
        return nullptr;
    }
    auto record = std::make_unique<GtkWindowRecord>();
    record->kind = (style & WS_CHILD) != 0 ? WindowKind::Child : WindowKind::TopLevel;
    record->parent = parent;
    record->procedure = windowClass->second.procedure;
    record->classStyle = windowClass->second.style;
    record->style = style & ~static_cast<std::uint32_t>(WS_VISIBLE);
    record->exStyle = exStyle;
    record->x = x, record->y = y;
    record->width = std::max(width, 0), record->height = std::max(height, 0);
    record->title = title;
    GtkWindowRecord& created = AddRecord(std::move(record));
    m_owners.painting.Add(created);
    if (m_toolkitReady) {
        // The windows still waiting for their widgets get them first (this
        // one among them), in the order they were made.
        EnsureToolkit();
        if (created.widget == nullptr) {
            CreateWidgets(created);
            ApplyExStyle(created);
        }
    }
    const WindowHandle handle = HandleOf(&created);
    if (!RunCreation(created, creationParameter)) {
        return nullptr;
    }
    if ((style & WS_VISIBLE) != 0 && Find(handle) != nullptr) {
        SetVisible(created, true, true);
    }
    return Find(handle) != nullptr ? handle : nullptr;
}

void CGtkWindowSystem::CreateChildWidget(GtkWindowRecord& record) {
    GtkWindowRecord* top = TopLevelOf(Find(record.parent));
    record.widget = gtk_drawing_area_new();
    gtk_widget_set_size_request(record.widget, record.width, record.height);
    gtk_widget_add_events(record.widget, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                             GDK_BUTTON_RELEASE_MASK | GDK_LEAVE_NOTIFY_MASK);
    m_owners.painting.Connect(record);
    gtk_fixed_put(GTK_FIXED(top->container), record.widget, record.x, record.y);
}

void CGtkWindowSystem::SetWindowIcons(GtkWindow* window) {
    if (m_classIcons.empty()) {
        return;
    }
    GList* icons = nullptr;
    for (const CObjectRef<GdkPixbuf>& image : m_classIcons) {
        icons = g_list_append(icons, image.Get());
    }
    if (window != nullptr) {
        gtk_window_set_icon_list(window, icons);
    } else {
        gtk_window_set_default_icon_list(icons);
    }
    g_list_free(icons);
}

void CGtkWindowSystem::ConnectTopLevel(GtkWindowRecord& record) {
    // The window manager's close request becomes WM_CLOSE; the form decides.
    g_signal_connect(
        record.widget, "delete-event",
        G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
            auto* closed = static_cast<GtkWindowRecord*>(data);
            closed->owners->delivery.PostMessage(WindowMessage{HandleOf(closed), WM_CLOSE, 0, 0});
            return TRUE;
        }),
        &record);
    m_owners.painting.Connect(record);
    CGtkWindowInput::Connect(record);
    m_owners.tracking.Connect(record);
    m_owners.fullScreen.Connect(record);
    m_owners.placement.Connect(record);
}

void CGtkWindowSystem::CreateWidgets(GtkWindowRecord& record) {
    if (record.kind == WindowKind::Child) {
        CreateChildWidget(record);
        return;
    }
    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    record.widget = widget;
    GtkWindow* window = GTK_WINDOW(widget);
    gtk_window_set_title(window, EncodeUtf8(record.title).c_str());
    gtk_window_set_decorated(window, (record.style & WS_CAPTION) == WS_CAPTION);
    // Positions are those of the client area, as for a Windows popup.
    gtk_window_set_gravity(window, GDK_GRAVITY_STATIC);
    gtk_window_set_default_size(window, record.width, record.height);
    SetWindowIcons(window);
    // Every window can be layered later (the style comes after creation), and
    // the visual cannot change once the window exists.
    GdkScreen* screen = gtk_widget_get_screen(widget);
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen)) {
        gtk_widget_set_visual(widget, rgba);
    }
    gtk_widget_set_app_paintable(widget, TRUE);
    record.container = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(widget), record.container);
    gtk_widget_show(record.container);
    GtkWindowRecord* owner = Find(record.parent);
    if (owner != nullptr && owner->widget != nullptr) {
        gtk_window_set_transient_for(window, GTK_WINDOW(owner->widget));
    }
    ConnectTopLevel(record);
    gtk_window_move(window, record.x, record.y);
    gtk_widget_realize(widget);
}

void CGtkWindowSystem::LetGoOfChildren(GtkWindowRecord& record) {
    // Children go first, as on Windows.
    const WindowHandle window = HandleOf(&record);
    std::vector<WindowHandle> children;
    for (const auto& entry : m_owners.table) {
        if (entry.second->parent == window) {
            children.push_back(entry.first);
        }
    }
    for (WindowHandle child : children) {
        GtkWindowRecord* childRecord = Find(child);
        if (childRecord == nullptr) {
            continue;
        }
        if (childRecord->kind == WindowKind::Registered) {
            UnregisterChild(child);
        } else if (childRecord->kind == WindowKind::Child) {
            DestroyNativeWindow(child);
        } else if (record.widget != nullptr && childRecord->widget != nullptr) {
            // An owned window outlives its owner's GTK window here.
            gtk_window_set_transient_for(GTK_WINDOW(childRecord->widget), nullptr);
            childRecord->parent = nullptr;
        }
    }
}

bool CGtkWindowSystem::DestroyNativeWindow(WindowHandle window) {
    GtkWindowRecord* record = Find(window);
    if (record == nullptr || record->destroying || record->kind == WindowKind::Registered) {
        return false;
    }
    record->destroying = true;
    LetGoOfChildren(*record);
    if (m_owners.drag.Window() == window) {
        m_owners.drag.End();
    }
    // A menu goes with its owner, as on Windows.
    m_dialogs.CloseMenusOf(window);
    SetVisible(*record, false, false);
    record->procedure(window, WM_DESTROY, 0, 0);
    record->procedure(window, WM_NCDESTROY, 0, 0);
    m_owners.timers.KillAllOf(window);
    m_owners.tracking.Forget(window);
    if (record->widget != nullptr) {
        g_signal_handlers_disconnect_by_data(record->widget, record);
        gtk_widget_destroy(record->widget);
    }
    RemoveRecord(window);
    return true;
}

void CGtkWindowSystem::SetVisible(GtkWindowRecord& record, bool visible, bool activate) {
    // A window comes on screen: a top-level one, or a child of a shown one.
    if (visible && (record.kind == WindowKind::TopLevel || IsVisible(record.parent))) {
        EnsureToolkit();
    }
    record.visible = visible;
    record.placed = record.placed || visible;
    if (record.widget == nullptr) {
        return;
    }
    if (record.kind != WindowKind::TopLevel) {
        gtk_widget_set_visible(record.widget, visible);
        m_owners.shapes.UpdateTopLevelOf(record);
        return;
    }
    m_owners.placement.UpdateMapping(record, activate);
}

bool CGtkWindowSystem::SetPosition(WindowHandle window, WindowHandle insertAfter, int x, int y,
                                   int width, int height, std::uint32_t flags) {
    GtkWindowRecord* record = Find(window);
    if (record == nullptr) {
        return false;
    }
    if ((flags & SWP_NOSIZE) == 0) {
        m_owners.placement.Resize(*record, width, height);
    }
    if ((flags & SWP_NOMOVE) == 0) {
        m_owners.placement.MoveTo(*record, x, y, true);
        record = Find(window);
        if (record == nullptr) {
            return true;
        }
    }
    if ((flags & SWP_NOZORDER) == 0 && record->kind == WindowKind::TopLevel) {
        ApplyTopmost(*record, insertAfter);
        m_owners.placement.Restack(*record, insertAfter, flags);
    }
    if ((flags & SWP_SHOWWINDOW) != 0) {
        SetVisible(*record, true, (flags & SWP_NOACTIVATE) == 0);
    } else if ((flags & SWP_HIDEWINDOW) != 0) {
        SetVisible(*record, false, false);
    }
    return true;
}

bool CGtkWindowSystem::Show(WindowHandle window, int command) {
    GtkWindowRecord* record = Find(window);
    if (record == nullptr) {
        return false;
    }
    const bool wasVisible = record->visible;
    GtkWindow* gtkWindow = record->kind == WindowKind::TopLevel && record->widget != nullptr
                               ? GTK_WINDOW(record->widget)
                               : nullptr;
    switch (command) {
        case SW_HIDE:
            SetVisible(*record, false, false);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            record->minimized = true;
            SetVisible(*record, true, false);
            if (gtkWindow != nullptr) {
                gtk_window_iconify(gtkWindow);
            }
            break;
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE:
            SetVisible(*record, true, false);
            break;
        default:
            // SW_SHOW keeps a minimised window minimised, as on Windows;
            // restoring is for SW_RESTORE and SW_SHOWNORMAL.
            if (command == SW_RESTORE || command == SW_SHOWNORMAL) {
                record->minimized = false;
                if (gtkWindow != nullptr) {
                    gtk_window_deiconify(gtkWindow);
                }
            }
            SetVisible(*record, true, true);
            break;
    }
    return wasVisible;
}

bool CGtkWindowSystem::IsVisible(WindowHandle window) {
    GtkWindowRecord* record = Find(window);
    if (record == nullptr) {
        return false;
    }
    if (record->kind == WindowKind::Registered) {
        if (record->widget == nullptr || !gtk_widget_get_visible(record->widget)) {
            return false;
        }
    } else if (!record->visible) {
        return false;
    }
    return record->kind == WindowKind::TopLevel || IsVisible(record->parent);
}

WindowRect CGtkWindowSystem::GetClientRect(WindowHandle window) {
    GtkWindowRecord* record = Find(window);
    if (record == nullptr) {
        return WindowRect{};
    }
    if (record->kind == WindowKind::Registered && record->widget != nullptr) {
        GtkAllocation allocation;
        gtk_widget_get_allocation(record->widget, &allocation);
        int width = 0, height = 0;
        gtk_widget_get_size_request(record->widget, &width, &height);
        return WindowRect{0, 0, allocation.width > 1 ? allocation.width : width,
                          allocation.height > 1 ? allocation.height : height};
    }
    return WindowRect{0, 0, record->width, record->height};
}

bool CGtkWindowSystem::ClientToScreen(WindowHandle window, WindowPoint& point) {
    GtkWindowRecord* record = Find(window);
    if (record == nullptr) {
        return false;
    }
    while (record != nullptr && record->kind != WindowKind::TopLevel) {
        int x = record->x, y = record->y;
        if (record->kind == WindowKind::Registered && record->widget != nullptr) {
            GtkAllocation allocation;
            gtk_widget_get_allocation(record->widget, &allocation);
            x = allocation.x, y = allocation.y;
        }
        point.x += x, point.y += y;
        record = Find(record->parent);
    }
    if (record == nullptr) {
        return false;
    }
    point.x += record->x, point.y += record->y;
    return true;
}

bool CGtkWindowSystem::SetForeground(WindowHandle window) {
    GtkWindowRecord* record = TopLevelOf(Find(window));
    if (record == nullptr) {
        return false;
    }
    if (record->mapped && record->widget != nullptr) {
        gtk_window_present(GTK_WINDOW(record->widget));
    } else {
        record->activateOnMap = true;
    }
    return true;
}

bool CGtkWindowSystem::SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapse) {
    if (Find(window) == nullptr) {
        return false;
    }
    m_owners.timers.Set(window, id, elapse);
    return true;
}

bool CGtkWindowSystem::KillTimer(WindowHandle window, std::uintptr_t id) {
    return m_owners.timers.Kill(window, id);
}

}  // namespace gtkplatform
