// The committed image files against the table of the program's images:
// each file's size, format and use of the key colour, and nothing else in
// the images folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/image_table.h"
#include "platform/linux/windows/bmp_reader.h"

namespace {

// The folder comes from a path compiled into the test, so the working directory the tests run from
// does not matter.
const std::filesystem::path kImages =
    std::filesystem::path(TARVOLEN_SOURCE_DIR) / "resources/images";

// A file that cannot be opened gives an empty vector rather than an error, so callers check the
// size or the decoder's result before they index the bytes.
std::vector<std::uint8_t> ReadFile(const std::string& name) {
    std::ifstream in(kImages / name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

// Bytes are taken from the most significant down. The bytes 00 00 01 00 give 256 with bigEndian,
// as PNG stores numbers, and 65536 without it, as BMP and ICO do. Reading past the end throws from
// at().
std::uint32_t U32(const std::vector<std::uint8_t>& bytes, std::size_t at, bool bigEndian = false) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t byte = bytes.at(at + static_cast<std::size_t>(bigEndian ? i : 3 - i));
        value = value << 8 | byte;
    }
    return value;
}

std::uint16_t U16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

// The header fields are checked in the raw bytes first, then the same bytes are decoded to compare
// their key colour use with the table. An ASSERT ends the whole test at the first bad file, while
// an EXPECT lets the other entries run.
TEST(ArtworkFiles, EveryBitmapIsAnUncompressed24BitFileOfItsSize) {
    for (const imagetable::BitmapEntry& entry : imagetable::kBitmaps) {
        SCOPED_TRACE(entry.file);
        const std::vector<std::uint8_t> file = ReadFile(entry.file);
        // 54 is the 14-byte file header plus the 40-byte info header. This must come before the
        // unchecked file[0] and file[1].
        ASSERT_GE(file.size(), 54u) << "missing or short";
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(U32(file, 14), 40u) << "BITMAPINFOHEADER";
        EXPECT_EQ(static_cast<std::int32_t>(U32(file, 18)), entry.width);
        // The height is signed: a negative one would mean rows stored from the top.
        EXPECT_EQ(static_cast<std::int32_t>(U32(file, 22)), entry.height) << "bottom-up";
        EXPECT_EQ(U16(file, 28), 24) << "bits per pixel";
        EXPECT_EQ(U32(file, 30), 0u) << "BI_RGB";
        // The file name starts with its id, so id 136 needs "136_". Four characters fit
        // three-digit ids only.
        EXPECT_EQ(std::to_string(entry.id) + "_", std::string(entry.file).substr(0, 4));

        platform::BitmapPixels bitmap;
        ASSERT_TRUE(gtkplatform::ReadBmp24(file.data(), file.size(), bitmap));
        EXPECT_EQ(imagetable::KeyUseOf(bitmap), entry.keyUse);
    }
}

TEST(ArtworkFiles, HoverPicturesDifferVisiblyFromTheNormalOnes) {
    const auto find = [](int id) {
        for (const imagetable::BitmapEntry& entry : imagetable::kBitmaps) {
            if (entry.id == id) {
                return entry.file;
            }
        }
        return "";
    };
    for (const imagetable::HoverPair& pair : imagetable::kHoverPairs) {
        SCOPED_TRACE(find(pair.hover));
        platform::BitmapPixels normal;
        platform::BitmapPixels hover;
        const std::vector<std::uint8_t> normalFile = ReadFile(find(pair.normal));
        const std::vector<std::uint8_t> hoverFile = ReadFile(find(pair.hover));
        ASSERT_TRUE(gtkplatform::ReadBmp24(normalFile.data(), normalFile.size(), normal));
        ASSERT_TRUE(gtkplatform::ReadBmp24(hoverFile.data(), hoverFile.size(), hover));
        // Equal sizes let one index walk both pictures.
        ASSERT_EQ(normal.bgr.size(), hover.bgr.size());
        // At least a tenth of the pixels change by more than a faint shade.
        std::size_t changed = 0;
        // Each step is one pixel of three bytes.
        for (std::size_t i = 0; i < normal.bgr.size(); i += 3) {
            int difference = 0;
            for (std::size_t c = 0; c < 3; ++c) {
                difference += std::abs(normal.bgr[i + c] - hover.bgr[i + c]);
            }
            // The sum over three channels must pass 48: a shift of 16 in each does not count, 17
            // in each (51) does.
            changed += difference > 48;
        }
        // With 100 pixels, 11 must change, since 110 > 100 but 10 gives only 100.
        EXPECT_GT(changed * 10, normal.bgr.size() / 3);
    }
}

// Walks the PNG chunk by chunk, noting the order of types and keeping the tRNS bytes for the
// checks after the loop.
TEST(ArtworkFiles, TheSkinIsA256EntryPaletteWithAnAlphaForEveryEntry) {
    const std::vector<std::uint8_t> file = ReadFile(imagetable::kSkinFile);
    ASSERT_GT(file.size(), 33u);
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_TRUE(std::equal(signature.begin(), signature.end(), file.begin()));
    std::vector<std::string> order;
    std::vector<std::uint8_t> alphas;
    std::size_t at = 8;
    // A chunk is length, type, data and checksum, so 12 bytes is the smallest. The first starts at
    // 8, after the signature; an IHDR with 13 data bytes puts the next at 33.
    while (at + 12 <= file.size()) {
        const std::uint32_t length = U32(file, at, true);
        const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const std::size_t body = at + 8;
        // Keeps the tRNS copy below inside the file when a length field is too large.
        ASSERT_LE(body + length + 4, file.size()) << type;
        order.push_back(type);
        if (type == "IHDR") {
            EXPECT_EQ(U32(file, body, true), static_cast<std::uint32_t>(imagetable::kSkinWidth));
            EXPECT_EQ(U32(file, body + 4, true),
                      static_cast<std::uint32_t>(imagetable::kSkinHeight));
            EXPECT_EQ(file[body + 8], 8) << "bit depth";
            EXPECT_EQ(file[body + 9], 3) << "palette colour type";
            EXPECT_EQ(file[body + 12], 0) << "not interlaced";
        } else if (type == "PLTE") {
            EXPECT_EQ(length, 256u * 3) << "palette entries";
        } else if (type == "tRNS") {
            alphas.assign(file.begin() + static_cast<std::ptrdiff_t>(body),
                          file.begin() + static_cast<std::ptrdiff_t>(body + length));
        }
        at = body + length + 4;
    }
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), "IHDR");
    EXPECT_EQ(order.back(), "IEND");
    // No gamma or colour-space chunk that a decoder might apply.
    for (const char* colourChunk : {"gAMA", "cHRM", "sRGB", "iCCP"}) {
        EXPECT_EQ(std::count(order.begin(), order.end(), colourChunk), 0) << colourChunk;
    }
    // PNG lets tRNS be shorter than the palette, with the remaining entries opaque; here it must
    // cover all 256.
    ASSERT_EQ(alphas.size(), 256u) << "one alpha for every palette entry";
    // The set drops repeats, so its size is the number of different alphas.
    const std::set<std::uint8_t> levels(alphas.begin(), alphas.end());
    EXPECT_TRUE(levels.count(0));
    EXPECT_TRUE(levels.count(255));
    EXPECT_GT(levels.size(), 16u) << "soft edges need many alpha levels";
}

TEST(ArtworkFiles, TheIconHoldsTheUsualSizes) {
    const std::vector<std::uint8_t> file = ReadFile(imagetable::kIconFile);
    ASSERT_GE(file.size(), 6u);
    EXPECT_EQ(U16(file, 0), 0);
    EXPECT_EQ(U16(file, 2), 1) << "icon type";
    std::set<int> sizes;
    // Directory entries of 16 bytes follow the 6-byte header, whose last field is their count.
    for (std::size_t i = 0; i < U16(file, 4); ++i) {
        const std::size_t entry = 6 + i * 16;
        // One byte cannot hold 256, so the format writes it as 0.
        const int width = file.at(entry) == 0 ? 256 : file.at(entry);
        const int height = file.at(entry + 1) == 0 ? 256 : file.at(entry + 1);
        EXPECT_EQ(width, height);
        EXPECT_LE(U32(file, entry + 12) + U32(file, entry + 8), file.size());
        sizes.insert(width);
    }
    // Comparing sets ignores the order of the entries and repeated sizes.
    EXPECT_EQ(sizes,
              std::set<int>(std::begin(imagetable::kIconSizes), std::end(imagetable::kIconSizes)));
}

// Comparing both sets whole catches a missing file as well as a stray one, and the unspecified
// order of the directory listing does not matter. A subfolder would count as a stray item.
TEST(ArtworkFiles, TheImagesFolderHoldsExactlyTheTablesFiles) {
    std::set<std::string> expected{imagetable::kSkinFile, imagetable::kIconFile};
    for (const imagetable::BitmapEntry& entry : imagetable::kBitmaps) {
        expected.insert(entry.file);
    }
    std::set<std::string> present;
    for (const auto& item : std::filesystem::directory_iterator(kImages)) {
        present.insert(item.path().filename().string());
    }
    EXPECT_EQ(present, expected);
}

}  // namespace
