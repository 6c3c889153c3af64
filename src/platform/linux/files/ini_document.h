#pragma once
// The parser and editor behind CIniProfileStore: an INI file read and edited
// the way the Windows profile functions do it: bracketed sections,
// "name=value" lines, names matched without regard to case and with outer
// blanks ignored, only the first section of a name counted. Editing one key
// leaves every other line byte for byte as it was.
//
// The document keeps the file's bytes as they are and walks its lines on
// demand, so reading costs one pass and no more memory than the file itself,
// whatever the number or length of its lines.
//
// Leaves out: deleting keys or sections and listing them; a text that the
// file's encoding cannot hold makes the whole file UTF-8.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/linux/files/legacy_code_page.h"

namespace gtkplatform {

class CIniDocument {
public:
    enum class Encoding { Utf8, Utf8WithBom, Utf16LittleEndian, Utf16BigEndian, Legacy };

    // A file that is valid UTF-8 (or starts with a UTF-8 or UTF-16 byte order
    // mark, either byte order) is read as such; any other is read in the
    // legacy code page. Lines end at LF, CR or CRLF; every line keeps its own
    // line end when the file is written back.
    static CIniDocument Parse(std::string bytes, const CLegacyCodePage& legacy);

    // The value as stored (blanks around it removed, quotes kept), or none
    // when the key is missing or its line has no "=".
    std::optional<std::wstring> Find(const std::wstring& section, const std::wstring& key) const;
    // Replaces or adds one key; false when nothing had to change.
    bool Set(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    std::string Serialize() const;

    Encoding GetEncoding() const { return m_encoding; }

private:
    // One line of the body, as byte offsets: its text runs from begin to
    // contentEnd, its line end (possibly none) from contentEnd to end.
    struct Span {
        std::size_t begin = 0;
        std::size_t contentEnd = 0;
        std::size_t end = 0;
    };
    enum class Kind { Blank, Section, Key };
    struct Parsed {
        Kind kind = Kind::Blank;
        std::wstring name;
        std::optional<std::wstring> value;
    };
    // Where Set changes the body: the bytes from begin to end give way to
    // the new line (or lines).
    struct Edit {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::wstring text;
    };

    static Parsed Classify(const std::wstring& text);
    // The line that starts at pos; false at the end of the body.
    bool NextLine(std::size_t pos, Span& span) const;
    // The body's bytes from begin to end as text.
    std::wstring Decode(std::size_t begin, std::size_t end) const;
    std::wstring Text(const Span& span) const { return Decode(span.begin, span.contentEnd); }
    // The line end of the line at near, or of the first line that has one,
    // or CRLF.
    std::wstring PreferredLineEnd(const Span* near) const;
    std::size_t UnitSize() const {
        return m_encoding == Encoding::Utf16LittleEndian || m_encoding == Encoding::Utf16BigEndian
                   ? 2
                   : 1;
    }
    // The code unit (byte, or UTF-16 unit) at byte offset i.
    char32_t UnitAt(std::size_t i) const;
    // False when the text cannot be stored in the body's encoding.
    bool Encode(const std::wstring& text, std::string& bytes) const;
    // Rewrites the whole body in UTF-8, every line's text and line end kept.
    void ReencodeAsUtf8();
    std::optional<Edit> PlanSet(const std::wstring& section, const std::wstring& key,
                                const std::wstring& value) const;

    Encoding m_encoding = Encoding::Utf8;
    const CLegacyCodePage* m_legacy = nullptr;
    // One conversion descriptor for every line of a legacy file.
    std::shared_ptr<CLegacyDecoder> m_decoder;
    // The file without its byte order mark.
    std::string m_body;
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
