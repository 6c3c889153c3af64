#pragma once
// A helper of CGtkWindowSystem, one of the owners it delegates to.
// Painting of the GTK windows: each window of the shared class keeps its
// picture in an image surface of its client size. WM_PAINT paints the invalid
// area into it (so a partial redraw paints over the previous picture, as on
// Windows), and the picture goes to the screen from the draw signal or at
// once for RedrawWindow with RDW_UPDATENOW. A layered window's picture may
// come from UpdateLayeredWindow instead; it then gets no WM_PAINT.
//
// Scaled screens (GDK_SCALE): windows keep the program's own pixels, as
// Windows scales a program that is not DPI aware; GTK's units are those
// pixels. Each picture has the window's scale as its cairo device scale, so
// whatever the program draws lands at the screen's resolution.

#include <gtk/gtk.h>

#include <functional>
#include <map>

#include "platform/linux/windows/gtk_owners.h"
#include "platform/linux/windows/gtk_window_record.h"

namespace gtkplatform {

class CGtkWindowPainting {
public:
    // pictureChanged: the top-level window's picture has new pixels outside
    // the draw cycle (a layered window's shape follows them).
    CGtkWindowPainting(CGtkWindowTable& table,
                       std::function<void(GtkWindowRecord&)> pictureChanged);

    // A new window of the shared class has all of it still to paint.
    void Add(const GtkWindowRecord& record);
    void Forget(WindowHandle window);
    // Connects the draw of the window's widget (and a top-level window's
    // change of scale).
    void Connect(GtkWindowRecord& record);

    // Device pixels per window pixel.
    int ScaleFactor(GtkWindowRecord& record);
    // The picture at the window's size and scale, made or remade on demand.
    cairo_surface_t* Picture(GtkWindowRecord& record);
    // Inside the window's WM_PAINT: the context on its picture; null otherwise.
    cairo_t* PaintContext(WindowHandle window) const;

    void Invalidate(const GtkWindowRecord& record, const cairo_rectangle_int_t& area);
    // WM_PAINT for the invalid area, unless the picture is given or a paint
    // is under way. The window may be gone afterwards.
    void PaintInvalid(GtkWindowRecord& record);
    // The picture (of the area, or all of it) on the screen now.
    void ShowPicture(GtkWindowRecord& record, const cairo_rectangle_int_t* area);
    // UpdateWindow: paints what is invalid and shows it.
    void Update(GtkWindowRecord& record);
    // RedrawWindow's RDW_INVALIDATE and RDW_UPDATENOW.
    void Redraw(GtkWindowRecord& record, const WindowRect* area, std::uint32_t flags);

    // UpdateLayeredWindow: the source's pixels from the source point become
    // the picture, which no WM_PAINT replaces from then on.
    void TakePicture(GtkWindowRecord& record, cairo_surface_t* source, int sourceX, int sourceY);
    // The window paints its picture itself again (a colour key was set).
    void PaintItself(const GtkWindowRecord& record);

private:
    struct PaintState {
        PaintState() : invalid(cairo_region_create()) {}
        CCairoSurface picture;
        CCairoRegion invalid;       // area still to paint with WM_PAINT
        cairo_t* paint = nullptr;   // during WM_PAINT
        bool drawing = false;       // inside GTK's draw of the window
        bool givenPicture = false;  // UpdateLayeredWindow gave the picture; no WM_PAINT
    };

    PaintState& StateOf(const GtkWindowRecord& record);
    void EnsurePicture(GtkWindowRecord& record);
    // Mapped and outside GTK's draw (which is asked to take the picture).
    bool CanShowNow(GtkWindowRecord& record);
    // The part of the area outside the visible children, in widget pixels.
    CCairoRegion ShownRegion(GtkWindowRecord& record, const cairo_rectangle_int_t* area,
                             int offsetX, int offsetY);
    void DrawPicture(GtkWindowRecord& record, cairo_t* cr, const cairo_rectangle_int_t& shown,
                     int offsetX, int offsetY);
    void ScaleChanged(GtkWindowRecord& top);
    static void OnScaleFactorChanged(GObject* widget, GParamSpec* property, gpointer data);
    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data);

    CGtkWindowTable& m_table;
    std::function<void(GtkWindowRecord&)> m_pictureChanged;
    std::map<WindowHandle, PaintState> m_states;
};

}  // namespace gtkplatform
