// Rewrites an 8-bit palette PNG (as pngquant writes it) into the skin's
// stored form: a palette of exactly 256 entries, a transparency chunk that
// gives every entry its own alpha, and no other ancillary chunk (no gamma or
// colour-space chunk that a decoder might apply to the colours).
//
//   palette_png INPUT OUTPUT

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// Owns one C stdio handle and closes it on every return path of Read and Write. A failed open
// leaves handle null, so callers test it before use.
struct File {
    explicit File(const char* path, const char* mode) : handle(std::fopen(path, mode)) {}
    ~File() {
        if (handle != nullptr) {
            std::fclose(handle);
        }
    }
    // Copying is barred because two owners would close the same handle twice.
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    std::FILE* handle;
};

// The image as it passes from Read through main to Write. Each row holds one palette index per
// pixel, and alphas may be shorter than colours until main evens them out.
struct Palette {
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    std::vector<std::vector<png_byte>> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

bool Read(const char* path, Palette& out) {
    File file(path, "rb");
    if (file.handle == nullptr) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a fatal error by jumping back here, so this must be armed before the first
    // read call.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file.handle);
    png_read_info(png, info);
    // Only palette images have the tables copied below; main adds its own "cannot read" line after
    // this message.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        std::fprintf(stderr, "palette_png: %s is not a palette image\n", path);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_packing(png);  // 1, 2 and 4-bit indices become bytes
    // Must follow png_set_packing, so that the rows read later come in the unpacked layout of one
    // byte per pixel.
    png_read_update_info(png, info);
    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    // Copied because the array belongs to libpng and goes with the structs destroyed below.
    out.colours.assign(colours, colours + count);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    // Without a transparency chunk alphas stays empty, and main then makes every original entry
    // opaque.
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
        png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
        out.alphas.assign(alphas, alphas + alphaCount);
    }
    out.rows.assign(out.height, std::vector<png_byte>(out.width));
    std::vector<png_bytep> pointers;
    // libpng fills the rows through these pointers, so out.rows must not be resized before the
    // read is done.
    for (auto& row : out.rows) {
        pointers.push_back(row.data());
    }
    png_read_image(png, pointers.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool Write(const char* path, Palette& image) {
    File file(path, "wb");
    if (file.handle == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.handle);
    png_set_compression_level(png, 9);
    // The depth is fixed at 8 whatever the input had, matching the one byte per index that Read
    // stored.
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, image.colours.data(), static_cast<int>(image.colours.size()));
    png_set_tRNS(png, info, image.alphas.data(), static_cast<int>(image.alphas.size()), nullptr);
    // Only the header, palette and transparency were set on info, which is how the input's other
    // chunks drop out.
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (auto& row : image.rows) {
        pointers.push_back(row.data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: palette_png INPUT OUTPUT\n");
        return 2;
    }
    Palette image;
    if (!Read(argv[1], image)) {
        std::fprintf(stderr, "palette_png: cannot read %s\n", argv[1]);
        return 1;
    }
    // Entries without an alpha of their own are opaque; unused entries that
    // pad the palette to 256 are transparent black.
    image.alphas.resize(image.colours.size(), 255);
    // The alphas had to reach the colour count first. With 40 colours and 10 alphas, entries 10 to
    // 39 get 255 and entries 40 to 255 get 0. Padding goes on the end, so the pixel indices still
    // point at the same colours.
    image.colours.resize(256, png_color{0, 0, 0});
    image.alphas.resize(256, 0);
    if (!Write(argv[2], image)) {
        std::fprintf(stderr, "palette_png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
