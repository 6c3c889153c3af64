// The libcurl client's address rules, which follow what WinINet does.

#include <gtest/gtest.h>

#include "platform/linux/net/curl_http_client.h"

namespace {

TEST(CurlHttpClient, SplitsAddressesAsWritten) {
    struct Case {
        const wchar_t* url;
        const wchar_t* host;
        std::uint16_t port;
        const wchar_t* user;
        const wchar_t* password;
        const wchar_t* path;
    };
    const Case cases[] = {
        {L"http://host/a/b?c=1&d=2#frag", L"host", 80, L"", L"", L"/a/b?c=1&d=2#frag"},
        {L"https://host/x", L"host", 443, L"", L"", L"/x"},
        {L"http://u:p@host:8080", L"host", 8080, L"u", L"p", L""},
        {L"http://host?q=1", L"host", 80, L"", L"", L"?q=1"},
        {L"http://host/a/../b/./c", L"host", 80, L"", L"", L"/a/../b/./c"},
        {L"http://host/a b", L"host", 80, L"", L"", L"/a b"},
        {L"http://[::1]:81/v6", L"[::1]", 81, L"", L"", L"/v6"},
    };
    gtkplatform::CCurlHttpClient client;
    for (const Case& c : cases) {
        platform::HttpUrlParts parts;
        ASSERT_TRUE(client.SplitUrl(c.url, parts)) << c.url;
        EXPECT_EQ(parts.host, c.host);
        EXPECT_EQ(parts.port, c.port);
        EXPECT_EQ(parts.userName, c.user);
        EXPECT_EQ(parts.password, c.password);
        EXPECT_EQ(parts.path, c.path);
    }
}

TEST(CurlHttpClient, RefusesAddressesWithoutHostOrWithTooLongParts) {
    gtkplatform::CCurlHttpClient client;
    platform::HttpUrlParts parts;
    EXPECT_FALSE(client.SplitUrl(L"no address", parts));
    EXPECT_FALSE(client.SplitUrl(L"http://", parts));
    EXPECT_TRUE(client.SplitUrl(L"http://host/" + std::wstring(1022, L'p'), parts));
    EXPECT_FALSE(client.SplitUrl(L"http://host/" + std::wstring(1023, L'p'), parts));
    EXPECT_FALSE(client.SplitUrl(L"http://" + std::wstring(1024, L'h') + L"/", parts));
}

TEST(CurlHttpClient, TheRequestLineChangesOnlyWhatCannotStandOnIt) {
    struct Case {
        const wchar_t* path;
        const char* target;
    };
    const Case cases[] = {
        {L"/a b/c\td\x7f?q=1 2&r=%41", "/a%20b/c%09d%7F?q=1%202&r=%41"},
        {L"/\u00e9?\u00fc=1", "/\xc3\xa9?\xc3\xbc=1"},
        {L"/a/../b/./c#frag", "/b/c"},
        {L"", "/"},
        {L"?q=1", "/?q=1"},
    };
    for (const Case& c : cases) {
        std::string target;
        ASSERT_TRUE(gtkplatform::CanonicalTarget(c.path, target));
        EXPECT_EQ(target, c.target);
    }
}

}  // namespace
