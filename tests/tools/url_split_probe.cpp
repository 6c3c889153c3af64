// Splits each address of a file (UTF-8, one per line) with this platform's
// HTTP client and prints "host|port|user|password|path", or "refused", so
// the two platforms can be compared.
//
// Usage: url_split_probe FILE

#include <cstdio>
#include <fstream>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/net/wininet_http_client.h"
using HttpClient = win32platform::CWinInetHttpClient;
#else
#include "platform/linux/files/utf8.h"
#include "platform/linux/net/curl_http_client.h"
using HttpClient = gtkplatform::CCurlHttpClient;
#endif

namespace {

#ifdef _WIN32
// One wide unit per input byte is always enough room: a three-byte sequence becomes one UTF-16
// unit and a four-byte one becomes two.
std::wstring FromUtf8(const std::string& bytes) {
    std::wstring wide(bytes.size(), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                                           wide.data(), static_cast<int>(wide.size()));
    // Cuts the buffer to the units written; a result of 0, which an empty line also gives, leaves
    // an empty string.
    wide.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return wide;
}

std::string ToUtf8(const std::wstring& text) {
    // A UTF-16 unit needs at most three bytes of UTF-8, and a surrogate pair four for its two
    // units, so four per unit cannot run short.
    std::string bytes(text.size() * 4, '\0');
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                            static_cast<int>(bytes.size()), nullptr, nullptr);
    bytes.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return bytes;
}
#else
std::wstring FromUtf8(const std::string& bytes) {
    return gtkplatform::DecodeUtf8Lenient(bytes);
}
std::string ToUtf8(const std::wstring& text) {
    return gtkplatform::EncodeUtf8(text);
}
#endif

// Prints exactly one line per input line, blank ones included, so the outputs of two platforms
// line up. A refused address does not change the exit code; only a file that cannot be opened
// gives 2.
int Probe(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return 2;
    }
    HttpClient client;
    std::string line;
    while (std::getline(in, line)) {
        // The binary stream keeps the carriage return of a CRLF line end, which would otherwise
        // become part of the address.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Fresh for each line, so no field carries over from the address before.
        platform::HttpUrlParts parts;
        std::string result = "refused";
        if (client.SplitUrl(FromUtf8(line), parts)) {
            result = ToUtf8(parts.host) + "|" + std::to_string(parts.port) + "|" +
                     ToUtf8(parts.userName) + "|" + ToUtf8(parts.password) + "|" +
                     ToUtf8(parts.path);
        }
        std::printf("%s\n", result.c_str());
    }
    return 0;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        return 2;
    }
    return Probe(ToUtf8(argv[1]));
}
#else
int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    return Probe(argv[1]);
}
#endif
