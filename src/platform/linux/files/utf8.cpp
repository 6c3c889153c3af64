/*
 * Converts between UTF-8 bytes and wide text that holds one code point per wchar_t. The functions
 * that read bytes all step through them with the same one-sequence decoder, so they agree on what
 * is valid and differ only at a bad sequence: the strict ones stop with false, the lenient one
 * substitutes and goes on. Encoding reports no failure, because values that UTF-8 cannot carry are
 * replaced.
 */
#include "platform/linux/files/utf8.h"

namespace gtkplatform {

namespace {

// Decodes one sequence at position i; returns its length, or 0 when invalid.
std::size_t DecodeOne(const std::string& bytes, std::size_t i, char32_t& out) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        out = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end when the input stops
    // inside a sequence.
    if (i + length > bytes.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        // Six bits per continuation byte: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // Well-formed bits can still be wrong: C0 80 gives 0, below its minimum 0x80, and F4 90 80 80
    // gives 0x110000.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    out = value;
    return length;
}

}  // namespace

bool DecodeUtf8(const std::string& bytes, std::wstring& out) {
    std::wstring text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t value = 0;
        const std::size_t length = DecodeOne(bytes, i, value);
        if (length == 0) {
            return false;
        }
        text.push_back(static_cast<wchar_t>(value));
        i += length;
    }
    // Assigned only after the last sequence, so a failed call leaves the caller's text unchanged.
    out = std::move(text);
    return true;
}

bool IsValidUtf8(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t value = 0;
        const std::size_t length = DecodeOne(bytes, i, value);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::wstring DecodeUtf8Lenient(const std::string& bytes) {
    std::wstring text;
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t value = 0;
        const std::size_t length = DecodeOne(bytes, i, value);
        if (length == 0) {
            text.push_back(L'\uFFFD');
            // Skips one byte only, so a valid character after a broken lead survives: E2 41 gives
            // U+FFFD, then 'A'.
            ++i;
        } else {
            text.push_back(static_cast<wchar_t>(value));
            i += length;
        }
    }
    return text;
}

std::string EncodeUtf8(const std::wstring& text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (wchar_t ch : text) {
        auto value = static_cast<char32_t>(ch);
        // The cast is to an unsigned type, so a negative wchar_t becomes a huge value and is
        // replaced too.
        if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            value = 0xFFFD;
        }
        if (value < 0x80) {
            bytes.push_back(static_cast<char>(value));
        } else if (value < 0x800) {
            // For example, U+00E9 becomes C3 A9.
            bytes.push_back(static_cast<char>(0xC0 | (value >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        } else if (value < 0x10000) {
            bytes.push_back(static_cast<char>(0xE0 | (value >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xF0 | (value >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        }
    }
    return bytes;
}

}  // namespace gtkplatform
