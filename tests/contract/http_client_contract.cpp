// HTTP requests step by step, as every implementation of the HTTP client
// boundary takes them: address splitting, the answer's status, length and
// body, and what reaches the server.

#include "contract/http_client_contract.h"

#include <vector>

namespace {

std::wstring Repeat(wchar_t ch, std::size_t count) {
    return std::wstring(count, ch);
}

// Splitting must not tidy the address: dot segments, spaces, the query and the fragment all stay
// in the path, character for character.
TEST_P(HttpClientContract, SplitsAddressesAsWritten) {
    struct Case {
        const wchar_t* url;
        const wchar_t* host;
        std::uint16_t port;
        const wchar_t* user;
        const wchar_t* password;
        const wchar_t* path;
    };
    // A missing port comes from the scheme, 80 or 443. An address that ends after the host gives
    // an empty path, not "/", and a query straight after the host becomes the path by itself. An
    // IPv6 host keeps its brackets.
    const Case cases[] = {
        {L"http://host/a/b?c=1&d=2#frag", L"host", 80, L"", L"", L"/a/b?c=1&d=2#frag"},
        {L"https://host/x", L"host", 443, L"", L"", L"/x"},
        {L"http://u:p@host:8080", L"host", 8080, L"u", L"p", L""},
        {L"http://host?q=1", L"host", 80, L"", L"", L"?q=1"},
        {L"http://host/a/../b/./c", L"host", 80, L"", L"", L"/a/../b/./c"},
        {L"http://host/a b", L"host", 80, L"", L"", L"/a b"},
        {L"http://[::1]:81/v6", L"[::1]", 81, L"", L"", L"/v6"},
    };
    platform::IHttpClient& client = subject->Client();
    for (const Case& c : cases) {
        // Fresh parts for each address, so that a field the client leaves unset can't pass with
        // the previous address's value.
        platform::HttpUrlParts parts;
        ASSERT_TRUE(client.SplitUrl(c.url, parts)) << c.url;
        EXPECT_EQ(parts.host, c.host);
        EXPECT_EQ(parts.port, c.port);
        EXPECT_EQ(parts.userName, c.user);
        EXPECT_EQ(parts.password, c.password);
        EXPECT_EQ(parts.path, c.path);
    }
}

// A scheme with nothing after it is each client's own: libcurl refuses it,
// WinINet splits it into an empty host.
TEST_P(HttpClientContract, RefusesAddressesWithoutSchemeOrWithTooLongParts) {
    platform::IHttpClient& client = subject->Client();
    platform::HttpUrlParts parts;
    EXPECT_FALSE(client.SplitUrl(L"no address", parts));
    // The limit counts the leading slash: 1 + 1022 = 1023 characters still fit, and one more makes
    // 1024, which must be refused and not cut short.
    EXPECT_TRUE(client.SplitUrl(L"http://host/" + Repeat(L'p', 1022), parts));
    EXPECT_FALSE(client.SplitUrl(L"http://host/" + Repeat(L'p', 1023), parts));
    EXPECT_FALSE(client.SplitUrl(L"http://" + Repeat(L'h', 1024) + L"/", parts));
}

// Sends one request to the subject's server and reads the whole answer in
// pieces of at most pieceSize bytes.
struct Exchange {
    // Stays false when any step before sending fails, and the other fields then keep their
    // defaults; cases therefore assert it before they look further.
    bool sent = false;
    std::uint32_t status = 0;
    bool hasLength = false;
    std::uint32_t length = 0;
    // The result of the last ReadPiece. The end of the body is a successful read of zero bytes, so
    // a read that breaks off midway leaves false here with the part received so far in body.
    bool read = false;
    std::string body;
    int pieces = 0;
};

// Each call opens its own session, connection and request, and they are released in the reverse
// order on return. The checks inside are EXPECT with an early return because GoogleTest's ASSERT
// macros only work in functions that return void.
Exchange Fetch(HttpClientSubject& subject, const std::wstring& verb, const std::wstring& path,
               const std::vector<std::wstring>& headers, const std::string& body,
               std::uint32_t pieceSize) {
    Exchange exchange;
    auto session = subject.Client().OpenSession(L"Tarvolen contract");
    EXPECT_NE(session, nullptr);
    if (session == nullptr) {
        return exchange;
    }
    auto connection = session->Connect(subject.Host(), subject.Port(), L"", L"");
    EXPECT_NE(connection, nullptr);
    if (connection == nullptr) {
        return exchange;
    }
    auto request = connection->OpenRequest(verb, path);
    EXPECT_NE(request, nullptr);
    if (request == nullptr) {
        return exchange;
    }
    for (const std::wstring& header : headers) {
        EXPECT_TRUE(request->AddHeader(header));
    }
    exchange.sent = request->Send(reinterpret_cast<const std::uint8_t*>(body.data()),
                                  static_cast<std::uint32_t>(body.size()));
    if (!exchange.sent) {
        return exchange;
    }
    EXPECT_TRUE(request->QueryStatusCode(exchange.status));
    // A missing length is a valid answer and not a failure, so it is recorded for the case to
    // judge.
    exchange.hasLength = request->QueryContentLength(exchange.length);
    std::vector<std::uint8_t> buffer(pieceSize);
    // The bound ends the loop if a client never reports the end, so a broken implementation fails
    // its case and doesn't hang the run.
    for (int guard = 0; guard < 100000; ++guard) {
        std::uint32_t count = 0;
        exchange.read = request->ReadPiece(buffer.data(), pieceSize, count);
        // Both ends of the loop leave before the append, so pieces counts only reads that brought
        // bytes.
        if (!exchange.read || count == 0) {
            break;
        }
        EXPECT_LE(count, pieceSize);
        exchange.body.append(reinterpret_cast<const char*>(buffer.data()), count);
        ++exchange.pieces;
    }
    return exchange;
}

// Repeats the alphabet, so 28 bytes end in "zab". As 26 does not divide 1024, neighbouring full
// pieces begin with different letters ('a', then 'k'), and pieces put together in the wrong order
// show up in the comparison.
std::string SampleBody(std::size_t size) {
    std::string body;
    for (std::size_t i = 0; i < size; ++i) {
        body.push_back(static_cast<char>('a' + i % 26));
    }
    return body;
}

TEST_P(HttpClientContract, AnAnswerWithALengthIsReadPieceByPieceToItsEnd) {
    const std::string body = SampleBody(5000);
    subject->Serve({200, body, true});
    const Exchange exchange = Fetch(*subject, L"GET", L"/dir/file.ini?x=1", {}, "", 1024);
    ASSERT_TRUE(exchange.sent);
    EXPECT_EQ(exchange.status, 200u);
    EXPECT_TRUE(exchange.hasLength);
    EXPECT_EQ(exchange.length, 5000u);
    EXPECT_TRUE(exchange.read);
    EXPECT_EQ(exchange.body, body);
    // Four pieces of 1024 hold only 4096 of the 5000 bytes, so at least five are needed. More are
    // allowed, since a read may bring less than the buffer takes.
    EXPECT_GE(exchange.pieces, 5);
    EXPECT_EQ(subject->LastRequest().requestLine, "GET /dir/file.ini?x=1 HTTP/1.1");
}

TEST_P(HttpClientContract, AnAnswerWithoutALengthHasNoLengthAndItsBodyReadsToTheEnd) {
    const std::string body = SampleBody(3000);
    subject->Serve({200, body, false});
    // The buffer is larger than the body, so a short read must not be taken for the end; only the
    // zero count is.
    const Exchange exchange = Fetch(*subject, L"GET", L"/open-ended", {}, "", 4096);
    ASSERT_TRUE(exchange.sent);
    EXPECT_EQ(exchange.status, 200u);
    EXPECT_FALSE(exchange.hasLength);
    EXPECT_TRUE(exchange.read);
    EXPECT_EQ(exchange.body, body);
}

// An HTTP error status is still an answer: Send succeeds, and the body can be read as for a 200.
// Send fails only when no answer comes, as with a refused port.
TEST_P(HttpClientContract, AnErrorAnswerIsSentAndReadWithItsStatus) {
    for (const std::uint32_t status : {404u, 500u}) {
        subject->Serve({status, "no such page", true});
        const Exchange exchange = Fetch(*subject, L"GET", L"/missing", {}, "", 1024);
        ASSERT_TRUE(exchange.sent) << status;
        EXPECT_EQ(exchange.status, status);
        EXPECT_EQ(exchange.body, "no such page");
    }
}

TEST_P(HttpClientContract, APostCarriesItsBodyAndHeaders) {
    subject->Serve({200, "ok", true});
    const std::string form = "name=player&server=1";
    // One header ends in a line break and the other does not. Both forms must reach the server as
    // one clean line each, without a blank line that would end the head early.
    const Exchange exchange = Fetch(
        *subject, L"POST", L"/client.php?do=report",
        {L"Content-Type: application/x-www-form-urlencoded\r\n", L"X-Tarvolen: 1"}, form, 1024);
    ASSERT_TRUE(exchange.sent);
    EXPECT_EQ(exchange.status, 200u);
    EXPECT_EQ(exchange.body, "ok");
    const ReceivedRequest request = subject->LastRequest();
    EXPECT_EQ(request.requestLine, "POST /client.php?do=report HTTP/1.1");
    EXPECT_EQ(request.body, form);
    // Compares whole lines, including case and spacing, so a header that was altered or merged
    // with its neighbour is not found.
    const auto has = [&request](const std::string& line) {
        for (const std::string& header : request.headers) {
            if (header == line) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has("Content-Type: application/x-www-form-urlencoded"));
    EXPECT_TRUE(has("X-Tarvolen: 1"));
}

}  // namespace
