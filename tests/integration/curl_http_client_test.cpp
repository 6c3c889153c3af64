// The libcurl client's address rules, which follow what WinINet does.

#include <gtest/gtest.h>

#include "platform/linux/net/curl_http_client.h"

namespace {

// How addresses are split is in the HTTP client's contract suite
// (contract/http_client_contract.cpp), run over WinINet too; this is
// libcurl's own.

TEST(CurlHttpClient, RefusesAnAddressWithoutHost) {
    gtkplatform::CCurlHttpClient client;
    platform::HttpUrlParts parts;
    EXPECT_FALSE(client.SplitUrl(L"http://", parts));
}

// Here the path does get tidied. Blanks and control characters are percent-encoded, an existing
// %41 is not encoded again, and other characters go out as raw UTF-8 bytes. Dot segments are
// resolved and the fragment is dropped, so "/a/../b/./c#frag" becomes "/b/c", and a path without a
// leading slash gains one.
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
