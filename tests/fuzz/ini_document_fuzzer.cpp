// The INI document on any bytes: read, every key looked up, written back
// unchanged byte for byte, and after one edit read again with the edit kept
// and the first key found before the edit still holding its value.

#include <cwctype>
#include <string>

#include "fuzz_check.h"
#include "platform/linux/files/ini_document.h"

using gtkplatform::CIniDocument;
using gtkplatform::ParseIniInteger;
using gtkplatform::StripIniQuotes;

namespace {

const gtkplatform::CLegacyCodePage& Legacy() {
    static const gtkplatform::CLegacyCodePage legacy(936);
    return legacy;
}

// A short ASCII name from one input byte, so the edit is one every encoding
// can store.
std::wstring NameOf(std::uint8_t byte) {
    static const wchar_t* const kNames[] = {L"Common", L"common", L"version", L"a",
                                            L"Key",    L"k1",     L"x y",     L"UpgradeRange"};
    return kNames[byte % 8];
}

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) {
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::wstring section = NameOf(data[0]);
    const std::wstring key = NameOf(data[1]);
    const std::wstring value = L"v" + std::to_wstring(data[2]) + L" =[x]";
    const std::string bytes = FuzzBytes(data + 3, size - 3);

    CIniDocument document = CIniDocument::Parse(bytes, Legacy());
    // Half a UTF-16 code unit at the end is no character and is not kept.
    const bool utf16 = document.GetEncoding() == CIniDocument::Encoding::Utf16LittleEndian ||
                       document.GetEncoding() == CIniDocument::Encoding::Utf16BigEndian;
    const std::string kept =
        utf16 && bytes.size() % 2 != 0 ? bytes.substr(0, bytes.size() - 1) : bytes;
    FUZZ_CHECK(document.Serialize() == kept);
    const auto before = document.Find(section, key);
    const auto other = document.Find(key, section);

    const bool changed = document.Set(section, key, value);
    FUZZ_CHECK(changed == (before != value));
    const std::string written = document.Serialize();
    const CIniDocument reread = CIniDocument::Parse(written, Legacy());
    FUZZ_CHECK(reread.Find(section, key) == value);
    FUZZ_CHECK(reread.Serialize() == written);
    if (Lower(key) != Lower(section)) {
        FUZZ_CHECK(reread.Find(key, section) == other);
    }
    ParseIniInteger(StripIniQuotes(value));
    if (before) {
        ParseIniInteger(StripIniQuotes(*before));
    }
    return 0;
}
