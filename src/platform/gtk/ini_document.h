#pragma once
// An INI file read and edited the way the Windows profile functions do it:
// bracketed sections, "name=value" lines, names matched without regard to
// case and with outer blanks ignored, only the first section of a name
// counted. Editing one key leaves every other line byte for byte as it was.

#include <optional>
#include <string>
#include <vector>

#include "platform/gtk/legacy_code_page.h"

namespace gtkplatform {

class CIniDocument {
public:
    enum class Encoding { Utf8, Utf8WithBom, Utf16LittleEndian, Legacy };

    // A file that is valid UTF-8 (or starts with a UTF-8 or UTF-16 byte order
    // mark) is read as such; any other is read in the legacy code page.
    static CIniDocument Parse(const std::string& bytes, const CLegacyCodePage& legacy);

    // The value as stored (blanks around it removed, quotes kept), or none
    // when the key is missing or its line has no "=".
    std::optional<std::wstring> Find(const std::wstring& section, const std::wstring& key) const;
    // Replaces or adds one key; false when nothing had to change.
    bool Set(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    std::string Serialize() const;

    Encoding GetEncoding() const { return m_encoding; }

private:
    struct Line {
        std::string raw;    // the bytes of the line without its end (byte encodings)
        std::wstring text;  // the line decoded, without its end
        std::string end;    // "\r\n", "\n" or "" for a last line without one
    };
    enum class Kind { Blank, Section, Key };
    struct Parsed {
        Kind kind = Kind::Blank;
        std::wstring name;
        std::optional<std::wstring> value;
    };

    static Parsed Classify(const std::wstring& text);
    // Index of the header of the first section of that name, or npos.
    std::size_t FindSection(const std::wstring& name) const;
    std::string Encode(const std::wstring& text);
    void ReencodeAllAsUtf8();
    std::string PreferredLineEnd(std::size_t near) const;
    void InsertLine(std::size_t index, const std::wstring& text, const std::string& end);

    Encoding m_encoding = Encoding::Utf8;
    const CLegacyCodePage* m_legacy = nullptr;
    std::vector<Line> m_lines;
};

// Names and values trimmed as the profile functions trim them.
std::wstring TrimIniBlanks(const std::wstring& text);
// The value as the profile functions return it: one pair of matching single
// or double quotes around the whole value removed.
std::wstring StripIniQuotes(const std::wstring& value);
// An integer as the profile functions read it: blanks, a sign, a "0x", "0o"
// or "0b" prefix, digits up to the first other character, wrapping at 32 bits.
int ParseIniInteger(const std::wstring& text);

}  // namespace gtkplatform
