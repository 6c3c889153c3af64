// Painting of the GTK windows (see gtk_window_painting.h).

#include "platform/linux/windows/gtk_window_painting.h"

#include "platform/linux/windows/gtk_window_owners.h"
#include "platform/linux/windows/straight_colour.h"

namespace gtkplatform {

namespace {

cairo_rectangle_int_t WholeOf(const GtkWindowRecord& record) {
    return cairo_rectangle_int_t{0, 0, record.width, record.height};
}

// Where a child placed in the window's container goes at the next layout:
// its place in the container and its size request. A child just moved or
// resized still has its old allocation until then. False when the child
// is not in a container or has no size requested.
bool PendingPlace(GtkWidget* child, cairo_rectangle_int_t& place) {
    GtkWidget* container = gtk_widget_get_parent(child);
    if (container == nullptr || !GTK_IS_FIXED(container)) {
        return false;
    }
    int x = 0, y = 0, width = -1, height = -1;
    gtk_container_child_get(GTK_CONTAINER(container), child, "x", &x, "y", &y, nullptr);
    gtk_widget_get_size_request(child, &width, &height);
    if (width <= 0 || height <= 0) {
        return false;
    }
    GtkAllocation origin;
    gtk_widget_get_allocation(container, &origin);
    place = cairo_rectangle_int_t{x + (origin.x > 0 ? origin.x : 0),
                                  y + (origin.y > 0 ? origin.y : 0), width, height};
    return true;
}

}  // namespace

CGtkWindowPainting::CGtkWindowPainting(CGtkWindowTable& table,
                                       std::function<void(GtkWindowRecord&)> pictureChanged)
    : m_table(table), m_pictureChanged(std::move(pictureChanged)) {}

CGtkWindowPainting::PaintState& CGtkWindowPainting::StateOf(const GtkWindowRecord& record) {
    return m_states[CGtkWindowTable::HandleOf(&record)];
}

void CGtkWindowPainting::Add(const GtkWindowRecord& record) {
    const cairo_rectangle_int_t whole = WholeOf(record);
    StateOf(record).invalid.Reset(cairo_region_create_rectangle(&whole));
}

void CGtkWindowPainting::Forget(WindowHandle window) {
    m_states.erase(window);
}

void CGtkWindowPainting::Connect(GtkWindowRecord& record) {
    g_signal_connect(record.widget, "draw", G_CALLBACK(&CGtkWindowPainting::OnDraw), &record);
    if (record.kind == WindowKind::TopLevel) {
        g_signal_connect(record.widget, "notify::scale-factor",
                         G_CALLBACK(&CGtkWindowPainting::OnScaleFactorChanged), &record);
    }
}

int CGtkWindowPainting::ScaleFactor(GtkWindowRecord& record) {
    GtkWindowRecord* top = m_table.TopLevelOf(&record);
    if (top == nullptr || top->widget == nullptr) {
        return 1;
    }
    const int scale = gtk_widget_get_scale_factor(top->widget);
    return scale > 0 ? scale : 1;
}

void CGtkWindowPainting::EnsurePicture(GtkWindowRecord& record) {
    const int width = record.width > 0 ? record.width : 1;
    const int height = record.height > 0 ? record.height : 1;
    const int scale = ScaleFactor(record);
    CCairoSurface& current = StateOf(record).picture;
    if (current && cairo_image_surface_get_width(current.Get()) == width * scale &&
        cairo_image_surface_get_height(current.Get()) == height * scale) {
        return;
    }
    CCairoSurface picture(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale));
    cairo_surface_set_device_scale(picture.Get(), scale, scale);
    if (current) {
        CCairoContext cr(cairo_create(picture.Get()));
        // The new picture is transparent black already: only the part the
        // old one covers is written, so a window that grows does not write
        // (and make resident) the whole of its new picture.
        double oldScaleX = 1, oldScaleY = 1;
        cairo_surface_get_device_scale(current.Get(), &oldScaleX, &oldScaleY);
        cairo_rectangle(cr.Get(), 0, 0, cairo_image_surface_get_width(current.Get()) / oldScaleX,
                        cairo_image_surface_get_height(current.Get()) / oldScaleY);
        cairo_clip(cr.Get());
        cairo_set_operator(cr.Get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr.Get(), current.Get(), 0, 0);
        // A picture kept across a change of scale stays sharp-edged.
        cairo_pattern_set_filter(cairo_get_source(cr.Get()), CAIRO_FILTER_NEAREST);
        cairo_paint(cr.Get());
    }
    current = std::move(picture);
}

cairo_surface_t* CGtkWindowPainting::Picture(GtkWindowRecord& record) {
    EnsurePicture(record);
    return StateOf(record).picture.Get();
}

cairo_t* CGtkWindowPainting::PaintContext(WindowHandle window) const {
    const auto found = m_states.find(window);
    return found == m_states.end() ? nullptr : found->second.paint;
}

void CGtkWindowPainting::Invalidate(const GtkWindowRecord& record,
                                    const cairo_rectangle_int_t& area) {
    cairo_region_union_rectangle(StateOf(record).invalid.Get(), &area);
}

void CGtkWindowPainting::PaintInvalid(GtkWindowRecord& record) {
    PaintState& state = StateOf(record);
    if (state.givenPicture || cairo_region_is_empty(state.invalid.Get()) ||
        state.paint != nullptr || record.kind == WindowKind::Registered) {
        return;
    }
    EnsurePicture(record);
    // Paint requests made while painting gather for the next paint.
    CCairoRegion area(state.invalid.Release());
    state.invalid.Reset(cairo_region_create());
    CCairoContext cr(cairo_create(state.picture.Get()));
    gdk_cairo_region(cr.Get(), area.Get());
    cairo_clip(cr.Get());
    state.paint = cr.Get();
    const WindowHandle handle = CGtkWindowTable::HandleOf(&record);
    record.procedure(handle, WM_PAINT, 0, 0);
    if (m_table.Find(handle) == nullptr) {
        return;
    }
    state.paint = nullptr;
    if (IsLayeredTopLevel(record)) {
        m_pictureChanged(record);
    }
}

CCairoRegion CGtkWindowPainting::ShownRegion(GtkWindowRecord& record,
                                             const cairo_rectangle_int_t* area, int offsetX,
                                             int offsetY) {
    const cairo_rectangle_int_t whole = WholeOf(record);
    CCairoRegion region(cairo_region_create_rectangle(area != nullptr ? area : &whole));
    cairo_region_intersect_rectangle(region.Get(), &whole);
    cairo_region_translate(region.Get(), offsetX, offsetY);
    if (record.kind != WindowKind::TopLevel) {
        return region;
    }
    // Children draw themselves; the picture must not cover them, where they
    // are now nor where the next layout puts them: GTK draws both areas
    // again once the child has moved, picture first and child over it. A
    // window shown for the first time thus sends only the parts the
    // browser leaves free, not a picture of its whole size.
    for (const auto& entry : m_table) {
        const GtkWindowRecord& child = *entry.second;
        if (child.kind == WindowKind::TopLevel ||
            child.parent != CGtkWindowTable::HandleOf(&record) || child.widget == nullptr ||
            !gtk_widget_get_visible(child.widget)) {
            continue;
        }
        GtkAllocation childArea;
        gtk_widget_get_allocation(child.widget, &childArea);
        cairo_rectangle_int_t rect{childArea.x, childArea.y, childArea.width, childArea.height};
        cairo_region_subtract_rectangle(region.Get(), &rect);
        if (PendingPlace(child.widget, rect)) {
            cairo_region_subtract_rectangle(region.Get(), &rect);
        }
    }
    return region;
}

void CGtkWindowPainting::DrawPicture(GtkWindowRecord& record, cairo_t* cr,
                                     const cairo_rectangle_int_t& shown, int offsetX, int offsetY) {
    cairo_surface_t* picture = StateOf(record).picture.Get();
    if (IsLayeredTopLevel(record)) {
        PaintPicture(cr, picture, shown, offsetX, offsetY,
                     ShowsStraightColour(gtk_widget_get_screen(record.widget)));
        return;
    }
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, picture, offsetX, offsetY);
    cairo_paint(cr);
    cairo_restore(cr);
}

bool CGtkWindowPainting::CanShowNow(GtkWindowRecord& record) {
    if (record.widget == nullptr || record.kind == WindowKind::Registered) {
        return false;
    }
    GtkWindowRecord* top = m_table.TopLevelOf(&record);
    if (top == nullptr || !top->mapped || !gtk_widget_get_mapped(record.widget)) {
        return false;
    }
    if (StateOf(record).drawing || StateOf(*top).drawing) {
        // GTK is drawing the window now; it takes the picture at the end.
        gtk_widget_queue_draw(record.widget);
        return false;
    }
    return true;
}

void CGtkWindowPainting::ShowPicture(GtkWindowRecord& record, const cairo_rectangle_int_t* area) {
    if (!CanShowNow(record)) {
        return;
    }
    GdkWindow* window = gtk_widget_get_window(record.widget);
    GtkAllocation allocation;
    gtk_widget_get_allocation(record.widget, &allocation);
    const bool topLevel = record.kind == WindowKind::TopLevel;
    const int offsetX = topLevel ? 0 : allocation.x;
    const int offsetY = topLevel ? 0 : allocation.y;
    CCairoRegion region = ShownRegion(record, area, offsetX, offsetY);
    if (cairo_region_is_empty(region.Get())) {
        return;
    }
    // Drawn at once, outside the draw cycle, so the pixels are on the screen
    // when the redraw returns.
    GdkDrawingContext* context = gdk_window_begin_draw_frame(window, region.Get());
    EnsurePicture(record);
    const cairo_rectangle_int_t whole = WholeOf(record);
    cairo_rectangle_int_t shown = area != nullptr ? *area : whole;
    gdk_rectangle_intersect(&shown, &whole, &shown);
    DrawPicture(record, gdk_drawing_context_get_cairo_context(context), shown, offsetX, offsetY);
    gdk_window_end_draw_frame(window, context);
    gdk_display_sync(gdk_window_get_display(window));
}

void CGtkWindowPainting::ScaleChanged(GtkWindowRecord& top) {
    // The pictures are remade at the new scale: painted windows paint again,
    // a layered window's picture is stretched from the one it had.
    for (const auto& entry : m_table) {
        GtkWindowRecord& window = *entry.second;
        if (window.kind == WindowKind::Registered || m_table.TopLevelOf(&window) != &top) {
            continue;
        }
        EnsurePicture(window);
        if (!StateOf(window).givenPicture) {
            Invalidate(window, WholeOf(window));
        }
    }
    m_pictureChanged(top);
    gtk_widget_queue_draw(top.widget);
}

void CGtkWindowPainting::OnScaleFactorChanged(GObject*, GParamSpec*, gpointer data) {
    auto* record = static_cast<GtkWindowRecord*>(data);
    record->owners->painting.ScaleChanged(*record);
}

gboolean CGtkWindowPainting::OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    auto* record = static_cast<GtkWindowRecord*>(data);
    CGtkWindowPainting& self = record->owners->painting;
    const WindowHandle handle = CGtkWindowTable::HandleOf(record);
    self.StateOf(*record).drawing = true;
    self.PaintInvalid(*record);
    if (self.m_table.Find(handle) == nullptr) {
        return TRUE;
    }
    self.StateOf(*record).drawing = false;
    self.EnsurePicture(*record);
    const cairo_rectangle_int_t whole = WholeOf(*record);
    cairo_rectangle_int_t shown = whole;
    if (gdk_cairo_get_clip_rectangle(cr, &shown)) {
        gdk_rectangle_intersect(&shown, &whole, &shown);
    }
    self.DrawPicture(*record, cr, shown, 0, 0);
    // The children draw after this, over the picture.
    return FALSE;
}

void CGtkWindowPainting::Update(GtkWindowRecord& record) {
    if (record.widget == nullptr) {
        return;
    }
    const WindowHandle handle = CGtkWindowTable::HandleOf(&record);
    CCairoRegion area(cairo_region_copy(StateOf(record).invalid.Get()));
    PaintInvalid(record);
    if (m_table.Find(handle) != nullptr && !cairo_region_is_empty(area.Get())) {
        cairo_rectangle_int_t extents;
        cairo_region_get_extents(area.Get(), &extents);
        ShowPicture(record, &extents);
    }
}

void CGtkWindowPainting::Redraw(GtkWindowRecord& record, const WindowRect* area,
                                std::uint32_t flags) {
    cairo_rectangle_int_t rect = WholeOf(record);
    if (area != nullptr) {
        rect = cairo_rectangle_int_t{area->left, area->top, area->right - area->left,
                                     area->bottom - area->top};
    }
    if ((flags & RDW_INVALIDATE) != 0 && rect.width > 0 && rect.height > 0) {
        Invalidate(record, rect);
    }
    if ((flags & RDW_UPDATENOW) != 0 && record.widget != nullptr) {
        const WindowHandle handle = CGtkWindowTable::HandleOf(&record);
        PaintInvalid(record);
        if (m_table.Find(handle) != nullptr) {
            ShowPicture(record, &rect);
        }
    } else if (record.widget != nullptr && record.mapped && (flags & RDW_INVALIDATE) != 0) {
        gtk_widget_queue_draw_area(record.widget, rect.x, rect.y, rect.width, rect.height);
    }
}

void CGtkWindowPainting::TakePicture(GtkWindowRecord& record, cairo_surface_t* source, int sourceX,
                                     int sourceY) {
    EnsurePicture(record);
    PaintState& state = StateOf(record);
    {
        CCairoContext cr(cairo_create(state.picture.Get()));
        cairo_set_operator(cr.Get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr.Get(), source, -sourceX, -sourceY);
        // On a scaled screen the program's picture is stretched as one,
        // each pixel a sharp square: no seams, no blurred cut edges.
        cairo_pattern_set_filter(cairo_get_source(cr.Get()), CAIRO_FILTER_NEAREST);
        cairo_paint(cr.Get());
    }
    // The system draws such a window from its last picture; it gets no
    // WM_PAINT.
    state.givenPicture = true;
    state.invalid.Reset(cairo_region_create());
}

void CGtkWindowPainting::PaintItself(const GtkWindowRecord& record) {
    StateOf(record).givenPicture = false;
}

}  // namespace gtkplatform
