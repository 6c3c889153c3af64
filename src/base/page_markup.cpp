// Reads the title, meta refresh and body colour of a page with a plain scan
// over the bytes: comments are skipped, tag and attribute names compare
// without regard to case, values may be quoted with " or ' or bare.

#include "base/page_markup.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace {

// Delays beyond a day are no delay a test page means.
constexpr double kLongestRefreshSeconds = 86400;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool SameText(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return i == a.size() && b[i] == '\0';
}

// Where needle starts in text at or after from, ignoring case; npos if not.
std::size_t FindNoCase(const std::string& text, const char* needle, std::size_t from) {
    const std::string lowered = [needle] {
        std::string out;
        for (const char* p = needle; *p != '\0'; ++p) {
            out.push_back(Lower(*p));
        }
        return out;
    }();
    for (std::size_t i = from; i + lowered.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < lowered.size() && Lower(text[i + k]) == lowered[k]) {
            ++k;
        }
        if (k == lowered.size()) {
            return i;
        }
    }
    return std::string::npos;
}

void AppendCodePoint(std::wstring& out, std::uint32_t code) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = 0xFFFD;
    }
    if (sizeof(wchar_t) == 2 && code > 0xFFFF) {
        code -= 0x10000;
        out.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
    } else {
        out.push_back(static_cast<wchar_t>(code));
    }
}

// UTF-8 to wide text; each malformed sequence becomes U+FFFD.
std::wstring DecodeUtf8(const std::string& bytes) {
    std::wstring out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07;
        } else {
            out.push_back(static_cast<wchar_t>(0xFFFD));
            ++i;
            continue;
        }
        std::size_t k = 1;
        for (; k <= static_cast<std::size_t>(extra); ++k) {
            if (i + k >= bytes.size()) {
                break;
            }
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        const bool whole = k == static_cast<std::size_t>(extra) + 1;
        const bool shortest = !(extra == 2 && code < 0x800) && !(extra == 3 && code < 0x10000);
        if (whole && shortest) {
            AppendCodePoint(out, code);
        } else {
            out.push_back(static_cast<wchar_t>(0xFFFD));
        }
        i += k;
    }
    return out;
}

// One code point as UTF-8; nothing representable becomes U+FFFD.
void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = 0xFFFD;
    }
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric references resolved;
// anything else stays as it stands.
std::string ResolveReferences(const std::string& text) {
    static const std::pair<const char*, const char*> kNamed[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t end = text[i] == '&' ? text.find(';', i) : std::string::npos;
        if (end == std::string::npos || end - i > 10) {
            out.push_back(text[i]);
            continue;
        }
        const std::string name = text.substr(i + 1, end - i - 1);
        bool done = false;
        if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            std::uint32_t code = 0;
            bool digits = name.size() > (hex ? 2u : 1u);
            for (std::size_t k = hex ? 2 : 1; k < name.size() && digits; ++k) {
                const char c = Lower(name[k]);
                int value = -1;
                if (c >= '0' && c <= '9') {
                    value = c - '0';
                } else if (hex && c >= 'a' && c <= 'f') {
                    value = c - 'a' + 10;
                }
                digits = value >= 0 && code <= 0x10FFFF;
                code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value < 0 ? 0 : value);
            }
            if (digits) {
                AppendUtf8(out, code);
                done = true;
            }
        } else {
            for (const auto& [named, replacement] : kNamed) {
                if (SameText(name, named)) {
                    out += replacement;
                    done = true;
                    break;
                }
            }
        }
        if (done) {
            i = end;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Blanks trimmed at both ends, inner runs of blanks made one space.
std::string CollapseBlanks(const std::string& text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (IsBlank(c)) {
            blank = !out.empty();
            continue;
        }
        if (blank) {
            out.push_back(' ');
            blank = false;
        }
        out.push_back(c);
    }
    return out;
}

struct Attribute {
    std::string name;
    std::string value;
};

// The attributes of the tag whose name ends at pos; pos ends after its '>'
// (or at the end of the text when the tag is never closed).
std::vector<Attribute> ReadAttributes(const std::string& html, std::size_t& pos) {
    std::vector<Attribute> attributes;
    while (pos < html.size()) {
        while (pos < html.size() && (IsBlank(html[pos]) || html[pos] == '/')) {
            ++pos;
        }
        if (pos >= html.size()) {
            break;
        }
        if (html[pos] == '>') {
            ++pos;
            break;
        }
        Attribute attribute;
        while (pos < html.size() && !IsBlank(html[pos]) && html[pos] != '=' && html[pos] != '>' &&
               html[pos] != '/') {
            attribute.name.push_back(html[pos++]);
        }
        while (pos < html.size() && IsBlank(html[pos])) {
            ++pos;
        }
        if (pos < html.size() && html[pos] == '=') {
            ++pos;
            while (pos < html.size() && IsBlank(html[pos])) {
                ++pos;
            }
            if (pos < html.size() && (html[pos] == '"' || html[pos] == '\'')) {
                const char quote = html[pos++];
                const std::size_t end = html.find(quote, pos);
                const std::size_t stop = end == std::string::npos ? html.size() : end;
                attribute.value = html.substr(pos, stop - pos);
                pos = end == std::string::npos ? html.size() : end + 1;
            } else {
                while (pos < html.size() && !IsBlank(html[pos]) && html[pos] != '>') {
                    attribute.value.push_back(html[pos++]);
                }
            }
        }
        if (!attribute.name.empty()) {
            attribute.value = ResolveReferences(attribute.value);
            attributes.push_back(std::move(attribute));
        }
    }
    return attributes;
}

const std::string* Find(const std::vector<Attribute>& attributes, const char* name) {
    for (const Attribute& attribute : attributes) {
        if (SameText(attribute.name, name)) {
            return &attribute.value;
        }
    }
    return nullptr;
}

// "SECONDS" or "SECONDS;url=ADDRESS" (also "," and blanks as the
// separator, "url" in any case, the address optionally quoted).
bool ReadRefresh(const std::string& content, double& seconds, std::string& address) {
    std::size_t i = 0;
    while (i < content.size() && IsBlank(content[i])) {
        ++i;
    }
    const std::size_t start = i;
    double whole = 0;
    while (i < content.size() && content[i] >= '0' && content[i] <= '9') {
        whole = whole * 10 + (content[i] - '0');
        ++i;
    }
    double fraction = 0;
    if (i < content.size() && content[i] == '.') {
        ++i;
        double scale = 0.1;
        while (i < content.size() && content[i] >= '0' && content[i] <= '9') {
            fraction += (content[i] - '0') * scale;
            scale /= 10;
            ++i;
        }
    }
    if (i == start || (i == start + 1 && content[start] == '.')) {
        return false;
    }
    seconds = whole + fraction;
    if (seconds > kLongestRefreshSeconds) {
        return false;
    }
    while (i < content.size() && (IsBlank(content[i]) || content[i] == ';' || content[i] == ',')) {
        ++i;
    }
    address.clear();
    if (i >= content.size()) {
        return true;
    }
    if (content.size() - i >= 3 && Lower(content[i]) == 'u' && Lower(content[i + 1]) == 'r' &&
        Lower(content[i + 2]) == 'l') {
        std::size_t k = i + 3;
        while (k < content.size() && IsBlank(content[k])) {
            ++k;
        }
        if (k < content.size() && content[k] == '=') {
            i = k + 1;
            while (i < content.size() && IsBlank(content[i])) {
                ++i;
            }
        }
    }
    std::string rest = content.substr(i);
    if (!rest.empty() && (rest.front() == '\'' || rest.front() == '"')) {
        const std::size_t end = rest.find(rest.front(), 1);
        rest = rest.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    }
    while (!rest.empty() && IsBlank(rest.back())) {
        rest.pop_back();
    }
    address = rest;
    return true;
}

bool ReadColour(std::string text, std::uint32_t& colour) {
    text = CollapseBlanks(text);
    if (!text.empty() && text.front() == '#') {
        text.erase(0, 1);
    }
    if (text.size() != 6) {
        return false;
    }
    std::uint32_t value = 0;
    for (char c : text) {
        c = Lower(c);
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        }
        if (digit < 0) {
            return false;
        }
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    colour = value;
    return true;
}

}  // namespace

PageMarkup ReadPageMarkup(const std::string& html) {
    PageMarkup page;
    bool sawBody = false;
    std::size_t pos = 0;
    while (pos < html.size()) {
        const std::size_t open = html.find('<', pos);
        if (open == std::string::npos) {
            break;
        }
        if (html.compare(open, 4, "<!--") == 0) {
            const std::size_t end = html.find("-->", open + 4);
            pos = end == std::string::npos ? html.size() : end + 3;
            continue;
        }
        std::size_t i = open + 1;
        std::string name;
        while (i < html.size() && !IsBlank(html[i]) && html[i] != '>' && html[i] != '/') {
            name.push_back(html[i++]);
        }
        if (name.empty() || name[0] == '!' || name[0] == '?') {
            const std::size_t end = html.find('>', i);
            pos = end == std::string::npos ? html.size() : end + 1;
            continue;
        }
        const std::vector<Attribute> attributes = ReadAttributes(html, i);
        pos = i;
        if (SameText(name, "title") && !page.hasTitle) {
            const std::size_t end = FindNoCase(html, "</title", pos);
            const std::size_t stop = end == std::string::npos ? html.size() : end;
            page.hasTitle = true;
            page.title =
                DecodeUtf8(CollapseBlanks(ResolveReferences(html.substr(pos, stop - pos))));
            pos = stop;
        } else if (SameText(name, "meta") && !page.hasRefresh) {
            const std::string* equiv = Find(attributes, "http-equiv");
            const std::string* content = Find(attributes, "content");
            std::string address;
            if (equiv != nullptr && content != nullptr &&
                SameText(CollapseBlanks(*equiv), "refresh") &&
                ReadRefresh(*content, page.refreshSeconds, address)) {
                page.hasRefresh = true;
                page.refreshUrl = DecodeUtf8(address);
            }
        } else if (SameText(name, "body") && !sawBody) {
            sawBody = true;
            const std::string* colour = Find(attributes, "bgcolor");
            page.hasBackground = colour != nullptr && ReadColour(*colour, page.background);
        } else if (SameText(name, "script") || SameText(name, "style")) {
            // Their text is no markup.
            const std::size_t end =
                FindNoCase(html, SameText(name, "script") ? "</script" : "</style", pos);
            pos = end == std::string::npos ? html.size() : end;
        }
    }
    return page;
}
