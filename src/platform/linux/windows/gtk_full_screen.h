#pragma once
// A helper of CGtkWindowSystem, one of the owners it delegates to.
// The top-level windows in the window manager's full-screen state, and the
// work area and monitor from before the first of them went full screen: GDK
// reports the whole monitor as the work area meanwhile.

#include <gtk/gtk.h>

#include <set>

#include "platform/linux/windows/gtk_window_placement.h"
#include "platform/linux/windows/gtk_window_record.h"

namespace gtkplatform {

class CGtkFullScreen {
public:
    explicit CGtkFullScreen(CGtkWindowPlacement& placement) : m_placement(placement) {}

    // Connects the end of the state, as the window manager reports it.
    void Connect(GtkWindowRecord& record);
    void Forget(WindowHandle window) { m_windows.erase(window); }

    bool Any() const { return !m_windows.empty(); }
    bool Is(WindowHandle window) const { return m_windows.count(window) != 0; }
    // The window counts as full screen until the window manager has ended
    // the state.
    void Add(WindowHandle window) { m_windows.insert(window); }
    // Asks the window manager to end the state; a window it never had the
    // state for leaves it at once.
    void Leave(const GtkWindowRecord& record);

    void KeepOutsideAreas(const WindowRect& workArea, const MonitorArea& monitor) {
        m_workAreaOutside = workArea;
        m_monitorOutside = monitor;
    }
    const WindowRect& WorkAreaOutside() const { return m_workAreaOutside; }
    const MonitorArea& MonitorOutside() const { return m_monitorOutside; }

private:
    void Ended(GtkWindowRecord& record);
    static gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* event, gpointer data);

    CGtkWindowPlacement& m_placement;
    std::set<WindowHandle> m_windows;
    WindowRect m_workAreaOutside{};
    MonitorArea m_monitorOutside{};
};

}  // namespace gtkplatform
