#pragma once
// A helper of the window system's painting of see-through windows: a window
// shape as rectangles from a pixel mask: the runs of each row, with identical
// consecutive rows merged into one band (far fewer rectangles than one per
// row, and much faster than cairo's region from a surface). The result is in
// Y-X banded order, as the X shape extension wants it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gtkplatform {

struct ShapeRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ShapeMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> inside;  // one byte per pixel, rows from the top; non-zero is inside
};

// The exact shape of the mask.
std::vector<ShapeRect> BuildShapeRectangles(const ShapeMask& mask);

// The shape with at most limit rectangles: when the exact shape has more,
// rows are grouped into bands of 2, 4, 8... rows, a pixel being inside when
// it is inside in any row of its band. The X server drops the connection on
// a shape request of too many rectangles (about 32,000 measured).
std::vector<ShapeRect> BuildBoundedShapeRectangles(const ShapeMask& mask, std::size_t limit);

}  // namespace gtkplatform
