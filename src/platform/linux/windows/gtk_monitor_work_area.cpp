// The monitors of the GTK window system: the work area of the primary one
// and of the one a window is on (see gtk_monitor_work_area.h).

#include "platform/linux/windows/gtk_monitor_work_area.h"

#include <algorithm>
#include <limits>

#include "platform/linux/windows/gtk_window_system.h"

namespace gtkplatform {

namespace {

long long Gap(int low, int high, int from, int to) {
    if (to <= low) {
        return low - to + 1;
    }
    if (from >= high) {
        return from - high + 1;
    }
    return 0;
}

WindowRect ToWindowRect(const GdkRectangle& area) {
    return WindowRect{area.x, area.y, area.x + area.width, area.y + area.height};
}

}  // namespace

std::size_t MonitorOfRectangle(const std::vector<WindowRect>& monitors, const WindowRect& window) {
    const WindowRect area{window.left, window.top, std::max(window.right, window.left + 1),
                          std::max(window.bottom, window.top + 1)};
    std::size_t best = 0;
    long long bestShared = 0;
    long long bestDistance = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const WindowRect& monitor = monitors[i];
        const long long width =
            std::min(area.right, monitor.right) - std::max(area.left, monitor.left);
        const long long height =
            std::min(area.bottom, monitor.bottom) - std::max(area.top, monitor.top);
        if (width > 0 && height > 0) {
            if (width * height > bestShared) {
                bestShared = width * height;
                best = i;
            }
            continue;
        }
        if (bestShared > 0) {
            continue;
        }
        const long long dx = Gap(monitor.left, monitor.right, area.left, area.right);
        const long long dy = Gap(monitor.top, monitor.bottom, area.top, area.bottom);
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = i;
        }
    }
    return best;
}

WindowRect CGtkWindowSystem::GetWorkArea() {
    if (m_owners.fullScreen.Any()) {
        return m_owners.fullScreen.WorkAreaOutside();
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

MonitorArea CGtkWindowSystem::GetMonitorArea(WindowHandle window) {
    GdkDisplay* display = EnsureToolkit() ? gdk_display_get_default() : nullptr;
    const int count = display != nullptr ? gdk_display_get_n_monitors(display) : 0;
    if (count <= 0) {
        const WindowRect work = GetWorkArea();
        return MonitorArea{WindowRect{0, 0, work.right, work.bottom}, work};
    }
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    // A window neither moved nor shown since it was made is on the primary
    // monitor, as a window made at 0, 0 is on Windows, whose primary monitor
    // starts there; on X the origin may belong to another monitor.
    GtkWindowRecord* record = TopLevelOf(Find(window));
    if (record != nullptr && record->placed) {
        std::vector<WindowRect> monitors;
        for (int i = 0; i < count; ++i) {
            GdkRectangle geometry;
            gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &geometry);
            monitors.push_back(ToWindowRect(geometry));
        }
        const WindowRect rectangle{record->x, record->y, record->x + record->width,
                                   record->y + record->height};
        monitor = gdk_display_get_monitor(
            display, static_cast<int>(MonitorOfRectangle(monitors, rectangle)));
    }
    GdkRectangle geometry;
    GdkRectangle work;
    gdk_monitor_get_geometry(monitor, &geometry);
    gdk_monitor_get_workarea(monitor, &work);
    const MonitorArea area{ToWindowRect(geometry), ToWindowRect(work)};
    // While a window covers this monitor, its work area is the one from
    // before (GDK counts the whole monitor then).
    const MonitorArea& outside = m_owners.fullScreen.MonitorOutside();
    if (m_owners.fullScreen.Any() && area.monitor == outside.monitor) {
        return outside;
    }
    return area;
}

}  // namespace gtkplatform
