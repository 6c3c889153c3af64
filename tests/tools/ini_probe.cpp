// Runs a table of INI cases through this platform's settings store and prints
// every result and every file written, so two platforms can be compared.
//
// Usage: ini_probe TABLE WORKFOLDER
// Table format, one case after another:
//   === name                case start; "exact" after the name compares bytes,
//                           "keep" leaves the case's file as it is (for
//                           several probes writing one file at once)
//   file: TEXT | missing    the file before the operations, with \r \n \t \\ \xHH
//   R section key default   read a string
//   I section key default   read an integer
//   W section key value     write a string
// Fields are separated by tabs; escapes as in the file text.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings_store.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/files/win32_profile_store.h"
using ProfileStore = win32platform::CWin32ProfileStore;
#else
#include "platform/linux/files/ini_profile_store.h"
#include "platform/linux/files/utf8.h"
#endif

namespace {

std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char next = text[++i];
        if (next == 'r') {
            out.push_back('\r');
        } else if (next == 'n') {
            out.push_back('\n');
        } else if (next == 't') {
            out.push_back('\t');
        } else if (next == 'x' && i + 2 < text.size() + 1) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(next);
        }
    }
    return out;
}

std::string Escape(const std::string& bytes) {
    std::string out;
    for (unsigned char ch : bytes) {
        if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\\') {
            out += "\\\\";
        } else if (ch < 0x20 || ch >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", ch);
            out += hex;
        } else {
            out.push_back(static_cast<char>(ch));
        }
    }
    return out;
}

// Table texts are UTF-8; the store takes wide text.
std::wstring Widen(const std::string& utf8) {
#ifdef _WIN32
    std::wstring out(utf8.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                      out.data(), static_cast<int>(out.size()));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
#else
    return gtkplatform::DecodeUtf8Lenient(utf8);
#endif
}

std::string Narrow(const std::wstring& text) {
#ifdef _WIN32
    std::string out(text.size() * 4 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
#else
    return gtkplatform::EncodeUtf8(text);
#endif
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

std::string ReadFile(const std::string& path, bool& exists) {
    std::ifstream in(path, std::ios::binary);
    exists = static_cast<bool>(in);
    std::ostringstream content;
    if (exists) {
        content << in.rdbuf();
    }
    return content.str();
}

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const std::size_t begin = text.find_first_not_of(blanks);
    if (begin == std::string::npos) {
        return std::string();
    }
    return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

// A UTF-16 file (by its byte order mark) as UTF-8 with the name of its
// encoding in front; any other file as it is.
std::string Utf16AsUtf8(const std::string& bytes) {
    const bool little = bytes.compare(0, 2, "\xFF\xFE") == 0;
    const bool big = bytes.compare(0, 2, "\xFE\xFF") == 0;
    if (!little && !big) {
        return bytes;
    }
    std::string out = little ? "(UTF-16LE) " : "(UTF-16BE) ";
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        unsigned unit = little ? a | (b << 8) : (a << 8) | b;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const auto c = static_cast<unsigned char>(bytes[i + 2]);
            const auto d = static_cast<unsigned char>(bytes[i + 3]);
            const unsigned low = little ? c | (d << 8) : (c << 8) | d;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else if (unit < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (unit >> 18)));
            out.push_back(static_cast<char>(0x80 | ((unit >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return out;
}

// The lines of a file as the profile functions split them: at every line
// feed or carriage return.
std::vector<std::string> ProfileLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The file's content as the Windows profile functions rewrite it: blank lines
// dropped, line ends unified, names and values trimmed. The Linux store keeps
// every untouched line exactly as it was, so files are compared in this form
// (and byte for byte in the cases marked exact).
std::string Normalise(const std::string& bytes) {
    std::string out;
    std::string text = Utf16AsUtf8(bytes);
    if (text.compare(0, 1, "(") == 0 && text.find(") ") != std::string::npos) {
        out = text.substr(0, text.find(") ") + 2);
        text.erase(0, out.size());
    }
    for (const std::string& line : ProfileLines(text)) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty()) {
            continue;
        }
        const std::size_t close = trimmed.rfind(']');
        if (trimmed[0] == '[' && close != std::string::npos && close > 0) {
            out.push_back('[');
            out += Trim(trimmed.substr(1, close - 1));
            out += "]\n";
            continue;
        }
        const std::size_t equals = trimmed.find('=');
        if (equals == std::string::npos) {
            out += trimmed + "\n";
        } else {
            out += Trim(trimmed.substr(0, equals)) + "=" + Trim(trimmed.substr(equals + 1)) + "\n";
        }
    }
    return out;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        return 2;
    }
    const std::string tablePath = Narrow(argv[1]);
    const std::string folder = Narrow(argv[2]);
    const std::string separator = "\\";
#else
int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    const std::string tablePath = argv[1];
    const std::string folder = argv[2];
    const std::string separator = "/";
#endif
#ifdef _WIN32
    ProfileStore store;
#else
    gtkplatform::CIniProfileStore store(936);
#endif
    std::ifstream table(tablePath, std::ios::binary);
    std::string line;
    std::string filePath;
    bool exact = false;
    int caseNumber = 0;
    auto finishCase = [&]() {
        if (filePath.empty()) {
            return;
        }
        bool exists = false;
        const std::string bytes = ReadFile(filePath, exists);
        std::cout << "  normalised: " << (exists ? Escape(Normalise(bytes)) : "missing") << "\n";
        if (exact) {
            std::cout << "  bytes: " << (exists ? Escape(bytes) : "missing") << "\n";
        }
    };
    while (std::getline(table, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line.rfind("=== ", 0) == 0) {
            finishCase();
            ++caseNumber;
            exact = line.size() > 6 && line.compare(line.size() - 6, 6, " exact") == 0;
            const bool keep = line.size() > 5 && line.compare(line.size() - 5, 5, " keep") == 0;
            filePath = folder + separator + "case" + std::to_string(caseNumber) + ".ini";
            if (!keep) {
                std::remove(filePath.c_str());
            }
            std::cout << line << "\n";
            continue;
        }
        if (line.rfind("file: ", 0) == 0) {
            const std::string content = line.substr(6);
            if (content != "missing") {
                std::ofstream(filePath, std::ios::binary) << Unescape(content);
            }
            continue;
        }
        const std::vector<std::string> fields = SplitTabs(line);
        if (fields.size() < 4) {
            std::cout << "  bad line: " << line << "\n";
            continue;
        }
        const std::wstring section = Widen(Unescape(fields[1]));
        const std::wstring key = Widen(Unescape(fields[2]));
        const std::wstring argument = Widen(Unescape(fields[3]));
        const std::wstring file = Widen(filePath);
        if (fields[0] == "R") {
            // Through the store's 260-character contract, as the program reads.
            std::wstring value = store.ReadString(section, key, argument, file);
            if (value.size() > kIniValueMaxLength) {
                value.resize(kIniValueMaxLength);
            }
            std::cout << "  R " << fields[1] << " " << fields[2] << " -> [" << Escape(Narrow(value))
                      << "]\n";
        } else if (fields[0] == "I") {
            const int value = store.ReadInt(section, key, std::stoi(fields[3]), file);
            std::cout << "  I " << fields[1] << " " << fields[2] << " -> " << value << "\n";
        } else if (fields[0] == "W") {
            store.WriteString(section, key, argument, file);
            std::cout << "  W " << fields[1] << " " << fields[2] << "\n";
        }
    }
    finishCase();
    return 0;
}
