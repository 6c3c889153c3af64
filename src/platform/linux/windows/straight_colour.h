#pragma once
// A helper of the window system's painting of see-through windows: the colours
// such a window shows when no compositor blends it. The X server then shows a
// 32-bit window's colour bytes as they are; a cairo picture holds
// premultiplied colour, so every half-covered pixel the shape keeps would show
// darkened towards black. Such a window shows its pixels in their own
// (straight) colour instead.
//
// Cannot: blend with what lies behind: without a compositor the edge is only
// shaped, not translucent.

#include <cairo.h>
#include <gdk/gdk.h>

#include "platform/linux/windows/gtk_owners.h"

namespace gtkplatform {

// Whether see-through windows on the screen go out in straight colour: when
// the screen is not composited. Asked at every draw, so the answer follows
// a compositor that starts or stops.
bool ShowsStraightColour(GdkScreen* screen);

// A copy of the area (in the picture's own units; its device scale is kept)
// of an ARGB32 picture: each pixel with some alpha becomes opaque in its
// straight colour (colour / alpha), a fully transparent one stays
// transparent. Null when the area is empty or the picture is not an image.
CCairoSurface StraightCopy(cairo_surface_t* picture, const cairo_rectangle_int_t& area);

// Paints the area of the picture at the origin of cr with SOURCE: as it is,
// or in straight colour when straight is true.
void PaintPicture(cairo_t* cr, cairo_surface_t* picture, const cairo_rectangle_int_t& area,
                  double originX, double originY, bool straight);

}  // namespace gtkplatform
