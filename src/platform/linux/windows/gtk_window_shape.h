#pragma once
// A helper of CGtkWindowSystem, one of the owners it delegates to.
// The X bounding shape of layered top-level windows: it follows the picture
// (and takes in the children, the browser among them), because without a
// compositor alpha is not blended and input follows the bounding shape. A
// colour-keyed window's key colour is see-through. The shape is built from
// the picture's device pixels, as X wants it on a scaled screen.

#include <map>

#include "platform/linux/windows/gtk_window_painting.h"
#include "platform/linux/windows/gtk_window_record.h"
#include "platform/linux/windows/shape_rectangles.h"

namespace gtkplatform {

class CGtkWindowShapes {
public:
    CGtkWindowShapes(CGtkWindowTable& table, CGtkWindowPainting& painting)
        : m_table(table), m_painting(painting) {}

    void Forget(WindowHandle window) { m_keys.erase(window); }
    // SetLayeredWindowAttributes with LWA_COLORKEY, or without it.
    void SetColorKey(const GtkWindowRecord& record, bool keyed, ColorRef key);
    void DropColorKey(const GtkWindowRecord& record);

    // The shape of a layered top-level window from its picture now; nothing
    // for other windows.
    void Update(GtkWindowRecord& record);
    // The shape of the top-level window a child is in.
    void UpdateTopLevelOf(GtkWindowRecord& record);

    // Builds the shapes again when a compositor starts or stops
    // (gtk_compositing_change.cpp).
    void WatchCompositing();

private:
    struct ColourKey {
        bool keyed = false;
        ColorRef key = 0;
    };

    // The pixels of the picture the shape keeps; clears the key colour.
    ShapeMask MaskOfPicture(GtkWindowRecord& record, cairo_surface_t* picture);
    // Children (the browser) are part of the window wherever they are.
    void AddChildren(GtkWindowRecord& record, ShapeMask& mask);
    void OnCompositingChanged();

    CGtkWindowTable& m_table;
    CGtkWindowPainting& m_painting;
    std::map<WindowHandle, ColourKey> m_keys;
};

}  // namespace gtkplatform
