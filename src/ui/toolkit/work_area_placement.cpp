#include "ui/toolkit/work_area_placement.h"

WindowPoint CentredOnWorkArea(const MonitorArea& area, int width, int height) {
    const int originX = area.monitor.left;
    const int originY = area.monitor.top;
    return WindowPoint{originX + (area.work.right - originX - width) / 2,
                       originY + (area.work.bottom - originY - height) / 2};
}

WindowRect FillingWorkArea(const MonitorArea& area) {
    return WindowRect{area.monitor.left, area.monitor.top, area.work.right - area.monitor.left,
                      area.work.bottom - area.monitor.top};
}
