// The program's icon as the Linux build decodes it from its resources:
// every image of the file, each with the pixels the file holds.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "common/image_table.h"
#include "platform/linux/windows/icon_resource.h"

namespace {

// The decoded icon is checked against the raw icon file, parsed here by hand: a 6-byte header,
// then one 16-byte entry per image, holding the offset of its data. Decoded images must come in
// the order of those entries, because one index serves both. A file that cannot be opened gives no
// bytes, which the test's size check catches.
std::vector<std::uint8_t> IconFile() {
    std::ifstream in(
        std::filesystem::path(TARVOLEN_SOURCE_DIR) / "resources/images" / imagetable::kIconFile,
        std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

// Reading past the end throws through at(). The top byte is widened before its shift, as 0x80 <<
// 24 would not fit an int.
std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
           static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
}

TEST(IconResource, EveryImageOfTheIconIsDecodedWithTheFilesPixels) {
    const auto images = gtkplatform::LoadIconImages(151);
    const std::vector<std::uint8_t> file = IconFile();
    ASSERT_GE(file.size(), 6u);
    const std::size_t count = file[4] | file[5] << 8;
    ASSERT_EQ(images.size(), count);
    std::set<int> sizes;
    for (std::size_t i = 0; i < count; ++i) {
        GdkPixbuf* image = images[i].Get();
        const int width = gdk_pixbuf_get_width(image);
        sizes.insert(width);
        // The offset is the last field of an entry: for i = 1 it is read at 6 + 16 + 12 = 34.
        const std::size_t offset = Little(file, 6 + i * 16 + 12);
        if (file.at(offset) == 0x89) {
            continue;  // the PNG image; its pixels are libpng's business
        }
        // A 32-bit bitmap: BGRA rows from the bottom after its 40-byte header.
        ASSERT_EQ(Little(file, offset + 14) & 0xFFFF, 32u);
        ASSERT_EQ(gdk_pixbuf_get_n_channels(image), 4);
        const guchar* pixels = gdk_pixbuf_read_pixels(image);
        const int stride = gdk_pixbuf_get_rowstride(image);
        int differing = 0;
        for (int y = 0; y < width; ++y) {
            for (int x = 0; x < width; ++x) {
                // Width also serves as the height, so images must be square. At width 32, y = 0
                // reads file row 31.
                const std::size_t source = offset + 40 + ((width - 1 - y) * width + x) * 4;
                const guchar* pixel = pixels + y * stride + x * 4;
                // GdkPixbuf holds RGBA, so red and blue trade places against the file.
                differing += pixel[0] != file.at(source + 2) || pixel[1] != file.at(source + 1) ||
                                     pixel[2] != file.at(source) || pixel[3] != file.at(source + 3)
                                 ? 1
                                 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << width << " pixels";
    }
    // Sizes were collected before the PNG was skipped, so it counts here too.
    EXPECT_EQ(sizes,
              std::set<int>(std::begin(imagetable::kIconSizes), std::end(imagetable::kIconSizes)));
    EXPECT_TRUE(gtkplatform::LoadIconImages(9999).empty());
}

}  // namespace
