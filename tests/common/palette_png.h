/*
 * Write assembles a complete PNG in memory: signature, header, palette, optional transparency, one
 * data chunk and the end chunk. Each chunk is framed by PutChunk, and the pixel rows pass through
 * StoredZlib first. Nothing is validated, so counts and indices that do not fit go into the file
 * as given, and indices must hold at least width * height entries.
 */
#pragma once
// Writes small 8-bit palette PNG files for decoder tests: a palette, a
// transparency chunk of any length and one index per pixel, compressed
// with stored (uncompressed) deflate blocks, so no compressor is needed.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace palettepng {

struct Colour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// Inverting on entry and exit lets an earlier result be passed as crc to continue over further
// bytes; empty data returns crc unchanged.
inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction gives all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied only for a set bit.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// The highest byte goes first, as PNG requires: 13 becomes 00 00 00 0D.
inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

inline void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
                     const std::vector<std::uint8_t>& body) {
    // The length counts the body alone, while the CRC below also covers the type: for IHDR, 13
    // against 17 bytes.
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutU32(out, Crc32(typed.data(), typed.size()));
}

// A zlib stream of stored blocks holding raw.
inline std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
    // The two header bytes read as 0x7801, a multiple of 31, which zlib checks.
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t at = 0;
    // The test stands at the end so that empty input still yields one final block.
    do {
        // A stored block has a 16-bit length, so 70000 bytes become blocks of 65535 and 4465.
        const std::size_t length = raw.size() - at < 65535 ? raw.size() - at : 65535;
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        // The complement of the length follows it, low byte first: length 5 is written 05 00 FA
        // FF.
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // Adler-32 covers the uncompressed bytes, and the remainders keep both sums within 16 bits.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(out, b << 16 | a);
    return out;
}

// indices holds width * height palette indices, rows from the top.
inline std::vector<std::uint8_t> Write(int width, int height, const std::vector<Colour>& palette,
                                       const std::vector<std::uint8_t>& alphas,
                                       const std::vector<std::uint8_t>& indices) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit palette, no interlace
    PutChunk(out, "IHDR", header);
    std::vector<std::uint8_t> entries;
    for (const Colour& colour : palette) {
        entries.insert(entries.end(), {colour.red, colour.green, colour.blue});
    }
    PutChunk(out, "PLTE", entries);
    // tRNS must stand between PLTE and IDAT. Palette entries beyond its length are opaque.
    if (!alphas.empty()) {
        PutChunk(out, "tRNS", alphas);
    }
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        // Each row gains this byte, so a 3 by 2 image gives 8 raw bytes.
        raw.push_back(0);  // filter: none
        const auto row = indices.begin() + static_cast<std::ptrdiff_t>(y) * width;
        raw.insert(raw.end(), row, row + width);
    }
    PutChunk(out, "IDAT", StoredZlib(raw));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace palettepng
