#pragma once
// What the cairo drawing needs of the window system: the picture of each
// window (a backing surface the window paints into), the paint in progress,
// and the layered-window pictures and colour keys.

#include <cairo.h>

#include "platform/window_types.h"

namespace gtkplatform {

class IWindowSurfaces {
public:
    virtual ~IWindowSurfaces() = default;
    // Inside the window's WM_PAINT: the context on its picture, clipped to
    // the area being painted; null otherwise.
    virtual cairo_t* PaintContext(WindowHandle window) = 0;
    // The window's picture (client size, ARGB32); null for an unknown window.
    virtual cairo_surface_t* WindowSurface(WindowHandle window) = 0;
    // Drawing into the picture outside WM_PAINT has ended: show it.
    virtual void WindowSurfaceChanged(WindowHandle window) = 0;
    // UpdateLayeredWindow: the window takes the premultiplied pixels of the
    // source from the source point as its picture, with the size, and moves
    // to the screen position when one is given.
    virtual bool SetLayeredPicture(WindowHandle window, cairo_surface_t* source, int sourceX,
                                   int sourceY, const WindowPoint* screenPosition,
                                   const WindowSize& size) = 0;
    // SetLayeredWindowAttributes with LWA_COLORKEY: pixels of the key colour
    // are see-through; without it the window is not colour-keyed.
    virtual bool SetColorKey(WindowHandle window, bool keyed, ColorRef key) = 0;
};

}  // namespace gtkplatform
