#pragma once
// A helper of CGtkWindowSystem, one of the owners it delegates to.
// Input of the GTK windows as Windows messages: pointer motion, presses,
// releases and double clicks (for classes with CS_DBLCLKS), the pointer's
// arrival, and keys with Windows virtual key codes. Every event of the
// process passes here before GTK sees it; a table gives each GDK event kind
// its message builder, one for windows of the shared class and one for a
// registered child (the browser), which keeps its own input. Every input
// message goes to the loop's filter first, then to the window's procedure.

#include <gtk/gtk.h>

#include <map>

#include "platform/linux/windows/gtk_move_drag.h"
#include "platform/linux/windows/gtk_pointer_tracking.h"
#include "platform/linux/windows/gtk_window_delivery.h"
#include "platform/linux/windows/gtk_window_record.h"

namespace gtkplatform {

class CGtkWindowInput {
public:
    CGtkWindowInput(CGtkWindowTable& table, IGtkWindowDelivery& delivery, CGtkMoveDrag& drag,
                    CGtkPointerTracking& tracking)
        : m_table(table), m_delivery(delivery), m_drag(drag), m_tracking(tracking) {}

    void Forget(WindowHandle window);
    // Asks GTK for the input events of a top-level window's widget.
    static void Connect(GtkWindowRecord& record);

    // True when the event became a message that GTK must not see as well.
    bool Translate(GdkEvent* event);

    // The modifier and button state of the input event being handled, with
    // the event's own button or key folded in.
    guint EventState() const { return m_eventState; }
    // The cursor shown over the window the pointer is in; the previous one.
    GdkCursor* SetCursor(GdkCursor* cursor);

private:
    // An event of a window, with the window it belongs to and the point in
    // that window's client area.
    struct Input {
        GdkEvent* event = nullptr;
        GtkWindowRecord* top = nullptr;
        GtkWindowRecord* target = nullptr;
        int x = 0, y = 0;
    };
    using Builder = bool (CGtkWindowInput::*)(const Input& input);
    struct Row {
        GdkEventType type;
        bool pointer;        // needs the target window and the point
        Builder shared;      // for windows of the shared class
        Builder registered;  // for a registered child
    };
    static const Row kRows[];

    // Presses of the last click, to tell double clicks by.
    struct LastPress {
        guint32 time = 0;
        int button = 0;
        WindowPoint point;
    };

    static const Row* RowOf(const GdkEvent* event);
    GtkWindowRecord* TopLevelOfEvent(GdkEvent* event) const;
    GtkWindowRecord* TargetOf(GdkEvent* event, GtkWindowRecord& top) const;
    static WindowPoint PointIn(GdkEvent* event, GtkWindowRecord& top, GtkWindowRecord& target);
    WindowHandle FocusedChild(GtkWindowRecord& top) const;
    MessageId PressMessage(GtkWindowRecord& window, const GdkEventButton& event, int x, int y);
    void PointerEntered(GtkWindowRecord& window);

    // The message builders of the table.
    bool Key(const Input& input);
    bool Motion(const Input& input);
    bool Arrival(const Input& input);
    bool Button(const Input& input);
    bool RepeatedPress(const Input& input);
    bool MotionInChild(const Input& input);
    bool ButtonInChild(const Input& input);
    bool LeftToGtk(const Input& input);

    CGtkWindowTable& m_table;
    IGtkWindowDelivery& m_delivery;
    CGtkMoveDrag& m_drag;
    CGtkPointerTracking& m_tracking;
    guint m_eventState = 0;
    WindowHandle m_pointerWindow = nullptr;
    GdkCursor* m_cursor = nullptr;
    std::map<WindowHandle, LastPress> m_lastPress;
};

}  // namespace gtkplatform
