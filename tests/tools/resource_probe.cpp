// Prints every resource of the program as this platform resolves it by id:
// strings and menus as UTF-16 code units, bitmaps and the skin PNG (decoded,
// and premultiplied) as their size and a digest of their pixels. The
// Linux and Windows outputs must be the same (resource_agreement.sh).

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/image_table.h"
#include "platform/platform.h"
#include "resource_ids.h"
#include "ui/toolkit/png_image.h"

namespace {

std::uint64_t Digest(const std::uint8_t* data, std::size_t size,
                     std::uint64_t hash = 1469598103934665603ull) {
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * 1099511628211ull;
    }
    return hash;
}

// Text as hexadecimal UTF-16 code units, the same on both platforms.
std::string Units(const std::wstring& text) {
    std::string out;
    char unit[8];
    for (wchar_t ch : text) {
        std::snprintf(unit, sizeof(unit), "%04x", static_cast<unsigned>(ch) & 0xFFFFu);
        out += unit;
    }
    return out.empty() ? "-" : out;
}

void PrintMenu(const std::vector<platform::MenuItem>& items, int depth) {
    for (const platform::MenuItem& item : items) {
        const char kind = item.kind == platform::MenuItem::Kind::Popup       ? 'P'
                          : item.kind == platform::MenuItem::Kind::Separator ? 'S'
                                                                             : 'I';
        std::printf("  %d %c %d %s\n", depth, kind, item.commandId, Units(item.text).c_str());
        PrintMenu(item.items, depth + 1);
    }
}

// Rows of a 32-bit image from the top, whatever its pitch.
std::uint64_t ImageDigest(platform::PixelImage& image) {
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < image.height; ++y) {
        hash = Digest(image.FirstRow() + static_cast<std::ptrdiff_t>(y) * image.pitch,
                      static_cast<std::size_t>(image.width) * 4, hash);
    }
    return hash;
}

}  // namespace

int main() {
    platform::Platform& machine = platform::GetPlatform();
    for (int id : {IDS_APP_TITLE, IDS_WINDOW_CLASS}) {
        std::printf("string %d %s\n", id, Units(machine.resources.LoadText(id, 260)).c_str());
    }
    for (int id : {IDR_SETTINGS_MENU, IDR_TRAY_MENU}) {
        std::vector<platform::MenuItem> items;
        std::printf("menu %d %s\n", id,
                    machine.resources.LoadMenuItems(id, items) ? "" : "missing");
        PrintMenu(items, 0);
    }
    for (const imagetable::BitmapEntry& entry : imagetable::kBitmaps) {
        platform::BitmapPixels bitmap;
        if (machine.resources.LoadBitmapPixels(entry.id, bitmap)) {
            std::printf(
                "bitmap %d %dx%d %016llx\n", entry.id, bitmap.width, bitmap.height,
                static_cast<unsigned long long>(Digest(bitmap.bgr.data(), bitmap.bgr.size())));
        } else {
            std::printf("bitmap %d missing\n", entry.id);
        }
    }
    std::vector<std::uint8_t> data;
    platform::PixelImage straight;
    if (machine.resources.LoadResourceData(IDR_LOGIN_SKIN, kPngResourceType, data) &&
        machine.images.DecodePng(data.data(), data.size(), straight)) {
        // Colours under alpha 0 are never seen and decoders may differ there.
        for (int y = 0; y < straight.height; ++y) {
            std::uint8_t* row =
                straight.FirstRow() + static_cast<std::ptrdiff_t>(y) * straight.pitch;
            for (int x = 0; x < straight.width; ++x) {
                if (row[x * 4 + 3] == 0) {
                    row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 0;
                }
            }
        }
        std::printf("png %d straight %dx%d %016llx\n", IDR_LOGIN_SKIN, straight.width,
                    straight.height, static_cast<unsigned long long>(ImageDigest(straight)));
    } else {
        std::printf("png %d straight missing\n", IDR_LOGIN_SKIN);
    }
    platform::PixelImage premultiplied;
    if (LoadPremultipliedPng(machine.resources, machine.images, IDR_LOGIN_SKIN, premultiplied)) {
        std::printf("png %d premultiplied %dx%d %016llx\n", IDR_LOGIN_SKIN, premultiplied.width,
                    premultiplied.height,
                    static_cast<unsigned long long>(ImageDigest(premultiplied)));
    } else {
        std::printf("png %d premultiplied missing\n", IDR_LOGIN_SKIN);
    }
    return 0;
}
