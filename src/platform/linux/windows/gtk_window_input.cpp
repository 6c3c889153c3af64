// Input of the GTK windows as Windows messages: pointer motion, presses,
// releases and double clicks (for classes with CS_DBLCLKS), hover after the
// tracked rest and leave, keys with Windows virtual key codes, activation,
// moves, minimising and restoring by the window manager and its close
// request. Every input message
// goes to the loop's filter first, then to the window's procedure.

#include <gdk/gdkkeysyms.h>

#include <cstdlib>

#include "platform/linux/windows/gtk_input_translation.h"
#include "platform/linux/windows/gtk_window_system.h"

namespace gtkplatform {

namespace {

// Time for the window manager to carry out a move request; configure events
// for older positions that arrive meanwhile are stale.
constexpr gint64 kMoveSettleMicroseconds = 300000;

// Double-click limits of the GTK settings, Windows' own by default.
void DoubleClickLimits(GtkWidget* widget, int& time, int& distance) {
    time = 500;
    distance = 4;
    if (GtkSettings* settings = gtk_widget_get_settings(widget)) {
        g_object_get(settings, "gtk-double-click-time", &time, "gtk-double-click-distance",
                     &distance, nullptr);
    }
}

guint WithButton(guint state, guint button, bool down) {
    guint mask = 0;
    if (button == 1) {
        mask = GDK_BUTTON1_MASK;
    } else if (button == 3) {
        mask = GDK_BUTTON3_MASK;
    }
    return down ? (state | mask) : (state & ~mask);
}

guint WithModifierKey(guint state, int virtualKey, bool down) {
    guint mask = 0;
    if (virtualKey == VK_CONTROL) {
        mask = GDK_CONTROL_MASK;
    } else if (virtualKey == 0x10) {
        mask = GDK_SHIFT_MASK;
    } else if (virtualKey == 0x12) {
        mask = GDK_MOD1_MASK;
    }
    return down ? (state | mask) : (state & ~mask);
}

}  // namespace

void CGtkWindowSystem::ConnectInput(NativeWindow& native) {
    GtkWidget* widget = native.widget;
    gtk_widget_add_events(
        widget, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                    GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_ENTER_NOTIFY_MASK |
                    GDK_LEAVE_NOTIFY_MASK | GDK_FOCUS_CHANGE_MASK | GDK_STRUCTURE_MASK);
    g_signal_connect(widget, "leave-notify-event", G_CALLBACK(&CGtkWindowSystem::OnCrossing),
                     &native);
    g_signal_connect(widget, "focus-in-event", G_CALLBACK(&CGtkWindowSystem::OnFocusChange),
                     &native);
    g_signal_connect(widget, "focus-out-event", G_CALLBACK(&CGtkWindowSystem::OnFocusChange),
                     &native);
    g_signal_connect(widget, "configure-event", G_CALLBACK(&CGtkWindowSystem::OnConfigure),
                     &native);
    g_signal_connect(widget, "window-state-event", G_CALLBACK(&CGtkWindowSystem::OnWindowState),
                     &native);
}

void CGtkWindowSystem::OnGdkEvent(GdkEvent* event, gpointer data) {
    // Every event of the process comes here before GTK sees it, so input of
    // a window is translated before any widget in it (the browser's
    // included) takes it.
    auto* self = static_cast<CGtkWindowSystem*>(data);
    if (!self->TranslateInput(event)) {
        gtk_main_do_event(event);
    }
}

bool CGtkWindowSystem::TranslateInput(GdkEvent* event) {
    if (m_drag.window != nullptr && ContinueMoveDrag(event)) {
        return true;
    }
    switch (event->type) {
        case GDK_KEY_PRESS:
        case GDK_KEY_RELEASE:
        case GDK_BUTTON_PRESS:
        case GDK_BUTTON_RELEASE:
        case GDK_2BUTTON_PRESS:
        case GDK_3BUTTON_PRESS:
        case GDK_MOTION_NOTIFY:
            break;
        case GDK_ENTER_NOTIFY:
            // The pointer arriving without a motion of its own (a jump, a
            // window appearing under it) is a move to that point, as
            // Windows reports it; crossings of grabs are not.
            if (event->crossing.mode != GDK_CROSSING_NORMAL) {
                return false;
            }
            break;
        default:
            return false;
    }
    if (event->any.window == nullptr) {
        return false;
    }
    gpointer owner = nullptr;
    gdk_window_get_user_data(gdk_window_get_toplevel(event->any.window), &owner);
    NativeWindow* top = FindByWidget(static_cast<GtkWidget*>(owner));
    if (top == nullptr || top->kind != Kind::TopLevel) {
        return false;
    }
    // A modal dialog (a message box) keeps input from the other windows of
    // its window group (a page's print dialog: from its own window alone).
    GtkWidget* grab =
        gtk_window_group_get_current_grab(gtk_window_get_group(GTK_WINDOW(top->widget)));
    if (grab != nullptr && gtk_widget_get_toplevel(grab) != top->widget) {
        return false;
    }
    CGtkWindowSystem* self = this;
    switch (event->type) {
        case GDK_KEY_PRESS:
        case GDK_KEY_RELEASE:
            return self->HandleKey(*top, &event->key);
        default:
            break;
    }
    // The window the event belongs to: a child of the shared class, a
    // registered child (the browser) or the top-level window itself.
    NativeWindow* target = top;
    for (GtkWidget* widget = gtk_get_event_widget(event); widget != nullptr;
         widget = gtk_widget_get_parent(widget)) {
        if (widget == top->widget || widget == top->container) {
            break;
        }
        NativeWindow* found = self->FindByWidget(widget);
        if (found != nullptr && found->kind != Kind::TopLevel) {
            target = found;
            break;
        }
    }
    double rootX = 0, rootY = 0;
    gdk_event_get_root_coords(event, &rootX, &rootY);
    int x = 0, y = 0;
    if (target == top && event->any.window == gtk_widget_get_window(top->widget)) {
        double eventX = 0, eventY = 0;
        gdk_event_get_coords(event, &eventX, &eventY);
        x = static_cast<int>(eventX), y = static_cast<int>(eventY);
    } else {
        int originX = 0, originY = 0;
        gdk_window_get_origin(gtk_widget_get_window(top->widget), &originX, &originY);
        WindowPoint offset;
        if (target != top) {
            GtkAllocation allocation;
            gtk_widget_get_allocation(target->widget, &allocation);
            offset = WindowPoint{allocation.x, allocation.y};
        }
        x = static_cast<int>(rootX) - originX - offset.x;
        y = static_cast<int>(rootY) - originY - offset.y;
    }
    const WindowHandle handle = HandleOf(target);
    if (target->kind == Kind::Registered) {
        // The browser keeps its pointer input; the filter still sees presses
        // (the login window aligns the skin on every press), and the parent
        // has been left.
        if (event->type == GDK_MOTION_NOTIFY) {
            self->SendLeave(*top);
        } else if (event->type == GDK_BUTTON_PRESS || event->type == GDK_BUTTON_RELEASE) {
            const bool press = event->type == GDK_BUTTON_PRESS;
            const guint button = event->button.button;
            if (button == 1 || button == 3) {
                const MessageId message = button == 1 ? (press ? WM_LBUTTONDOWN : WM_LBUTTONUP)
                                                      : (press ? WM_RBUTTONDOWN : WM_RBUTTONUP);
                self->m_eventState = WithButton(event->button.state, button, press);
                WindowMessage filtered{handle, message, MouseKeyState(self->m_eventState),
                                       MakePointLParam(x, y)};
                if (self->m_filter != nullptr) {
                    self->m_filter->PreTranslateMessage(filtered);
                }
                // A press in the browser activates its window, as a click on
                // a child window does on Windows, whatever window the filter
                // brought forward meanwhile; the page keeps the keyboard.
                if (press && self->Find(HandleOf(top)) != nullptr && top->mapped) {
                    gtk_window_present_with_time(GTK_WINDOW(top->widget), event->button.time);
                }
            }
        }
        return false;
    }
    if (event->type == GDK_MOTION_NOTIFY) {
        self->HandleMotion(*target, &event->motion, handle, x, y);
        return true;
    }
    if (event->type == GDK_ENTER_NOTIFY) {
        GdkEventMotion arrival{};
        arrival.type = GDK_MOTION_NOTIFY;
        arrival.state = event->crossing.state;
        self->HandleMotion(*target, &arrival, handle, x, y);
        // GTK still needs the crossing for its own widgets.
        return false;
    }
    if (event->type == GDK_2BUTTON_PRESS || event->type == GDK_3BUTTON_PRESS) {
        // Double clicks are told from the presses themselves, as Windows does.
        return true;
    }
    return self->HandleButton(*target, &event->button, handle, x, y);
}

bool CGtkWindowSystem::HandleButton(NativeWindow& native, GdkEventButton* event,
                                    WindowHandle target, int x, int y) {
    const guint button = event->button;
    if (button != 1 && button != 3) {
        return true;
    }
    const bool press = event->type == GDK_BUTTON_PRESS;
    m_eventState = WithButton(event->state, button, press);
    m_pointerWindow = target;
    MessageId message = 0;
    if (press) {
        message = button == 1 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
        int doubleTime = 0, doubleDistance = 0;
        DoubleClickLimits(native.widget, doubleTime, doubleDistance);
        const bool second =
            (native.classStyle & CS_DBLCLKS) != 0 && native.lastPressTime != 0 &&
            native.lastPressButton == static_cast<int>(button) &&
            event->time - native.lastPressTime <= static_cast<guint32>(doubleTime) &&
            std::abs(x - native.lastPressPoint.x) <= doubleDistance &&
            std::abs(y - native.lastPressPoint.y) <= doubleDistance;
        if (second) {
            message = button == 1 ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
            native.lastPressTime = 0;
        } else {
            native.lastPressTime = event->time != 0 ? event->time : 1;
            native.lastPressButton = static_cast<int>(button);
            native.lastPressPoint = WindowPoint{x, y};
        }
    } else {
        message = button == 1 ? WM_LBUTTONUP : WM_RBUTTONUP;
    }
    Deliver(WindowMessage{target, message, MouseKeyState(m_eventState), MakePointLParam(x, y)},
            true);
    return true;
}

void CGtkWindowSystem::HandleMotion(NativeWindow& native, GdkEventMotion* event,
                                    WindowHandle target, int x, int y) {
    m_eventState = event->state;
    if (m_pointerWindow != target) {
        m_pointerWindow = target;
        if (native.widget != nullptr && m_cursor != nullptr) {
            if (GdkWindow* window = gtk_widget_get_window(native.widget)) {
                gdk_window_set_cursor(window, m_cursor);
            }
        }
    }
    native.lastPoint = WindowPoint{x, y};
    native.lastState = event->state;
    if (native.trackHover) {
        RestartHoverTimer(native);
    }
    Deliver(WindowMessage{target, WM_MOUSEMOVE, MouseKeyState(event->state), MakePointLParam(x, y)},
            true);
}

bool CGtkWindowSystem::HandleKey(NativeWindow& top, GdkEventKey* event) {
    const int virtualKey = VirtualKeyFromKeyval(event->keyval);
    const bool release = event->type == GDK_KEY_RELEASE;
    m_eventState = WithModifierKey(event->state, virtualKey, !release);
    const WindowHandle child = FocusedChild(top);
    if (virtualKey == 0) {
        return child == nullptr;
    }
    const bool system = (m_eventState & GDK_MOD1_MASK) != 0 || virtualKey == 0x12;
    const MessageId message =
        system ? (release ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (release ? WM_KEYUP : WM_KEYDOWN);
    const WindowHandle target = child != nullptr ? child : HandleOf(&top);
    Deliver(WindowMessage{target, message, static_cast<WParam>(virtualKey),
                          KeyMessageLParam(event->hardware_keycode, release)},
            true);
    // The focused browser gets its keys from GTK whatever the filter said.
    return child == nullptr;
}

WindowHandle CGtkWindowSystem::FocusedChild(NativeWindow& top) {
    if (top.widget == nullptr) {
        return nullptr;
    }
    for (GtkWidget* widget = gtk_window_get_focus(GTK_WINDOW(top.widget)); widget != nullptr;
         widget = gtk_widget_get_parent(widget)) {
        if (widget == top.widget) {
            break;
        }
        NativeWindow* found = FindByWidget(widget);
        if (found != nullptr && found->kind == Kind::Registered && TopLevelOf(found) == &top) {
            return HandleOf(found);
        }
    }
    return nullptr;
}

bool CGtkWindowSystem::TrackMouse(WindowHandle window, std::uint32_t flags, int hoverTime) {
    NativeWindow* native = Find(window);
    if (native == nullptr) {
        return false;
    }
    constexpr std::uint32_t kCancel = 0x80000000u;  // TME_CANCEL
    if ((flags & kCancel) != 0) {
        if ((flags & TME_HOVER) != 0) {
            native->trackHover = false;
        }
        if ((flags & TME_LEAVE) != 0) {
            native->trackLeave = false;
        }
        return true;
    }
    if ((flags & TME_HOVER) != 0) {
        native->trackHover = true;
        // HOVER_DEFAULT and nonsense values take the system's 400 ms.
        native->hoverTime = hoverTime > 0 ? hoverTime : 400;
        RestartHoverTimer(*native);
    }
    if ((flags & TME_LEAVE) != 0) {
        native->trackLeave = true;
    }
    return true;
}

void CGtkWindowSystem::RestartHoverTimer(NativeWindow& native) {
    if (native.hoverTimer != 0) {
        g_source_remove(native.hoverTimer);
        native.hoverTimer = 0;
    }
    if (!native.trackHover) {
        return;
    }
    native.hoverTimer = g_timeout_add(static_cast<guint>(native.hoverTime),
                                      &CGtkWindowSystem::OnHoverTimer, &native);
}

gboolean CGtkWindowSystem::OnHoverTimer(gpointer data) {
    auto* native = static_cast<NativeWindow*>(data);
    native->hoverTimer = 0;
    if (!native->trackHover) {
        return G_SOURCE_REMOVE;
    }
    native->trackHover = false;
    native->owner->Deliver(
        WindowMessage{HandleOf(native), WM_MOUSEHOVER, MouseKeyState(native->lastState),
                      MakePointLParam(native->lastPoint.x, native->lastPoint.y)},
        true);
    return G_SOURCE_REMOVE;
}

void CGtkWindowSystem::SendLeave(NativeWindow& native) {
    if (!native.trackLeave) {
        return;
    }
    // A leave ends all tracking of the request, hover included.
    native.trackLeave = false;
    native.trackHover = false;
    if (native.hoverTimer != 0) {
        g_source_remove(native.hoverTimer);
        native.hoverTimer = 0;
    }
    Deliver(WindowMessage{HandleOf(&native), WM_MOUSELEAVE, 0, 0}, true);
}

gboolean CGtkWindowSystem::OnCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data) {
    auto* native = static_cast<NativeWindow*>(data);
    CGtkWindowSystem* self = native->owner;
    if (self->m_drag.window != nullptr || event->detail == GDK_NOTIFY_INFERIOR ||
        event->mode != GDK_CROSSING_NORMAL) {
        return FALSE;
    }
    self->SendLeave(*native);
    return FALSE;
}

gboolean CGtkWindowSystem::OnFocusChange(GtkWidget*, GdkEventFocus* event, gpointer data) {
    auto* native = static_cast<NativeWindow*>(data);
    CGtkWindowSystem* self = native->owner;
    const WindowHandle handle = HandleOf(native);
    const bool active = event->in != 0;
    const WindowHandle outer = self->m_activating;
    if (active) {
        self->m_activating = handle;
    }
    self->Send(handle, WM_ACTIVATE, active ? 1 : 0, 0);
    self->m_activating = outer;
    return FALSE;
}

gboolean CGtkWindowSystem::OnConfigure(GtkWidget* widget, GdkEventConfigure*, gpointer data) {
    auto* native = static_cast<NativeWindow*>(data);
    CGtkWindowSystem* self = native->owner;
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window == nullptr || !native->mapped || self->m_drag.window == HandleOf(native)) {
        return FALSE;
    }
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    if (x == native->x && y == native->y) {
        native->moveRequested = 0;
        return FALSE;
    }
    // Configure events still on their way from before the last move request
    // report older positions.
    if (native->moveRequested != 0 &&
        g_get_monotonic_time() - native->moveRequested < kMoveSettleMicroseconds) {
        return FALSE;
    }
    native->moveRequested = 0;
    native->x = x, native->y = y;
    self->Send(HandleOf(native), WM_MOVE, 0, MakePointLParam(x, y));
    return FALSE;
}

gboolean CGtkWindowSystem::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    // The window manager minimised or restored the window (the taskbar).
    // Only while the program shows the window: hiding it withdraws it, and
    // what the window manager reports then says nothing of minimising.
    auto* native = static_cast<NativeWindow*>(data);
    if ((event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) != 0 &&
        (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) == 0 && native->fullScreen &&
        native->widget != nullptr) {
        native->fullScreen = false;
        // Out of full screen the window manager restores the place it kept,
        // which a resize asked for meanwhile may have changed: the window's
        // own record holds. GTK asks nothing of the window manager for a
        // size it asked for before, so the request goes to the GDK window.
        if (GdkWindow* window = gtk_widget_get_window(native->widget)) {
            native->moveRequested = g_get_monotonic_time();
            gdk_window_move_resize(window, native->x, native->y,
                                   native->width > 0 ? native->width : 1,
                                   native->height > 0 ? native->height : 1);
        }
    }
    if (native->mapped && (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) != 0 &&
        (event->new_window_state & GDK_WINDOW_STATE_WITHDRAWN) == 0) {
        native->minimized = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    }
    return FALSE;
}

gboolean CGtkWindowSystem::OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
    // The window manager's close request becomes WM_CLOSE; the form decides.
    auto* native = static_cast<NativeWindow*>(data);
    native->owner->Post(HandleOf(native), WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace gtkplatform
