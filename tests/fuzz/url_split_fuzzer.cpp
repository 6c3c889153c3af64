// Addresses on any text: split as the HTTP client splits them, the path made
// into a request target, and query parameters read from them. What a split
// gives is always usable: a host, a port, parts within their limits, and a
// path that begins where the address's path, query or fragment does.

#include <string>

#include "base/text_helpers.h"
#include "fuzz_check.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/net/curl_http_client.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static gtkplatform::CCurlHttpClient client;
    const std::wstring url = gtkplatform::DecodeUtf8Lenient(FuzzBytes(data, size));

    platform::HttpUrlParts parts;
    if (client.SplitUrl(url, parts)) {
        FUZZ_CHECK(!parts.host.empty() && parts.host.size() <= platform::kMaxUrlHostLength);
        FUZZ_CHECK(parts.port != 0);
        FUZZ_CHECK(parts.userName.size() <= platform::kMaxUrlUserLength);
        FUZZ_CHECK(parts.password.size() <= platform::kMaxUrlPasswordLength);
        FUZZ_CHECK(parts.path.size() <= platform::kMaxUrlPathLength);
        FUZZ_CHECK(parts.path.empty() || parts.path[0] == L'/' || parts.path[0] == L'?' ||
                   parts.path[0] == L'#');
        std::string target;
        if (gtkplatform::CanonicalTarget(parts.path, target)) {
            for (const char c : target) {
                FUZZ_CHECK(static_cast<unsigned char>(c) > 0x20 && c != 0x7F);
            }
            FUZZ_CHECK(target.find('#') == std::string::npos);
        }
    }

    // The name is the text up to the first "=", the address all of it.
    const std::size_t equals = url.find(L'=');
    const std::wstring name = url.substr(0, equals == std::wstring::npos ? 0 : equals);
    for (const std::wstring& key : {name, std::wstring(L"code"), std::wstring(L"uid")}) {
        const std::wstring value = GetUrlParam(url, key);
        FUZZ_CHECK(value.find(L'&') == std::wstring::npos);
        FUZZ_CHECK(value.empty() || url.find(key + L"=" + value) != std::wstring::npos);
    }
    return 0;
}
