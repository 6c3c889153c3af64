// Window shapes from pixel masks: runs per row with identical rows merged,
// and the bound that keeps a shape request below what the X server accepts.

#include <gtest/gtest.h>

#include "platform/linux/windows/shape_rectangles.h"

namespace {

// The width comes from the first row, so there must be at least one row and all rows must have the
// same length.
gtkplatform::ShapeMask MaskOf(const std::vector<std::string>& rows) {
    gtkplatform::ShapeMask mask;
    mask.height = static_cast<int>(rows.size());
    mask.width = static_cast<int>(rows[0].size());
    for (const std::string& row : rows) {
        for (char c : row) {
            mask.inside.push_back(c == '#' ? 1 : 0);
        }
    }
    return mask;
}

bool Covers(const std::vector<gtkplatform::ShapeRect>& shape, int x, int y) {
    for (const auto& rect : shape) {
        // The right and bottom edges are outside: x 2 with width 2 covers columns 2 and 3.
        if (x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height) {
            return true;
        }
    }
    return false;
}

TEST(ShapeRectangles, RunsOfIdenticalRowsMergeIntoBands) {
    const auto mask = MaskOf({
        "..##..#",
        "..##..#",
        "..##..#",
        ".......",
        "#######",
    });
    const auto shape = gtkplatform::BuildShapeRectangles(mask);
    // The three equal rows give two rectangles of height 3, the empty row none and the full row
    // one.
    ASSERT_EQ(shape.size(), 3u);
    EXPECT_EQ(shape[0].x, 2);
    EXPECT_EQ(shape[0].width, 2);
    EXPECT_EQ(shape[0].height, 3);
    EXPECT_EQ(shape[1].x, 6);
    EXPECT_EQ(shape[1].height, 3);
    EXPECT_EQ(shape[2].y, 4);
    EXPECT_EQ(shape[2].width, 7);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            // Compared both ways, so a pixel too many fails as well as a missing one.
            EXPECT_EQ(Covers(shape, x, y), mask.inside[y * mask.width + x] != 0) << x << "," << y;
        }
    }
}

TEST(ShapeRectangles, NoisyMaskIsCoarsenedBelowTheLimitAndStillCoversEveryPixel) {
    gtkplatform::ShapeMask mask;
    mask.width = 200, mask.height = 200;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Each row has 80 single-pixel runs, two in every five columns, and the next row is
            // shifted, so no rows merge: 80 * 200 = 16000 rectangles.
            mask.inside.push_back(((x * 7 + y * 13) % 5) < 2 ? 1 : 0);
        }
    }
    ASSERT_GT(gtkplatform::BuildShapeRectangles(mask).size(), 5000u);
    const auto shape = gtkplatform::BuildBoundedShapeRectangles(mask, 5000);
    EXPECT_LE(shape.size(), 5000u);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (mask.inside[y * 200 + x] != 0) {
                // Only lost pixels fail here, as coarser rectangles may cover extra ones.
                ASSERT_TRUE(Covers(shape, x, y)) << x << "," << y;
            }
        }
    }
}

}  // namespace
