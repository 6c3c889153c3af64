/*
 * Turns the serial-number bytes of several device answers into wide strings. Each decoder picks
 * bytes in its own order and passes those it keeps through WidenByte, so equal bytes give equal
 * characters by either route. The decoders that take a string view first cut it with UpToZero,
 * while IdentifySerialText builds words for AtaWordsToText, which cuts at the zero after decoding.
 * The functions share no state, so they can be called in any order.
 */
#include "telemetry/serial_text.h"

namespace {

constexpr wchar_t kSpace = L' ';

// The text up to the first zero byte, which ends every device text.
std::string_view UpToZero(std::string_view bytes) {
    const std::size_t end = bytes.find('\0');
    return end == std::string_view::npos ? bytes : bytes.substr(0, end);
}

int HexDigitValue(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    // Any other character counts as 0 and no error is reported, so "G1" reads as 0x01.
    return 0;
}

}  // namespace

wchar_t WidenByte(std::uint8_t byte) {
    // The signed step extends the top bit and the unsigned 16-bit step stops it there: 0x80
    // becomes -128, then 0xFF80. Without the second step a 32-bit wchar_t would receive
    // 0xFFFFFF80.
    const auto extended =
        static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<std::int8_t>(byte)));
    return static_cast<wchar_t>(extended);
}

std::wstring AtaWordsToText(const std::uint16_t (&words)[10]) {
    std::wstring text;
    for (const std::uint16_t word : words) {
        // The word 0x5744 yields 0x57 "W", then 0x44 "D".
        const std::uint8_t pair[2] = {static_cast<std::uint8_t>(word >> 8),
                                      static_cast<std::uint8_t>(word & 0xFF)};
        for (const std::uint8_t byte : pair) {
            if (byte != kSpace) {
                text.push_back(WidenByte(byte));
            }
        }
    }
    // The zero bytes stay in the output; the first of them ends the text.
    const std::size_t end = text.find(L'\0');
    if (end != std::wstring::npos) {
        text.resize(end);
    }
    return text;
}

std::wstring HexSerialToText(std::string_view bytes) {
    const std::string_view text = UpToZero(bytes);
    std::wstring out;
    if (text.empty()) {
        return out;
    }
    // Rounds up, so 5 bytes make (5 - 1) / 4 + 1 = 2 groups. The empty case has to return earlier,
    // because size() - 1 would wrap around.
    const std::size_t groups = (text.size() - 1) / 4 + 1;
    const auto at = [&text](std::size_t position) {
        return position < text.size() ? text[position] : '\0';
    };
    for (std::size_t group = 0; group < groups; ++group) {
        const std::size_t base = group * 4;
        // The second pair goes first: "5744" gives 0x44, then 0x57, hence "DW".
        for (const std::size_t pair : {base + 2, base}) {
            const int value = HexDigitValue(at(pair)) * 16 + HexDigitValue(at(pair + 1));
            // A zero value is skipped and decoding goes on, whereas in AtaWordsToText a zero ends
            // the text.
            if (value != 0 && value != 0x20) {
                out.push_back(WidenByte(static_cast<std::uint8_t>(value)));
            }
        }
    }
    return out;
}

std::wstring MediaSerialToText(std::string_view bytes) {
    const std::string_view text = UpToZero(bytes);
    std::wstring out;
    for (std::size_t position = 0; position < text.size(); position += 4) {
        const auto byte = static_cast<std::uint8_t>(text[position]);
        if (byte != kSpace) {
            out.push_back(WidenByte(byte));
        }
    }
    return out;
}

std::wstring IdentifySerialText(const std::uint8_t* identify) {
    std::uint16_t words[10];
    for (int i = 0; i < 10; ++i) {
        // Word 10 starts at byte 20, so bytes 20 to 39 are read; the pointer must be non-null and
        // cover them.
        const std::uint8_t* word = identify + 2 * (10 + i);
        words[i] = static_cast<std::uint16_t>(word[0] | (word[1] << 8));
    }
    return AtaWordsToText(words);
}

std::wstring WidenBytes(std::string_view bytes) {
    std::wstring out;
    for (const char ch : UpToZero(bytes)) {
        out.push_back(WidenByte(static_cast<std::uint8_t>(ch)));
    }
    return out;
}

bool StartsWithLetterOrDigit(const std::wstring& text) {
    // front() needs a non-empty string, so this test comes first.
    if (text.empty()) {
        return false;
    }
    const wchar_t first = text.front();
    return (first >= L'0' && first <= L'9') || (first >= L'A' && first <= L'Z') ||
           (first >= L'a' && first <= L'z');
}
