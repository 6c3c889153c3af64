/*
 * Parses INI bytes into lines, looks up keys in them, changes one key and turns the lines back
 * into bytes. Parse picks the encoding and splits the text; Find and Set classify the lines afresh
 * from their decoded text, so no index has to be kept in step with edits. Outside UTF-16 a line
 * also carries the raw bytes that Serialize writes, and an edit must update both forms. Separate
 * helpers trim, unquote and convert values.
 */
#include "platform/gtk/ini_document.h"

#include <cstdint>
#include <cwctype>

#include "platform/gtk/utf8.h"

namespace gtkplatform {

namespace {

// The set is fixed and does not depend on the locale, so a no-break or ideographic space counts as
// part of a name or value.
bool IsIniBlank(wchar_t ch) {
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n' || ch == L'\v' || ch == L'\f';
}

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

std::wstring DecodeUtf16LittleEndian(const std::string& bytes) {
    std::wstring text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t unit =
            static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        // A high surrogate followed by a low one becomes one character: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate passes through and is written back
        // the same.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = static_cast<unsigned char>(bytes[i + 2]) |
                                 (static_cast<unsigned char>(bytes[i + 3]) << 8);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        text.push_back(static_cast<wchar_t>(unit));
    }
    return text;
}

void AppendUtf16LittleEndian(std::string& bytes, const std::wstring& text) {
    auto put = [&bytes](char32_t unit) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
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
    // The size check keeps a lone quote from serving as both opening and closing mark, while two
    // quotes alone give an empty string.
    if (value.size() > 1 && (value.front() == L'"' || value.front() == L'\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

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
        // Hex letters get a digit value whatever the base and are rejected here, so 12ab in base
        // 10 stops at 12 and 0b102 at 2.
        if (digit >= base) {
            break;
        }
        value = value * base + digit;
    }
    // Unsigned arithmetic makes overflow wrap instead of being undefined: 4294967295 ends as -1,
    // and -0x10 as 0 - 16, which is -16.
    if (negative) {
        value = 0u - value;
    }
    return static_cast<int>(value);
}

CIniDocument CIniDocument::Parse(const std::string& bytes, const CLegacyCodePage& legacy) {
    CIniDocument document;
    // Only the address is kept, because Encode needs the code page later; the caller's object must
    // outlive the document.
    document.m_legacy = &legacy;
    std::string body = bytes;
    if (body.compare(0, 3, kUtf8Bom) == 0) {
        document.m_encoding = Encoding::Utf8WithBom;
        body.erase(0, 3);
    } else if (body.compare(0, 2, kUtf16Bom) == 0) {
        document.m_encoding = Encoding::Utf16LittleEndian;
        body.erase(0, 2);
    } else {
        std::wstring ignored;
        // The decoded text is thrown away: this pass only learns whether the whole body is valid
        // UTF-8, as one bad sequence moves every line to the legacy code page.
        document.m_encoding = DecodeUtf8(body, ignored) ? Encoding::Utf8 : Encoding::Legacy;
    }

    // UTF-16 has to be decoded before it is split, since a 0x0A byte can be half of another
    // character, such as U+0A05. These lines leave raw empty, because Serialize rebuilds them from
    // text.
    if (document.m_encoding == Encoding::Utf16LittleEndian) {
        const std::wstring text = DecodeUtf16LittleEndian(body);
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t newline = text.find(L'\n', start);
            Line line;
            std::size_t contentEnd = newline == std::wstring::npos ? text.size() : newline;
            if (newline != std::wstring::npos) {
                line.end = "\n";
                if (contentEnd > start && text[contentEnd - 1] == L'\r') {
                    --contentEnd;
                    line.end = "\r\n";
                }
            }
            line.text = text.substr(start, contentEnd - start);
            document.m_lines.push_back(std::move(line));
            start = newline == std::wstring::npos ? text.size() : newline + 1;
        }
        return document;
    }

    std::size_t start = 0;
    while (start < body.size()) {
        const std::size_t newline = body.find('\n', start);
        Line line;
        std::size_t contentEnd = newline == std::string::npos ? body.size() : newline;
        if (newline != std::string::npos) {
            line.end = "\n";
            if (contentEnd > start && body[contentEnd - 1] == '\r') {
                --contentEnd;
                line.end = "\r\n";
            }
        }
        line.raw = body.substr(start, contentEnd - start);
        if (document.m_encoding == Encoding::Legacy) {
            // A line that is not valid in the code page still matches by its
            // plain ASCII characters; its bytes are kept as they are.
            if (!legacy.Decode(line.raw, line.text)) {
                line.text = DecodeUtf8Lenient(line.raw);
            }
        } else {
            DecodeUtf8(line.raw, line.text);
        }
        document.m_lines.push_back(std::move(line));
        start = newline == std::string::npos ? body.size() : newline + 1;
    }
    return document;
}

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
        // Searching from the right takes the last bracket, so [a]b] names the section a]b, and
        // anything after that bracket is ignored. Without a closing bracket the line falls through
        // and counts as a key.
        const std::size_t close = text.rfind(L']');
        if (close != std::wstring::npos && close > first) {
            parsed.kind = Kind::Section;
            parsed.name = TrimIniBlanks(text.substr(first + 1, close - first - 1));
            return parsed;
        }
    }
    // Comment lines get no kind of their own: "; a=b" becomes a key named "; a", so Set counts it
    // as an entry when it looks for the place to insert.
    parsed.kind = Kind::Key;
    const std::size_t equals = text.find(L'=', first);
    // Without an equals sign the value stays unset, which Find reports as no value and Set treats
    // as different from any text. Only the first sign splits, so a=b=c holds b=c.
    if (equals == std::wstring::npos) {
        parsed.name = TrimIniBlanks(text.substr(first));
    } else {
        parsed.name = TrimIniBlanks(text.substr(first, equals - first));
        parsed.value = TrimIniBlanks(text.substr(equals + 1));
    }
    return parsed;
}

std::size_t CIniDocument::FindSection(const std::wstring& name) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Parsed parsed = Classify(m_lines[i].text);
        if (parsed.kind == Kind::Section && NamesEqual(parsed.name, name)) {
            return i;
        }
    }
    return std::wstring::npos;
}

std::optional<std::wstring> CIniDocument::Find(const std::wstring& section,
                                               const std::wstring& key) const {
    const std::wstring wantedKey = TrimIniBlanks(key);
    const std::size_t header = FindSection(TrimIniBlanks(section));
    if (header == std::wstring::npos) {
        return std::nullopt;
    }
    for (std::size_t i = header + 1; i < m_lines.size(); ++i) {
        const Parsed parsed = Classify(m_lines[i].text);
        if (parsed.kind == Kind::Section) {
            break;
        }
        // The first match decides, even when its value is unset; a later duplicate is not
        // consulted.
        if (parsed.kind == Kind::Key && NamesEqual(parsed.name, wantedKey)) {
            return parsed.value;
        }
    }
    return std::nullopt;
}

// Returns the bytes for one line's new text, but can change the whole document on the way: when
// the code page fails, m_encoding switches and every line's raw is rewritten, so later calls go
// straight to UTF-8.
std::string CIniDocument::Encode(const std::wstring& text) {
    if (m_encoding == Encoding::Legacy) {
        std::string bytes;
        if (m_legacy != nullptr && m_legacy->Encode(text, bytes)) {
            return bytes;
        }
        // The code page cannot hold the new text: the file goes on in UTF-8
        // with every line's content kept.
        ReencodeAllAsUtf8();
    }
    return EncodeUtf8(text);
}

void CIniDocument::ReencodeAllAsUtf8() {
    m_encoding = Encoding::Utf8;
    for (Line& line : m_lines) {
        line.raw = EncodeUtf8(line.text);
    }
}

// The index may be one past the last line, as when Set appends a section; then the first line with
// an end sets the style, and a document without one gets "\r\n".
std::string CIniDocument::PreferredLineEnd(std::size_t near) const {
    if (near < m_lines.size() && !m_lines[near].end.empty()) {
        return m_lines[near].end;
    }
    for (const Line& line : m_lines) {
        if (!line.end.empty()) {
            return line.end;
        }
    }
    return "\r\n";
}

void CIniDocument::InsertLine(std::size_t index, const std::wstring& text, const std::string& end) {
    // The line before the new one may be the file's last, without an end.
    if (index > 0 && m_lines[index - 1].end.empty()) {
        m_lines[index - 1].end = end;
    }
    Line line;
    line.text = text;
    line.end = end;
    // Encoded before the line joins m_lines, so a switch to UTF-8 converts the existing lines
    // while this one takes its UTF-8 bytes from the return value.
    line.raw = Encode(text);
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
}

bool CIniDocument::Set(const std::wstring& section, const std::wstring& key,
                       const std::wstring& value) {
    const std::wstring sectionName = TrimIniBlanks(section);
    const std::wstring keyName = TrimIniBlanks(key);
    std::size_t first = 0;
    while (first < value.size() && IsIniBlank(value[first])) {
        ++first;
    }
    const std::wstring storedValue = value.substr(first);

    const std::size_t header = FindSection(sectionName);
    if (header == std::wstring::npos) {
        const std::string end = PreferredLineEnd(m_lines.size());
        InsertLine(m_lines.size(), L"[" + sectionName + L"]", end);
        InsertLine(m_lines.size(), keyName + L"=" + storedValue, end);
        return true;
    }

    // Tracks the last line that is not blank, so a new key lands above the empty lines that
    // separate sections: with the header at 0, a=1 at 1 and a blank at 2, it goes in at 2. An
    // empty section keeps the header's index.
    std::size_t lastEntry = header;
    for (std::size_t i = header + 1; i < m_lines.size(); ++i) {
        const Parsed parsed = Classify(m_lines[i].text);
        if (parsed.kind == Kind::Section) {
            break;
        }
        if (parsed.kind == Kind::Blank) {
            continue;
        }
        lastEntry = i;
        if (NamesEqual(parsed.name, keyName)) {
            if (parsed.value && *parsed.value == storedValue) {
                return false;
            }
            Line& line = m_lines[i];
            // The name keeps the file's spelling, not the caller's, while indentation and blanks
            // around the sign go: "  Key = 1" set to 2 becomes "Key=2". The text is set before
            // Encode, which may rebuild raw from it.
            line.text = parsed.name + L"=" + storedValue;
            line.raw = Encode(line.text);
            return true;
        }
    }
    InsertLine(lastEntry + 1, keyName + L"=" + storedValue, PreferredLineEnd(lastEntry));
    return true;
}

std::string CIniDocument::Serialize() const {
    std::string bytes;
    if (m_encoding == Encoding::Utf16LittleEndian) {
        bytes = kUtf16Bom;
        for (const Line& line : m_lines) {
            AppendUtf16LittleEndian(bytes, line.text);
            AppendUtf16LittleEndian(bytes, std::wstring(line.end.begin(), line.end.end()));
        }
        return bytes;
    }
    if (m_encoding == Encoding::Utf8WithBom) {
        // Parse cut the mark off the body, so it has to be put back.
        bytes = kUtf8Bom;
    }
    for (const Line& line : m_lines) {
        bytes += line.raw;
        bytes += line.end;
    }
    return bytes;
}

}  // namespace gtkplatform
