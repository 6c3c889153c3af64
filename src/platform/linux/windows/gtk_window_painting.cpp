// Painting of the GTK windows: each window keeps its picture in an image
// surface of its client size. WM_PAINT paints the invalid area into it (so a
// partial redraw paints over the previous picture, as on Windows), and the
// picture goes to the screen from the draw signal or at once for
// RedrawWindow with RDW_UPDATENOW. Layered windows take their picture from
// UpdateLayeredWindow, or are colour-keyed; their X bounding shape follows
// the picture, because without a compositor alpha is not blended and input
// follows the bounding shape.
//
// Scaled screens (GDK_SCALE): windows keep the program's own pixels, as
// Windows scales a program that is not DPI aware; GTK's units are those
// pixels. Each picture has the window's scale as its cairo device scale, so
// whatever the program draws lands at the screen's resolution, and the shape
// is built from the picture's device pixels, as X wants it.

#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>

#include "platform/linux/windows/gtk_window_system.h"
#include "platform/linux/windows/shape_rectangles.h"
#include "platform/linux/windows/straight_colour.h"

namespace gtkplatform {

namespace {

// Below the roughly 32,000 rectangles at which the X server drops the
// connection on a shape request.
constexpr std::size_t kShapeRectangleLimit = 30000;

bool IsLayered(std::uint32_t exStyle) {
    return (exStyle & WS_EX_LAYERED) != 0;
}

}  // namespace

int CGtkWindowSystem::ScaleFactor(NativeWindow& native) {
    NativeWindow* top = TopLevelOf(&native);
    if (top == nullptr || top->widget == nullptr) {
        return 1;
    }
    const int scale = gtk_widget_get_scale_factor(top->widget);
    return scale > 0 ? scale : 1;
}

void CGtkWindowSystem::EnsurePicture(NativeWindow& native) {
    const int width = native.width > 0 ? native.width : 1;
    const int height = native.height > 0 ? native.height : 1;
    const int scale = ScaleFactor(native);
    if (native.picture && cairo_image_surface_get_width(native.picture.Get()) == width * scale &&
        cairo_image_surface_get_height(native.picture.Get()) == height * scale) {
        return;
    }
    CCairoSurface picture(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale));
    cairo_surface_set_device_scale(picture.Get(), scale, scale);
    if (native.picture) {
        CCairoContext cr(cairo_create(picture.Get()));
        cairo_set_operator(cr.Get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr.Get(), native.picture.Get(), 0, 0);
        // A picture kept across a change of scale stays sharp-edged.
        cairo_pattern_set_filter(cairo_get_source(cr.Get()), CAIRO_FILTER_NEAREST);
        cairo_paint(cr.Get());
    }
    native.picture = std::move(picture);
}

void CGtkWindowSystem::PaintInvalid(NativeWindow& native) {
    if (native.layeredPicture || cairo_region_is_empty(native.invalid.Get()) ||
        native.paint != nullptr || native.kind == Kind::Registered) {
        return;
    }
    EnsurePicture(native);
    // Paint requests made while painting gather for the next paint.
    CCairoRegion area(native.invalid.Release());
    native.invalid.Reset(cairo_region_create());
    CCairoContext cr(cairo_create(native.picture.Get()));
    gdk_cairo_region(cr.Get(), area.Get());
    cairo_clip(cr.Get());
    native.paint = cr.Get();
    const WindowHandle handle = HandleOf(&native);
    native.procedure(handle, WM_PAINT, 0, 0);
    if (Find(handle) == nullptr) {
        return;
    }
    native.paint = nullptr;
    if (native.kind == Kind::TopLevel && IsLayered(native.exStyle)) {
        UpdateShape(native);
    }
}

void CGtkWindowSystem::UpdateShape(NativeWindow& native) {
    if (native.kind != Kind::TopLevel || native.widget == nullptr || !IsLayered(native.exStyle) ||
        !gtk_widget_get_realized(native.widget)) {
        return;
    }
    EnsurePicture(native);
    cairo_surface_t* picture = native.picture.Get();
    cairo_surface_flush(picture);
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    unsigned char* data = cairo_image_surface_get_data(picture);
    // Without a compositor a half-transparent pixel shows as a dark one;
    // keep only the mostly opaque ones then.
    const unsigned threshold =
        gdk_screen_is_composited(gtk_widget_get_screen(native.widget)) ? 1 : 128;
    const std::uint32_t key = 0xFF000000u | ((native.key & 0xFFu) << 16) | (native.key & 0xFF00u) |
                              ((native.key >> 16) & 0xFFu);
    // The picture is in device pixels; the children's places are in the
    // window's own.
    const int scale = ScaleFactor(native);
    ShapeMask mask;
    mask.width = width, mask.height = height;
    mask.inside.assign(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        std::uint8_t* inside = mask.inside.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if (native.colorKeyed && row[x] == key) {
                // The key colour is see-through, also where a compositor blends.
                row[x] = 0;
            }
            inside[x] = (row[x] >> 24) >= threshold ? 1 : 0;
        }
    }
    cairo_surface_mark_dirty(picture);
    // Children (the browser) are part of the window wherever they are.
    for (const auto& entry : m_windows) {
        NativeWindow& child = *entry.second;
        if (child.kind == Kind::TopLevel || TopLevelOf(&child) != &native ||
            child.widget == nullptr || !gtk_widget_get_visible(child.widget)) {
            continue;
        }
        int x = child.x, y = child.y, w = child.width, h = child.height;
        if (child.kind == Kind::Registered) {
            GtkWidget* fixed = gtk_widget_get_parent(child.widget);
            if (fixed != nullptr && GTK_IS_FIXED(fixed)) {
                gtk_container_child_get(GTK_CONTAINER(fixed), child.widget, "x", &x, "y", &y,
                                        nullptr);
            }
            GtkAllocation allocation;
            gtk_widget_get_allocation(child.widget, &allocation);
            gtk_widget_get_size_request(child.widget, &w, &h);
            w = allocation.width > 1 ? allocation.width : w;
            h = allocation.height > 1 ? allocation.height : h;
        }
        x *= scale, y *= scale, w *= scale, h *= scale;
        for (int row = y < 0 ? 0 : y; row < y + h && row < height; ++row) {
            for (int column = x < 0 ? 0 : x; column < x + w && column < width; ++column) {
                mask.inside[static_cast<std::size_t>(row) * width + column] = 1;
            }
        }
    }
    const std::vector<ShapeRect> rectangles =
        BuildBoundedShapeRectangles(mask, kShapeRectangleLimit);
    std::vector<XRectangle> xRectangles;
    xRectangles.reserve(rectangles.size());
    for (const ShapeRect& rect : rectangles) {
        xRectangles.push_back(XRectangle{static_cast<short>(rect.x), static_cast<short>(rect.y),
                                         static_cast<unsigned short>(rect.width),
                                         static_cast<unsigned short>(rect.height)});
    }
    GdkWindow* window = gtk_widget_get_window(native.widget);
    if (!GDK_IS_X11_WINDOW(window)) {
        return;
    }
    Display* display = GDK_WINDOW_XDISPLAY(window);
    XShapeCombineRectangles(display, GDK_WINDOW_XID(window), ShapeBounding, 0, 0,
                            xRectangles.data(), static_cast<int>(xRectangles.size()), ShapeSet,
                            YXBanded);
}

void CGtkWindowSystem::ShowPicture(NativeWindow& native, const cairo_rectangle_int_t* area) {
    if (native.widget == nullptr || native.kind == Kind::Registered) {
        return;
    }
    NativeWindow* top = TopLevelOf(&native);
    if (top == nullptr || !top->mapped || !gtk_widget_get_mapped(native.widget)) {
        return;
    }
    if (native.drawing || top->drawing) {
        // GTK is drawing the window now; it takes the picture at the end.
        gtk_widget_queue_draw(native.widget);
        return;
    }
    GdkWindow* window = gtk_widget_get_window(native.widget);
    GtkAllocation allocation;
    gtk_widget_get_allocation(native.widget, &allocation);
    const int offsetX = native.kind == Kind::TopLevel ? 0 : allocation.x;
    const int offsetY = native.kind == Kind::TopLevel ? 0 : allocation.y;
    cairo_rectangle_int_t whole{0, 0, native.width, native.height};
    CCairoRegion region(cairo_region_create_rectangle(area != nullptr ? area : &whole));
    cairo_region_intersect_rectangle(region.Get(), &whole);
    cairo_region_translate(region.Get(), offsetX, offsetY);
    // Children draw themselves; the picture must not cover them.
    if (native.kind == Kind::TopLevel) {
        for (const auto& entry : m_windows) {
            NativeWindow& child = *entry.second;
            if (child.kind == Kind::TopLevel || child.parent != HandleOf(&native) ||
                child.widget == nullptr || !gtk_widget_get_visible(child.widget)) {
                continue;
            }
            GtkAllocation childArea;
            gtk_widget_get_allocation(child.widget, &childArea);
            cairo_rectangle_int_t rect{childArea.x, childArea.y, childArea.width, childArea.height};
            cairo_region_subtract_rectangle(region.Get(), &rect);
        }
    }
    if (cairo_region_is_empty(region.Get())) {
        return;
    }
    // Drawn at once, outside the draw cycle, so the pixels are on the screen
    // when the redraw returns.
    GdkDrawingContext* context = gdk_window_begin_draw_frame(window, region.Get());
    cairo_t* cr = gdk_drawing_context_get_cairo_context(context);
    EnsurePicture(native);
    const bool transparent = native.kind == Kind::TopLevel && IsLayered(native.exStyle);
    if (transparent) {
        cairo_rectangle_int_t shown = area != nullptr ? *area : whole;
        gdk_rectangle_intersect(&shown, &whole, &shown);
        PaintPicture(cr, native.picture.Get(), shown, offsetX, offsetY,
                     ShowsStraightColour(gtk_widget_get_screen(native.widget)));
    } else {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_source_surface(cr, native.picture.Get(), offsetX, offsetY);
        cairo_paint(cr);
    }
    gdk_window_end_draw_frame(window, context);
    gdk_display_sync(gdk_window_get_display(window));
}

void CGtkWindowSystem::OnScaleFactorChanged(GObject*, GParamSpec*, gpointer data) {
    auto* native = static_cast<NativeWindow*>(data);
    CGtkWindowSystem* self = native->owner;
    // The pictures are remade at the new scale: painted windows paint again,
    // a layered window's picture is stretched from the one it had.
    for (const auto& entry : self->m_windows) {
        NativeWindow& window = *entry.second;
        if (window.kind == Kind::Registered || self->TopLevelOf(&window) != native) {
            continue;
        }
        self->EnsurePicture(window);
        if (!window.layeredPicture) {
            cairo_rectangle_int_t whole{0, 0, window.width, window.height};
            cairo_region_union_rectangle(window.invalid.Get(), &whole);
        }
    }
    self->UpdateShape(*native);
    gtk_widget_queue_draw(native->widget);
}

gboolean CGtkWindowSystem::OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    auto* native = static_cast<NativeWindow*>(data);
    CGtkWindowSystem* self = native->owner;
    const WindowHandle handle = HandleOf(native);
    native->drawing = true;
    self->PaintInvalid(*native);
    if (self->Find(handle) == nullptr) {
        return TRUE;
    }
    native->drawing = false;
    self->EnsurePicture(*native);
    const bool transparent = native->kind == Kind::TopLevel && IsLayered(native->exStyle);
    if (transparent) {
        cairo_rectangle_int_t whole{0, 0, native->width, native->height};
        cairo_rectangle_int_t shown = whole;
        if (gdk_cairo_get_clip_rectangle(cr, &shown)) {
            gdk_rectangle_intersect(&shown, &whole, &shown);
        }
        PaintPicture(cr, native->picture.Get(), shown, 0, 0,
                     ShowsStraightColour(gtk_widget_get_screen(native->widget)));
    } else {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_source_surface(cr, native->picture.Get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // The children draw after this, over the picture.
    return FALSE;
}

bool CGtkWindowSystem::Update(WindowHandle window) {
    NativeWindow* native = Find(window);
    if (native == nullptr) {
        return false;
    }
    if (native->widget != nullptr) {
        CCairoRegion area(cairo_region_copy(native->invalid.Get()));
        PaintInvalid(*native);
        if (Find(window) != nullptr && !cairo_region_is_empty(area.Get())) {
            cairo_rectangle_int_t extents;
            cairo_region_get_extents(area.Get(), &extents);
            ShowPicture(*native, &extents);
        }
    }
    return true;
}

bool CGtkWindowSystem::RedrawWindow(WindowHandle window, const WindowRect* area,
                                    std::uint32_t flags) {
    NativeWindow* native = Find(window);
    if (native == nullptr) {
        return false;
    }
    cairo_rectangle_int_t rect{0, 0, native->width, native->height};
    if (area != nullptr) {
        rect = cairo_rectangle_int_t{area->left, area->top, area->right - area->left,
                                     area->bottom - area->top};
    }
    if ((flags & RDW_INVALIDATE) != 0 && rect.width > 0 && rect.height > 0) {
        cairo_region_union_rectangle(native->invalid.Get(), &rect);
    }
    if ((flags & RDW_UPDATENOW) != 0 && native->widget != nullptr) {
        PaintInvalid(*native);
        if (Find(window) != nullptr) {
            ShowPicture(*native, &rect);
        }
    } else if (native->widget != nullptr && native->mapped && (flags & RDW_INVALIDATE) != 0) {
        gtk_widget_queue_draw_area(native->widget, rect.x, rect.y, rect.width, rect.height);
    }
    return true;
}

cairo_t* CGtkWindowSystem::PaintContext(WindowHandle window) {
    NativeWindow* native = Find(window);
    return native == nullptr ? nullptr : native->paint;
}

cairo_surface_t* CGtkWindowSystem::WindowSurface(WindowHandle window) {
    NativeWindow* native = Find(window);
    if (native == nullptr || native->kind == Kind::Registered) {
        return nullptr;
    }
    EnsurePicture(*native);
    return native->picture.Get();
}

void CGtkWindowSystem::WindowSurfaceChanged(WindowHandle window) {
    NativeWindow* native = Find(window);
    if (native == nullptr || native->kind == Kind::Registered) {
        return;
    }
    if (native->kind == Kind::TopLevel && IsLayered(native->exStyle)) {
        UpdateShape(*native);
    }
    ShowPicture(*native, nullptr);
}

bool CGtkWindowSystem::SetLayeredPicture(WindowHandle window, cairo_surface_t* source, int sourceX,
                                         int sourceY, const WindowPoint* screenPosition,
                                         const WindowSize& size) {
    NativeWindow* native = Find(window);
    if (native == nullptr || native->kind != Kind::TopLevel || source == nullptr ||
        !IsLayered(native->exStyle)) {
        return false;
    }
    Resize(*native, size.width, size.height);
    if (screenPosition != nullptr) {
        MoveTo(*native, screenPosition->x, screenPosition->y, true);
        native = Find(window);
        if (native == nullptr) {
            return true;
        }
    }
    EnsurePicture(*native);
    {
        CCairoContext cr(cairo_create(native->picture.Get()));
        cairo_set_operator(cr.Get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr.Get(), source, -sourceX, -sourceY);
        // On a scaled screen the program's picture is stretched as one,
        // each pixel a sharp square: no seams, no blurred cut edges.
        cairo_pattern_set_filter(cairo_get_source(cr.Get()), CAIRO_FILTER_NEAREST);
        cairo_paint(cr.Get());
    }
    // The system draws such a window from its last picture; it gets no
    // WM_PAINT.
    native->layeredPicture = true;
    native->colorKeyed = false;
    cairo_region_destroy(native->invalid.Release());
    native->invalid.Reset(cairo_region_create());
    UpdateShape(*native);
    ShowPicture(*native, nullptr);
    return true;
}

bool CGtkWindowSystem::SetColorKey(WindowHandle window, bool keyed, ColorRef key) {
    NativeWindow* native = Find(window);
    if (native == nullptr || native->kind != Kind::TopLevel || !IsLayered(native->exStyle)) {
        return false;
    }
    native->colorKeyed = keyed;
    native->key = key;
    native->layeredPicture = false;
    UpdateShape(*native);
    return true;
}

}  // namespace gtkplatform
