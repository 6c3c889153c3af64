// The disk serial decoders on any device answer: IDENTIFY blocks, hex and
// media serials and plain byte texts. Each stays within the length its
// answer allows and drops what it promises to drop.

#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "telemetry/serial_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = bytes.find('\0');
    const std::size_t text = zero == std::string_view::npos ? size : zero;

    std::uint8_t identify[512] = {};
    std::memcpy(identify, data, size < sizeof identify ? size : sizeof identify);
    const std::wstring ata = IdentifySerialText(identify);
    FUZZ_CHECK(ata.size() <= 20);
    FUZZ_CHECK(ata.find(L' ') == std::wstring::npos);

    const std::wstring hex = HexSerialToText(bytes);
    FUZZ_CHECK(hex.size() <= (text + 3) / 4 * 2);
    for (const wchar_t c : hex) {
        FUZZ_CHECK(c != L'\0' && c != L' ');
    }

    const std::wstring media = MediaSerialToText(bytes);
    FUZZ_CHECK(media.size() <= (text + 3) / 4);
    FUZZ_CHECK(media.find(L' ') == std::wstring::npos);

    const std::wstring widened = WidenBytes(bytes);
    FUZZ_CHECK(widened.size() == text);
    for (std::size_t i = 0; i < widened.size(); ++i) {
        FUZZ_CHECK(widened[i] == WidenByte(data[i]));
    }
    StartsWithLetterOrDigit(widened);
    return 0;
}
