// Decoding of the embedded icon resources. gdk-pixbuf's icon loader picks
// one image of a file by itself and, for a file that also holds a
// PNG-compressed image (the 256-pixel one), returns the pixels of the wrong
// image as garbage; so each image of the icon directory is decoded on its
// own: PNG images as PNG, the others as an icon file of that one image.

#include "platform/linux/windows/icon_resource.h"

#include <cstdint>
#include <cstring>

#include "platform/linux/windows/embedded_resources.h"

namespace gtkplatform {

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t Little(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

GdkPixbuf* Decode(const char* type, const unsigned char* data, std::size_t size) {
    CObjectRef<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type(type, nullptr));
    if (!loader) {
        return nullptr;
    }
    const bool written = gdk_pixbuf_loader_write(loader.Get(), data, size, nullptr) != FALSE;
    const bool closed = gdk_pixbuf_loader_close(loader.Get(), nullptr) != FALSE;
    GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader.Get()) : nullptr;
    return pixbuf != nullptr ? GDK_PIXBUF(g_object_ref(pixbuf)) : nullptr;
}

}  // namespace

std::vector<CObjectRef<GdkPixbuf>> LoadIconImages(int id) {
    std::vector<CObjectRef<GdkPixbuf>> images;
    const EmbeddedResource* resource = FindEmbeddedResource(id, "ICON");
    if (resource == nullptr || resource->size < kHeaderSize || Little(resource->data, 2) != 0 ||
        Little(resource->data + 2, 2) != 1) {
        return images;
    }
    const unsigned char* file = resource->data;
    const std::size_t count = Little(file + 4, 2);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderSize + i * kEntrySize;
        if (at + kEntrySize > resource->size) {
            break;
        }
        const unsigned char* entry = file + at;
        const std::size_t size = Little(entry + 8, 4);
        const std::size_t offset = Little(entry + 12, 4);
        if (offset > resource->size || size > resource->size - offset || size == 0) {
            continue;
        }
        const unsigned char* data = file + offset;
        GdkPixbuf* image = nullptr;
        if (size >= sizeof kPngSignature &&
            std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0) {
            image = Decode("png", data, size);
        } else {
            // An icon file of this image alone: the header, its entry
            // pointing just past it, and its bitmap.
            std::vector<unsigned char> single(kHeaderSize + kEntrySize + size);
            std::memcpy(single.data(), file, 4);
            single[4] = 1;
            std::memcpy(single.data() + kHeaderSize, entry, 12);
            single[kHeaderSize + 12] = kHeaderSize + kEntrySize;
            std::memcpy(single.data() + kHeaderSize + kEntrySize, data, size);
            image = Decode("ico", single.data(), single.size());
        }
        if (image != nullptr) {
            images.emplace_back(image);
        }
    }
    return images;
}

}  // namespace gtkplatform
