// Input of the GTK windows as Windows messages (see gtk_window_input.h).

#include "platform/linux/windows/gtk_window_input.h"

#include <cstdlib>

#include "platform/linux/windows/gtk_input_translation.h"

namespace gtkplatform {

namespace {

// Double-click limits of the GTK settings, Windows' own by default.
void DoubleClickLimits(GtkWidget* widget, int& time, int& distance) {
    // The values hold for a widget without settings; otherwise both are overwritten by
    // g_object_get. The time is in milliseconds, the distance in pixels.
    time = 500;
    distance = 4;
    if (GtkSettings* settings = gtk_widget_get_settings(widget)) {
        g_object_get(settings, "gtk-double-click-time", &time, "gtk-double-click-distance",
                     &distance, nullptr);
    }
}

// GDK reports the state as it was just before the event, so the button's own change is folded in
// here. A left press arriving with state 0 gives GDK_BUTTON1_MASK, and its release, arriving with
// that mask, gives 0. Other buttons have mask 0 and leave the state as it came.
guint WithButton(guint state, guint button, bool down) {
    guint mask = 0;
    if (button == 1) {
        mask = GDK_BUTTON1_MASK;
    } else if (button == 3) {
        mask = GDK_BUTTON3_MASK;
    }
    return down ? (state | mask) : (state & ~mask);
}

// Key events also carry the state from before the key changed, so pressing Control arrives without
// GDK_CONTROL_MASK and gets it here. Keys that are no modifier leave the state alone.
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

// GDK's double and triple press events would count as releases here, but their rows in kRows lead
// to other builders than the ones that ask.
bool IsPress(const GdkEventButton& event) {
    return event.type == GDK_BUTTON_PRESS;
}

// The buttons that have messages: the left and the right one.
bool HasMessages(guint button) {
    return button == 1 || button == 3;
}

// Any button but 1 counts as the right one, so callers check HasMessages first.
MessageId ReleaseMessage(guint button) {
    return button == 1 ? WM_LBUTTONUP : WM_RBUTTONUP;
}

MessageId ButtonMessage(guint button, bool press) {
    if (!press) {
        return ReleaseMessage(button);
    }
    return button == 1 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
}

}  // namespace

// Rows are looked up by event type. Key rows are not pointer rows, so Translate calls their shared
// builder without looking for a target, and Key finds a focused child by itself.
const CGtkWindowInput::Row CGtkWindowInput::kRows[] = {
    {GDK_KEY_PRESS, false, &CGtkWindowInput::Key, &CGtkWindowInput::Key},
    {GDK_KEY_RELEASE, false, &CGtkWindowInput::Key, &CGtkWindowInput::Key},
    {GDK_MOTION_NOTIFY, true, &CGtkWindowInput::Motion, &CGtkWindowInput::MotionInChild},
    // The pointer arriving without a motion of its own (a jump, a window
    // appearing under it) is a move to that point, as Windows reports it.
    {GDK_ENTER_NOTIFY, true, &CGtkWindowInput::Arrival, &CGtkWindowInput::LeftToGtk},
    {GDK_BUTTON_PRESS, true, &CGtkWindowInput::Button, &CGtkWindowInput::ButtonInChild},
    {GDK_BUTTON_RELEASE, true, &CGtkWindowInput::Button, &CGtkWindowInput::ButtonInChild},
    {GDK_2BUTTON_PRESS, true, &CGtkWindowInput::RepeatedPress, &CGtkWindowInput::LeftToGtk},
    {GDK_3BUTTON_PRESS, true, &CGtkWindowInput::RepeatedPress, &CGtkWindowInput::LeftToGtk},
};

// A press left behind could turn the first press of a new window with the same handle into a
// double click, and a stale pointer window would make PointerEntered skip setting its cursor.
void CGtkWindowInput::Forget(WindowHandle window) {
    m_lastPress.erase(window);
    if (m_pointerWindow == window) {
        m_pointerWindow = nullptr;
    }
}

// This widens the widget's event mask and attaches no handler; the events are taken by Translate.
void CGtkWindowInput::Connect(GtkWindowRecord& record) {
    gtk_widget_add_events(
        record.widget, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                           GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_ENTER_NOTIFY_MASK |
                           GDK_LEAVE_NOTIFY_MASK | GDK_FOCUS_CHANGE_MASK | GDK_STRUCTURE_MASK);
}

// The cursor is kept even when no known window has the pointer, and PointerEntered applies it
// later. No reference is taken here, so the caller has to keep the cursor alive while it is set.
GdkCursor* CGtkWindowInput::SetCursor(GdkCursor* cursor) {
    GdkCursor* previous = m_cursor;
    m_cursor = cursor;
    GtkWindowRecord* record = m_table.Find(m_pointerWindow);
    if (record != nullptr && record->widget != nullptr && previous != m_cursor) {
        if (GdkWindow* window = gtk_widget_get_window(record->widget)) {
            gdk_window_set_cursor(window, m_cursor);
        }
    }
    return previous;
}

// An event kind without a row gives null, which Translate answers with false, so GTK handles the
// event as usual.
const CGtkWindowInput::Row* CGtkWindowInput::RowOf(const GdkEvent* event) {
    // Crossings of grabs are no arrivals.
    if (event->type == GDK_ENTER_NOTIFY && event->crossing.mode != GDK_CROSSING_NORMAL) {
        return nullptr;
    }
    for (const Row& row : kRows) {
        if (row.type == event->type) {
            return &row;
        }
    }
    return nullptr;
}

GtkWindowRecord* CGtkWindowInput::TopLevelOfEvent(GdkEvent* event) const {
    if (event->any.window == nullptr) {
        return nullptr;
    }
    gpointer owner = nullptr;
    // GTK keeps the owning widget as the user data of a GDK window, which leads from the event to
    // the record.
    gdk_window_get_user_data(gdk_window_get_toplevel(event->any.window), &owner);
    GtkWindowRecord* top = m_table.FindByWidget(static_cast<GtkWidget*>(owner));
    if (top == nullptr || top->kind != WindowKind::TopLevel) {
        return nullptr;
    }
    // A modal dialog (a message box) keeps input from the other windows of
    // its window group (a page's print dialog: from its own window alone).
    GtkWidget* grab =
        gtk_window_group_get_current_grab(gtk_window_get_group(GTK_WINDOW(top->widget)));
    // A grab held by a widget inside this same window does not block its input; one held in
    // another top-level does, and the event is then left to GTK.
    if (grab != nullptr && gtk_widget_get_toplevel(grab) != top->widget) {
        return nullptr;
    }
    return top;
}

// Climbs from the widget that got the event, so the innermost recorded window wins and widgets
// without a record count as part of their nearest recorded ancestor.
GtkWindowRecord* CGtkWindowInput::TargetOf(GdkEvent* event, GtkWindowRecord& top) const {
    // A child of the shared class, a registered child (the browser) or the
    // top-level window itself.
    for (GtkWidget* widget = gtk_get_event_widget(event); widget != nullptr;
         widget = gtk_widget_get_parent(widget)) {
        if (widget == top.widget || widget == top.container) {
            break;
        }
        GtkWindowRecord* found = m_table.FindByWidget(widget);
        if (found != nullptr && found->kind != WindowKind::TopLevel) {
            return found;
        }
    }
    return &top;
}

WindowPoint CGtkWindowInput::PointIn(GdkEvent* event, GtkWindowRecord& top,
                                     GtkWindowRecord& target) {
    // Coordinates are relative to the GDK window the event came on, so they can be used as they
    // are only when that is the top-level's own.
    if (&target == &top && event->any.window == gtk_widget_get_window(top.widget)) {
        double eventX = 0, eventY = 0;
        gdk_event_get_coords(event, &eventX, &eventY);
        return WindowPoint{static_cast<int>(eventX), static_cast<int>(eventY)};
    }
    // Otherwise the point is worked out from the screen: with root x 510, a window origin of 300
    // and a child allocated at x 50, the result is 510 - 300 - 50 = 160.
    double rootX = 0, rootY = 0;
    gdk_event_get_root_coords(event, &rootX, &rootY);
    int originX = 0, originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(top.widget), &originX, &originY);
    WindowPoint offset;
    if (&target != &top) {
        GtkAllocation allocation;
        gtk_widget_get_allocation(target.widget, &allocation);
        offset = WindowPoint{allocation.x, allocation.y};
    }
    return WindowPoint{static_cast<int>(rootX) - originX - offset.x,
                       static_cast<int>(rootY) - originY - offset.y};
}

// A running move drag gets the event before any row is looked up, and what it does not take goes
// the normal way. False means GTK still has to process the event.
bool CGtkWindowInput::Translate(GdkEvent* event) {
    if (m_drag.Window() != nullptr && m_drag.Continue(event)) {
        return true;
    }
    const Row* row = RowOf(event);
    GtkWindowRecord* top = row != nullptr ? TopLevelOfEvent(event) : nullptr;
    if (top == nullptr) {
        return false;
    }
    Input input{event, top, top, 0, 0};
    if (!row->pointer) {
        return (this->*row->shared)(input);
    }
    input.target = TargetOf(event, *top);
    const WindowPoint point = PointIn(event, *top, *input.target);
    input.x = point.x, input.y = point.y;
    const bool registered = input.target->kind == WindowKind::Registered;
    return (this->*(registered ? row->registered : row->shared))(input);
}

// The cursor is set on a change of window, not on each motion. With no cursor chosen, the window
// keeps the one it has.
void CGtkWindowInput::PointerEntered(GtkWindowRecord& window) {
    const WindowHandle handle = CGtkWindowTable::HandleOf(&window);
    if (m_pointerWindow == handle) {
        return;
    }
    m_pointerWindow = handle;
    if (window.widget != nullptr && m_cursor != nullptr) {
        if (GdkWindow* gdkWindow = gtk_widget_get_window(window.widget)) {
            gdk_window_set_cursor(gdkWindow, m_cursor);
        }
    }
}

bool CGtkWindowInput::Motion(const Input& input) {
    // Arrival calls this with a crossing event, whose state lies in another member of the event
    // union.
    const guint state = input.event->type == GDK_MOTION_NOTIFY ? input.event->motion.state
                                                               : input.event->crossing.state;
    // Stored before delivery, so that code run by the message reads the state of this event from
    // EventState.
    m_eventState = state;
    PointerEntered(*input.target);
    const WindowHandle handle = CGtkWindowTable::HandleOf(input.target);
    m_tracking.Moved(handle, WindowPoint{input.x, input.y}, state);
    // Delivery can run code that destroys the window, so the handle was taken beforehand and the
    // record is not touched afterwards.
    m_delivery.Deliver(WindowMessage{handle, WM_MOUSEMOVE, MouseKeyState(state),
                                     MakePointLParam(input.x, input.y)},
                       true);
    return true;
}

bool CGtkWindowInput::Arrival(const Input& input) {
    Motion(input);
    // GTK still needs the crossing for its own widgets.
    return false;
}

// GDK sends an ordinary press for the second click as well as this event. PressMessage has judged
// that one already, so a message from here would be a duplicate.
bool CGtkWindowInput::RepeatedPress(const Input&) {
    // Double clicks are told from the presses themselves, as Windows does.
    return true;
}

// Tells a double click from the press before it. With limits of 500 and 4, a left press at time
// 1000 on (10, 10) and another at 1300 on (12, 11) make one, provided the class has CS_DBLCLKS. A
// press of the other button in between replaces the remembered one and breaks the pair.
MessageId CGtkWindowInput::PressMessage(GtkWindowRecord& window, const GdkEventButton& event, int x,
                                        int y) {
    int doubleTime = 0, doubleDistance = 0;
    DoubleClickLimits(window.widget, doubleTime, doubleDistance);
    // The first press in a window creates an empty entry here, whose time 0 means that there is no
    // press to pair with.
    LastPress& last = m_lastPress[CGtkWindowTable::HandleOf(&window)];
    const bool second = (window.classStyle & CS_DBLCLKS) != 0 && last.time != 0 &&
                        last.button == static_cast<int>(event.button) &&
                        event.time - last.time <= static_cast<guint32>(doubleTime) &&
                        std::abs(x - last.point.x) <= doubleDistance &&
                        std::abs(y - last.point.y) <= doubleDistance;
    if (second) {
        // The pair is used up, so a third quick press is a plain one again and can start the next
        // pair.
        last.time = 0;
        return event.button == 1 ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
    }
    // An event without a time is stored as 1, because 0 is the mark for no press.
    last = LastPress{event.time != 0 ? event.time : 1, static_cast<int>(event.button),
                     WindowPoint{x, y}};
    return ButtonMessage(event.button, true);
}

bool CGtkWindowInput::Button(const Input& input) {
    const GdkEventButton& event = input.event->button;
    // Other buttons are swallowed here, while ButtonInChild passes them on to the child.
    if (!HasMessages(event.button)) {
        return true;
    }
    const bool press = IsPress(event);
    m_eventState = WithButton(event.state, event.button, press);
    const WindowHandle handle = CGtkWindowTable::HandleOf(input.target);
    // Set before delivery, so a SetCursor call made while the message is handled reaches this
    // window.
    m_pointerWindow = handle;
    // PressMessage changes the remembered press, so it is called for presses alone; a release
    // leaves the pair intact.
    const MessageId message =
        press ? PressMessage(*input.target, event, input.x, input.y) : ReleaseMessage(event.button);
    m_delivery.Deliver(WindowMessage{handle, message, MouseKeyState(m_eventState),
                                     MakePointLParam(input.x, input.y)},
                       true);
    return true;
}

bool CGtkWindowInput::MotionInChild(const Input& input) {
    // The browser keeps its pointer input; its parent has been left.
    m_tracking.Left(CGtkWindowTable::HandleOf(input.top));
    return false;
}

// Each path returns false, so the child's widget gets the event from GTK as well. Presses are
// shown as plain button-down messages, without the double-click test of PressMessage.
bool CGtkWindowInput::ButtonInChild(const Input& input) {
    const GdkEventButton& event = input.event->button;
    if (!HasMessages(event.button)) {
        return false;
    }
    // The filter still sees presses (the login window aligns the skin on
    // every press).
    const bool press = IsPress(event);
    m_eventState = WithButton(event.state, event.button, press);
    m_delivery.ShowToFilter(
        WindowMessage{CGtkWindowTable::HandleOf(input.target), ButtonMessage(event.button, press),
                      MouseKeyState(m_eventState), MakePointLParam(input.x, input.y)});
    // A press in the browser activates its window, as a click on a child
    // window does on Windows, whatever window the filter brought forward
    // meanwhile; the page keeps the keyboard.
    GtkWindowRecord* top = input.top;
    // The filter has just run code that may have destroyed or hidden the window, so the table is
    // asked again before the record is read.
    if (press && m_table.Find(CGtkWindowTable::HandleOf(top)) != nullptr && top->mapped) {
        gtk_window_present_with_time(GTK_WINDOW(top->widget), event.time);
    }
    return false;
}

bool CGtkWindowInput::LeftToGtk(const Input&) {
    return false;
}

bool CGtkWindowInput::Key(const Input& input) {
    const GdkEventKey& event = input.event->key;
    const int virtualKey = VirtualKeyFromKeyval(event.keyval);
    const bool release = event.type == GDK_KEY_RELEASE;
    m_eventState = WithModifierKey(event.state, virtualKey, !release);
    // Looked up before delivery, since handling the message may move the focus; the target and the
    // return value both rest on this one answer.
    const WindowHandle child = FocusedChild(*input.top);
    if (virtualKey == 0) {
        // A key without a virtual key code makes no message. It is swallowed unless a registered
        // child has the focus and may still want it.
        return child == nullptr;
    }
    // The second test is for the release of Alt itself: its bit has just been folded out of the
    // state, yet the message has to be WM_SYSKEYUP.
    const bool system = (m_eventState & GDK_MOD1_MASK) != 0 || virtualKey == 0x12;
    const MessageId message =
        system ? (release ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (release ? WM_KEYUP : WM_KEYDOWN);
    const WindowHandle target = child != nullptr ? child : CGtkWindowTable::HandleOf(input.top);
    m_delivery.Deliver(WindowMessage{target, message, static_cast<WParam>(virtualKey),
                                     KeyMessageLParam(event.hardware_keycode, release)},
                       true);
    // The focused browser gets its keys from GTK whatever the filter said.
    return child == nullptr;
}

// The focus may be on a widget deep inside the registered child, so the search climbs from it
// towards the top-level. Null means that the top-level itself gets the keys.
WindowHandle CGtkWindowInput::FocusedChild(GtkWindowRecord& top) const {
    if (top.widget == nullptr) {
        return nullptr;
    }
    for (GtkWidget* widget = gtk_window_get_focus(GTK_WINDOW(top.widget)); widget != nullptr;
         widget = gtk_widget_get_parent(widget)) {
        if (widget == top.widget) {
            break;
        }
        GtkWindowRecord* found = m_table.FindByWidget(widget);
        if (found != nullptr && found->kind == WindowKind::Registered &&
            m_table.TopLevelOf(found) == &top) {
            return CGtkWindowTable::HandleOf(found);
        }
    }
    return nullptr;
}

}  // namespace gtkplatform
