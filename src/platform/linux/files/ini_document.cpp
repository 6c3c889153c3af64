/*
 * Reads and edits INI text held as the file's raw bytes. Parse picks the encoding and strips the
 * byte order mark; Find and PlanSet then walk the body with NextLine, decode one line at a time
 * and let Classify tell sections, keys and blank lines apart. Set takes the planned edit, encodes
 * its text and splices it into the body, so the bytes outside the edit stay untouched unless the
 * encoding has to change. Serialize puts the mark back in front. The free functions at the top
 * trim, unquote and convert values.
 */
#include "platform/linux/files/ini_document.h"

#include <cstdint>
#include <cstring>
#include <cwctype>

#include "platform/linux/files/utf8.h"

namespace gtkplatform {

namespace {

bool IsIniBlank(wchar_t ch) {
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n' || ch == L'\v' || ch == L'\f';
}

// Compares character by character after towlower, so which letters match beyond ASCII depends on
// the C locale in force. Lengths must be equal, as no character is folded to several.
bool NamesEqual(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) {
            return false;
        }
    }
    return true;
}

// UTF-16 code units, two bytes each in the given order, to wide text;
// surrogate pairs joined, a lone surrogate kept as it is.
std::wstring DecodeUtf16(const char* bytes, std::size_t length, bool bigEndian) {
    auto unitAt = [bytes, bigEndian](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (first << 8) | second : first | (second << 8);
    };
    std::wstring text;
    text.reserve(length / 2);
    for (std::size_t i = 0; i + 1 < length; i += 2) {
        char32_t unit = unitAt(i);
        // A high surrogate is joined only when a whole second unit follows and is a low one. D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra step of 2 skips the
        // low unit.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < length) {
            const char32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        text.push_back(static_cast<wchar_t>(unit));
    }
    return text;
}

// The reverse of DecodeUtf16: a value from 0x10000 up becomes a surrogate pair, and a lone
// surrogate goes out as the unit it was.
void AppendUtf16(std::string& bytes, const std::wstring& text, bool bigEndian) {
    auto put = [&bytes, bigEndian](char32_t unit) {
        const char high = static_cast<char>((unit >> 8) & 0xFF);
        const char low = static_cast<char>(unit & 0xFF);
        bytes.push_back(bigEndian ? high : low);
        bytes.push_back(bigEndian ? low : high);
    };
    for (wchar_t ch : text) {
        const auto value = static_cast<char32_t>(ch);
        if (value >= 0x10000) {
            put(0xD800 + ((value - 0x10000) >> 10));
            put(0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
            put(value);
        }
    }
}

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr char kUtf16Bom[] = "\xFF\xFE";
constexpr char kUtf16BigEndianBom[] = "\xFE\xFF";

}  // namespace

std::wstring TrimIniBlanks(const std::wstring& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsIniBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsIniBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::wstring StripIniQuotes(const std::wstring& value) {
    // The length check keeps a value that is a single quote character from matching itself as both
    // ends. Only one pair goes: a doubly quoted text keeps its inner quotes.
    if (value.size() > 1 && (value.front() == L'"' || value.front() == L'\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Text without a leading number gives 0, so the caller cannot tell it from a stored 0. "12ab"
// gives 12, "0x1F" gives 31, and "0b12" gives 1 because 2 is no binary digit.
int ParseIniInteger(const std::wstring& text) {
    std::size_t i = 0;
    while (i < text.size() && IsIniBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    unsigned base = 10;
    if (i + 1 < text.size() && text[i] == L'0') {
        const wchar_t prefix = text[i + 1];
        if (prefix == L'x' || prefix == L'X') {
            base = 16;
        } else if (prefix == L'o' || prefix == L'O') {
            base = 8;
        } else if (prefix == L'b' || prefix == L'B') {
            base = 2;
        }
        if (base != 10) {
            i += 2;
        }
    }
    // Unsigned, so that too many digits wrap instead of overflowing a signed type: 4294967295
    // comes out as -1. The sign is applied in the same arithmetic.
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const wchar_t ch = text[i];
        unsigned digit = 0;
        if (ch >= L'0' && ch <= L'9') {
            digit = static_cast<unsigned>(ch - L'0');
        } else if (ch >= L'a' && ch <= L'f') {
            digit = static_cast<unsigned>(ch - L'a' + 10);
        } else if (ch >= L'A' && ch <= L'F') {
            digit = static_cast<unsigned>(ch - L'A' + 10);
        } else {
            break;
        }
        if (digit >= base) {
            break;
        }
        value = value * base + digit;
    }
    if (negative) {
        value = 0u - value;
    }
    return static_cast<int>(value);
}

CIniDocument CIniDocument::Parse(std::string bytes, const CLegacyCodePage& legacy) {
    CIniDocument document;
    // Only the address is kept, so the code page must outlive the document and its copies.
    document.m_legacy = &legacy;
    std::size_t bom = 0;
    if (bytes.compare(0, 3, kUtf8Bom) == 0) {
        document.m_encoding = Encoding::Utf8WithBom;
        bom = 3;
    } else if (bytes.compare(0, 2, kUtf16Bom) == 0) {
        document.m_encoding = Encoding::Utf16LittleEndian;
        bom = 2;
    } else if (bytes.compare(0, 2, kUtf16BigEndianBom) == 0) {
        document.m_encoding = Encoding::Utf16BigEndian;
        bom = 2;
    } else {
        // Plain ASCII is valid UTF-8 too, so a file counts as legacy only when it holds bytes that
        // UTF-8 does not allow.
        document.m_encoding = IsValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Legacy;
    }
    document.m_body = std::move(bytes);
    document.m_body.erase(0, bom);
    if (document.UnitSize() == 2 && document.m_body.size() % 2 != 0) {
        // Half a code unit at the end is no character.
        document.m_body.pop_back();
    }
    if (document.m_encoding == Encoding::Legacy) {
        document.m_decoder = std::make_shared<CLegacyDecoder>(legacy);
    }
    return document;
}

// With two-byte units, i must leave a second byte to read. Parse drops an odd last byte, and the
// walk in NextLine moves by whole units, which keeps this true.
char32_t CIniDocument::UnitAt(std::size_t i) const {
    const auto first = static_cast<unsigned char>(m_body[i]);
    if (UnitSize() == 1) {
        return first;
    }
    const auto second = static_cast<unsigned char>(m_body[i + 1]);
    return m_encoding == Encoding::Utf16BigEndian ? (first << 8) | second : first | (second << 8);
}

// Expects pos at the start of a line, as 0 or the end of the previous span. In the one-byte body
// "a=1\r\nb=2" the first span is 0, 3, 5 and the second 5, 8, 8; equal last numbers mean that the
// line has no line end.
bool CIniDocument::NextLine(std::size_t pos, Span& span) const {
    const std::size_t size = m_body.size();
    if (pos >= size) {
        return false;
    }
    // As the profile functions read a file, a line ends at a line feed, a
    // carriage return, or both in this order.
    const std::size_t unit = UnitSize();
    span.begin = pos;
    std::size_t i = pos;
    if (unit == 1) {
        i = m_body.find_first_of("\r\n", pos);
        if (i == std::string::npos) {
            i = size;
        }
    } else {
        // UTF-16 is searched by unit, not by byte, since a byte 0x0A may be half of another
        // character, such as U+010A.
        while (i < size && UnitAt(i) != U'\r' && UnitAt(i) != U'\n') {
            i += unit;
        }
    }
    span.contentEnd = i;
    if (i < size && UnitAt(i) == U'\r') {
        i += unit;
    }
    // A line feed is taken either right at the end of the text or after the carriage return just
    // passed, so CRLF counts as one line end and LF followed by CR as two.
    if (i < size && UnitAt(i) == U'\n' && (i == span.contentEnd || UnitAt(i - unit) == U'\r')) {
        i += unit;
    }
    span.end = i;
    return true;
}

std::wstring CIniDocument::Decode(std::size_t begin, std::size_t end) const {
    if (UnitSize() == 2) {
        return DecodeUtf16(m_body.data() + begin, end - begin,
                           m_encoding == Encoding::Utf16BigEndian);
    }
    const std::string bytes = m_body.substr(begin, end - begin);
    std::wstring text;
    if (m_encoding == Encoding::Legacy) {
        // A line that is not valid in the code page still matches by its
        // plain ASCII characters; its bytes are kept as they are.
        if (m_decoder != nullptr && m_decoder->Decode(bytes, text)) {
            return text;
        }
        return DecodeUtf8Lenient(bytes);
    }
    if (!DecodeUtf8(bytes, text)) {
        return DecodeUtf8Lenient(bytes);
    }
    return text;
}

// Sorts a line by its first character that is not blank. A line with "[" but no "]" falls through
// and counts as a key; so does a comment line, with its whole text or the part before "=" as the
// name.
CIniDocument::Parsed CIniDocument::Classify(const std::wstring& text) {
    Parsed parsed;
    std::size_t first = 0;
    while (first < text.size() && IsIniBlank(text[first])) {
        ++first;
    }
    if (first == text.size()) {
        return parsed;
    }
    if (text[first] == L'[') {
        // The last "]" closes the name, so "[a]b]" names the section "a]b", and text after that
        // bracket is ignored.
        const std::size_t close = text.rfind(L']');
        if (close != std::wstring::npos && close > first) {
            parsed.kind = Kind::Section;
            parsed.name = TrimIniBlanks(text.substr(first + 1, close - first - 1));
            return parsed;
        }
    }
    parsed.kind = Kind::Key;
    // The first "=" divides the line: "a=b=c" has the value "b=c". Without "=" the value stays
    // unset, which differs from the empty value of "a=".
    const std::size_t equals = text.find(L'=', first);
    if (equals == std::wstring::npos) {
        parsed.name = TrimIniBlanks(text.substr(first));
    } else {
        parsed.name = TrimIniBlanks(text.substr(first, equals - first));
        parsed.value = TrimIniBlanks(text.substr(equals + 1));
    }
    return parsed;
}

// Stops at the first line with the key, even when that line has no value, so a later duplicate is
// not looked at.
std::optional<std::wstring> CIniDocument::Find(const std::wstring& section,
                                               const std::wstring& key) const {
    const std::wstring wantedSection = TrimIniBlanks(section);
    const std::wstring wantedKey = TrimIniBlanks(key);
    bool inSection = false;
    Span span;
    for (std::size_t pos = 0; NextLine(pos, span); pos = span.end) {
        const Parsed parsed = Classify(Text(span));
        if (!inSection) {
            inSection = parsed.kind == Kind::Section && NamesEqual(parsed.name, wantedSection);
            continue;
        }
        // The next header ends the search whatever its name, so a second section of the same name
        // does not count.
        if (parsed.kind == Kind::Section) {
            break;
        }
        if (parsed.kind == Kind::Key && NamesEqual(parsed.name, wantedKey)) {
            return parsed.value;
        }
    }
    return std::nullopt;
}

// Only a legacy body can make this fail. The byte order mark is not added here, since the text
// goes into the middle of a body.
bool CIniDocument::Encode(const std::wstring& text, std::string& bytes) const {
    bytes.clear();
    switch (m_encoding) {
        case Encoding::Legacy:
            return m_legacy != nullptr && m_legacy->Encode(text, bytes);
        case Encoding::Utf16LittleEndian:
        case Encoding::Utf16BigEndian:
            AppendUtf16(bytes, text, m_encoding == Encoding::Utf16BigEndian);
            return true;
        default:
            bytes = EncodeUtf8(text);
            return true;
    }
}

// Builds the new body aside and switches m_encoding only after the loop, because NextLine and
// Decode read the old body by the old encoding. The result has no byte order mark.
void CIniDocument::ReencodeAsUtf8() {
    std::string body;
    body.reserve(m_body.size());
    Span span;
    for (std::size_t pos = 0; NextLine(pos, span); pos = span.end) {
        body += EncodeUtf8(Text(span));
        body += EncodeUtf8(Decode(span.contentEnd, span.end));
    }
    m_body = std::move(body);
    m_encoding = Encoding::Utf8;
    m_decoder.reset();
}

// Keeps new lines in the style of their surroundings: the neighbour's line end first, then the
// first one found in the file.
std::wstring CIniDocument::PreferredLineEnd(const Span* near) const {
    if (near != nullptr && near->end > near->contentEnd) {
        return Decode(near->contentEnd, near->end);
    }
    Span span;
    for (std::size_t pos = 0; NextLine(pos, span); pos = span.end) {
        if (span.end > span.contentEnd) {
            return Decode(span.contentEnd, span.end);
        }
    }
    return L"\r\n";
}

// Works out the edit without changing anything, and returns none when the key already has this
// value. The offsets fit only the body as it is now, so Set must apply them before any other
// change.
std::optional<CIniDocument::Edit> CIniDocument::PlanSet(const std::wstring& section,
                                                        const std::wstring& key,
                                                        const std::wstring& value) const {
    const std::wstring sectionName = TrimIniBlanks(section);
    const std::wstring keyName = TrimIniBlanks(key);
    std::size_t first = 0;
    while (first < value.size() && IsIniBlank(value[first])) {
        ++first;
    }
    const std::wstring line = keyName + L"=" + value.substr(first);
    const std::wstring storedValue = value.substr(first);

    bool inSection = false;
    bool anyLine = false;
    Span lastLine;
    Span lastEntry;
    Span span;
    for (std::size_t pos = 0; NextLine(pos, span); pos = span.end) {
        anyLine = true;
        lastLine = span;
        const Parsed parsed = Classify(Text(span));
        if (!inSection) {
            if (parsed.kind == Kind::Section && NamesEqual(parsed.name, sectionName)) {
                inSection = true;
                // The header counts as the first entry, so a key added to an empty section lands
                // right below it.
                lastEntry = span;
            }
            continue;
        }
        if (parsed.kind == Kind::Section) {
            break;
        }
        // Blank lines do not move lastEntry, so a new key goes above the empty lines that part its
        // section from the next.
        if (parsed.kind == Kind::Blank) {
            continue;
        }
        lastEntry = span;
        if (NamesEqual(parsed.name, keyName)) {
            // A line without "=" has no value to compare, so it is rewritten even when the new
            // value is empty.
            if (parsed.value && *parsed.value == storedValue) {
                return std::nullopt;
            }
            // The edit ends at contentEnd, so the line keeps its own line end. The name keeps the
            // file's spelling, but blanks around it go: " Lang = de" set to fr becomes "Lang=fr".
            return Edit{span.begin, span.contentEnd, parsed.name + L"=" + storedValue};
        }
    }

    Edit edit;
    if (!inSection) {
        // A new section at the end of the file.
        const std::wstring end = PreferredLineEnd(nullptr);
        edit.begin = edit.end = m_body.size();
        // A last line without a line end gets one first, or the header would run on in it. Adding
        // y=2 in section b after a final "x=1" inserts a line end, "[b]", a line end, "y=2" and a
        // line end.
        if (anyLine && lastLine.end == lastLine.contentEnd) {
            edit.text = end;
        }
        edit.text += L"[" + sectionName + L"]" + end + line + end;
        return edit;
    }
    // A new key after the last entry of its section.
    const std::wstring end = PreferredLineEnd(&lastEntry);
    // Begin and end are equal, so Set inserts the text and replaces nothing.
    edit.begin = edit.end = lastEntry.end;
    if (lastEntry.end == lastEntry.contentEnd) {
        edit.text = end;
    }
    edit.text += line + end;
    return edit;
}

bool CIniDocument::Set(const std::wstring& section, const std::wstring& key,
                       const std::wstring& value) {
    std::optional<Edit> edit = PlanSet(section, key, value);
    if (!edit) {
        return false;
    }
    std::string bytes;
    if (!Encode(edit->text, bytes)) {
        // The code page cannot hold the new text: the file goes on in UTF-8
        // with every line's content kept.
        ReencodeAsUtf8();
        // Planned anew, since the first plan counted bytes of the old encoding and the body's
        // lengths may have changed.
        edit = PlanSet(section, key, value);
        if (!edit || !Encode(edit->text, bytes)) {
            return false;
        }
    }
    m_body.replace(edit->begin, edit->end - edit->begin, bytes);
    return true;
}

// Parse took the mark off the body, so it is put back here for the encodings that had one. UTF-8
// without a mark and legacy bodies go out as they are.
std::string CIniDocument::Serialize() const {
    switch (m_encoding) {
        case Encoding::Utf8WithBom:
            return kUtf8Bom + m_body;
        case Encoding::Utf16LittleEndian:
            return kUtf16Bom + m_body;
        case Encoding::Utf16BigEndian:
            return kUtf16BigEndianBom + m_body;
        default:
            return m_body;
    }
}

}  // namespace gtkplatform
