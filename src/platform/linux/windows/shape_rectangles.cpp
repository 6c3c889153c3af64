#include "platform/linux/windows/shape_rectangles.h"

#include <utility>

namespace gtkplatform {

namespace {

using Runs = std::vector<std::pair<int, int>>;  // start, end (exclusive)

// The runs of the rows [top, top + rows) taken together.
void BandRuns(const ShapeMask& mask, int top, int rows, std::vector<std::uint8_t>& merged,
              Runs& runs) {
    runs.clear();
    const std::uint8_t* row = nullptr;
    if (rows == 1) {
        row = mask.inside.data() + static_cast<std::size_t>(top) * mask.width;
    } else {
        merged.assign(static_cast<std::size_t>(mask.width), 0);
        for (int y = top; y < top + rows && y < mask.height; ++y) {
            const std::uint8_t* source =
                mask.inside.data() + static_cast<std::size_t>(y) * mask.width;
            for (int x = 0; x < mask.width; ++x) {
                merged[x] |= source[x];
            }
        }
        row = merged.data();
    }
    int x = 0;
    while (x < mask.width) {
        while (x < mask.width && row[x] == 0) {
            ++x;
        }
        if (x == mask.width) {
            break;
        }
        const int start = x;
        while (x < mask.width && row[x] != 0) {
            ++x;
        }
        runs.emplace_back(start, x);
    }
}

std::vector<ShapeRect> Build(const ShapeMask& mask, int bandRows) {
    std::vector<ShapeRect> rectangles;
    if (mask.width <= 0 || mask.height <= 0 ||
        mask.inside.size() < static_cast<std::size_t>(mask.width) * mask.height) {
        return rectangles;
    }
    std::vector<std::uint8_t> merged;
    Runs previous;
    Runs current;
    std::size_t bandStart = 0;  // index of the first rectangle of the open band
    bool open = false;
    for (int top = 0; top < mask.height; top += bandRows) {
        const int rows = top + bandRows <= mask.height ? bandRows : mask.height - top;
        BandRuns(mask, top, rows, merged, current);
        if (open && current == previous) {
            for (std::size_t i = bandStart; i < rectangles.size(); ++i) {
                rectangles[i].height += rows;
            }
            continue;
        }
        bandStart = rectangles.size();
        for (const auto& run : current) {
            rectangles.push_back(ShapeRect{run.first, top, run.second - run.first, rows});
        }
        open = true;
        std::swap(previous, current);
    }
    return rectangles;
}

}  // namespace

std::vector<ShapeRect> BuildShapeRectangles(const ShapeMask& mask) {
    return Build(mask, 1);
}

std::vector<ShapeRect> BuildBoundedShapeRectangles(const ShapeMask& mask, std::size_t limit) {
    std::vector<ShapeRect> rectangles = Build(mask, 1);
    for (int bandRows = 2; rectangles.size() > limit && bandRows < 2 * mask.height; bandRows *= 2) {
        rectangles = Build(mask, bandRows);
    }
    return rectangles;
}

}  // namespace gtkplatform
