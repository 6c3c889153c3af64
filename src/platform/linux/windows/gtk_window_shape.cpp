// The bounding shapes of layered windows (see gtk_window_shape.h).

#include "platform/linux/windows/gtk_window_shape.h"

#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>

namespace gtkplatform {

namespace {

// Below the roughly 32,000 rectangles at which the X server drops the
// connection on a shape request.
constexpr std::size_t kShapeRectangleLimit = 30000;

// The window's place and size in its top-level window, in window pixels.
GdkRectangle ChildArea(const GtkWindowRecord& child) {
    GdkRectangle area{child.x, child.y, child.width, child.height};
    if (child.kind != WindowKind::Registered) {
        return area;
    }
    GtkWidget* fixed = gtk_widget_get_parent(child.widget);
    if (fixed != nullptr && GTK_IS_FIXED(fixed)) {
        gtk_container_child_get(GTK_CONTAINER(fixed), child.widget, "x", &area.x, "y", &area.y,
                                nullptr);
    }
    GtkAllocation allocation;
    gtk_widget_get_allocation(child.widget, &allocation);
    gtk_widget_get_size_request(child.widget, &area.width, &area.height);
    area.width = allocation.width > 1 ? allocation.width : area.width;
    area.height = allocation.height > 1 ? allocation.height : area.height;
    return area;
}

void FillMask(ShapeMask& mask, const GdkRectangle& area) {
    for (int row = area.y < 0 ? 0 : area.y; row < area.y + area.height && row < mask.height;
         ++row) {
        for (int column = area.x < 0 ? 0 : area.x;
             column < area.x + area.width && column < mask.width; ++column) {
            mask.inside[static_cast<std::size_t>(row) * mask.width + column] = 1;
        }
    }
}

void SetBoundingShape(GtkWidget* widget, const std::vector<ShapeRect>& rectangles) {
    std::vector<XRectangle> xRectangles;
    xRectangles.reserve(rectangles.size());
    for (const ShapeRect& rect : rectangles) {
        xRectangles.push_back(XRectangle{static_cast<short>(rect.x), static_cast<short>(rect.y),
                                         static_cast<unsigned short>(rect.width),
                                         static_cast<unsigned short>(rect.height)});
    }
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!GDK_IS_X11_WINDOW(window)) {
        return;
    }
    Display* display = GDK_WINDOW_XDISPLAY(window);
    XShapeCombineRectangles(display, GDK_WINDOW_XID(window), ShapeBounding, 0, 0,
                            xRectangles.data(), static_cast<int>(xRectangles.size()), ShapeSet,
                            YXBanded);
}

}  // namespace

void CGtkWindowShapes::SetColorKey(const GtkWindowRecord& record, bool keyed, ColorRef key) {
    m_keys[CGtkWindowTable::HandleOf(&record)] = ColourKey{keyed, key};
}

void CGtkWindowShapes::DropColorKey(const GtkWindowRecord& record) {
    m_keys[CGtkWindowTable::HandleOf(&record)].keyed = false;
}

ShapeMask CGtkWindowShapes::MaskOfPicture(GtkWindowRecord& record, cairo_surface_t* picture) {
    cairo_surface_flush(picture);
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    unsigned char* data = cairo_image_surface_get_data(picture);
    // Without a compositor a half-transparent pixel shows as a dark one;
    // keep only the mostly opaque ones then.
    const unsigned threshold =
        gdk_screen_is_composited(gtk_widget_get_screen(record.widget)) ? 1 : 128;
    const ColourKey colourKey = m_keys[CGtkWindowTable::HandleOf(&record)];
    const ColorRef keyRef = colourKey.key;
    const std::uint32_t key =
        0xFF000000u | ((keyRef & 0xFFu) << 16) | (keyRef & 0xFF00u) | ((keyRef >> 16) & 0xFFu);
    ShapeMask mask;
    mask.width = width, mask.height = height;
    mask.inside.assign(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        std::uint8_t* inside = mask.inside.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if (colourKey.keyed && row[x] == key) {
                // The key colour is see-through, also where a compositor blends.
                row[x] = 0;
            }
            inside[x] = (row[x] >> 24) >= threshold ? 1 : 0;
        }
    }
    cairo_surface_mark_dirty(picture);
    return mask;
}

void CGtkWindowShapes::AddChildren(GtkWindowRecord& record, ShapeMask& mask) {
    // The mask is in device pixels; the children's places are in the
    // window's own.
    const int scale = m_painting.ScaleFactor(record);
    for (const auto& entry : m_table) {
        GtkWindowRecord& child = *entry.second;
        if (child.kind == WindowKind::TopLevel || m_table.TopLevelOf(&child) != &record ||
            child.widget == nullptr || !gtk_widget_get_visible(child.widget)) {
            continue;
        }
        const GdkRectangle area = ChildArea(child);
        FillMask(mask, GdkRectangle{area.x * scale, area.y * scale, area.width * scale,
                                    area.height * scale});
    }
}

void CGtkWindowShapes::Update(GtkWindowRecord& record) {
    if (!IsLayeredTopLevel(record) || record.widget == nullptr ||
        !gtk_widget_get_realized(record.widget)) {
        return;
    }
    ShapeMask mask = MaskOfPicture(record, m_painting.Picture(record));
    AddChildren(record, mask);
    SetBoundingShape(record.widget, BuildBoundedShapeRectangles(mask, kShapeRectangleLimit));
}

void CGtkWindowShapes::UpdateTopLevelOf(GtkWindowRecord& record) {
    if (GtkWindowRecord* top = m_table.TopLevelOf(&record)) {
        Update(*top);
    }
}

}  // namespace gtkplatform
