#include "fakes/fake_http_client.h"

#include <algorithm>
#include <cstring>

// Lies outside the unnamed namespace because the header declares it for other users as well.
std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t ch : text) {
        narrow.push_back(ch < 128 ? static_cast<char>(ch) : '?');
    }
    return narrow;
}

namespace {

class FakeRequest : public platform::IHttpRequest {
public:
    explicit FakeRequest(FakeHttpClient& client) : m_client(client) {}
    // Closings are recorded as the owners let go, so the list also shows whether request,
    // connection and session were released in the right order.
    ~FakeRequest() override { m_client.Record("close request"); }

    bool AddHeader(const std::wstring& line) override {
        m_client.BeforeStep("header");
        m_client.Record("header " + Narrow(line));
        return !m_client.headerFails;
    }

    bool Send(const std::uint8_t* body, std::uint32_t length) override {
        m_client.BeforeStep("send");
        m_client.Record("send " + std::to_string(length));
        // A null body leaves sentBody as it was, possibly from an earlier request. Otherwise
        // exactly length bytes are taken, zero bytes included.
        if (body != nullptr) {
            m_client.sentBody.assign(reinterpret_cast<const char*>(body), length);
        }
        return !m_client.sendFails;
    }

    bool QueryStatusCode(std::uint32_t& status) override {
        m_client.BeforeStep("status");
        m_client.Record("status");
        if (m_client.statusFails) {
            return false;
        }
        status = m_client.status;
        return true;
    }

    bool QueryContentLength(std::uint32_t& length) override {
        m_client.BeforeStep("length");
        m_client.Record("length");
        // An unset contentLength acts as a response without that header: the query fails and
        // length is not written.
        if (!m_client.contentLength) {
            return false;
        }
        length = *m_client.contentLength;
        return true;
    }

    bool ReadPiece(std::uint8_t* buffer, std::uint32_t capacity,
                   std::uint32_t& bytesRead) override {
        m_client.BeforeStep("read");
        m_client.Record("read " + std::to_string(capacity));
        bytesRead = 0;
        // The counter belongs to the client and moves on even when the read fails. With
        // failingRead 1 the second read fails and the third works again; -1 matches no read.
        if (m_client.reads++ == m_client.failingRead) {
            return false;
        }
        const std::string& body = m_client.body;
        // The smallest of buffer, piece size and remaining body wins. A 25-byte body with
        // pieceSize 10 and a 4096-byte buffer gives 10, 10, 5 and then 0 bytes, still with true,
        // which marks the end.
        std::size_t count = std::min<std::size_t>({static_cast<std::size_t>(capacity),
                                                   static_cast<std::size_t>(m_client.pieceSize),
                                                   body.size() - m_offset});
        std::memcpy(buffer, body.data() + m_offset, count);
        m_offset += count;
        bytesRead = static_cast<std::uint32_t>(count);
        return true;
    }

private:
    FakeHttpClient& m_client;
    // Kept for each request, so a retry with a new request reads the body from its start again.
    std::size_t m_offset = 0;
};

class FakeConnection : public platform::IHttpConnection {
public:
    explicit FakeConnection(FakeHttpClient& client) : m_client(client) {}
    ~FakeConnection() override { m_client.Record("close connection"); }

    std::unique_ptr<platform::IHttpRequest> OpenRequest(const std::wstring& verb,
                                                        const std::wstring& path) override {
        m_client.BeforeStep("open");
        m_client.Record("open " + Narrow(verb) + " " + Narrow(path));
        if (m_client.openFails) {
            return nullptr;
        }
        return std::make_unique<FakeRequest>(m_client);
    }

private:
    FakeHttpClient& m_client;
};

class FakeSession : public platform::IHttpSession {
public:
    explicit FakeSession(FakeHttpClient& client) : m_client(client) {}
    ~FakeSession() override { m_client.Record("close session"); }

    std::unique_ptr<platform::IHttpConnection> Connect(const std::wstring& host, std::uint16_t port,
                                                       const std::wstring& userName,
                                                       const std::wstring& password) override {
        m_client.BeforeStep("connect");
        // User name and password are part of the text, so a test can see that they arrived.
        // Without them the line ends in " :".
        m_client.Record("connect " + Narrow(host) + ":" + std::to_string(port) + " " +
                        Narrow(userName) + ":" + Narrow(password));
        if (m_client.connectFails) {
            return nullptr;
        }
        return std::make_unique<FakeConnection>(m_client);
    }

private:
    FakeHttpClient& m_client;
};

}  // namespace

bool FakeHttpClient::SplitUrl(const std::wstring& url, platform::HttpUrlParts& parts) {
    Record("split " + Narrow(url));
    if (splitFails) {
        return false;
    }
    // scheme://[user:password@]host[:port][/path][?query][#fragment], with
    // the real clients' default ports and longest parts.
    const std::size_t start = url.find(L"://");
    if (start == std::wstring::npos) {
        return false;
    }
    const std::wstring scheme = url.substr(0, start);
    const std::wstring rest = url.substr(start + 3);
    const std::size_t end = rest.find_first_of(L"/?#");
    std::wstring authority = rest.substr(0, end);
    parts.path = end == std::wstring::npos ? L"" : rest.substr(end);
    parts.userName.clear();
    parts.password.clear();
    const std::size_t at = authority.rfind(L'@');
    if (at != std::wstring::npos) {
        const std::wstring credentials = authority.substr(0, at);
        const std::size_t colon = credentials.find(L':');
        parts.userName = credentials.substr(0, colon);
        parts.password = colon == std::wstring::npos ? L"" : credentials.substr(colon + 1);
        authority = authority.substr(at + 1);
    }
    // The port follows the last colon that is not inside an IPv6 address.
    const std::size_t bracket = authority.rfind(L']');
    const std::size_t colon = authority.rfind(L':');
    const bool hasPort =
        colon != std::wstring::npos && (bracket == std::wstring::npos || colon > bracket);
    parts.host = authority.substr(0, hasPort ? colon : std::wstring::npos);
    parts.port = scheme == L"https" ? 443 : 80;
    if (hasPort) {
        const std::wstring digits = authority.substr(colon + 1);
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of(L"0123456789") != std::wstring::npos ||
            std::stoul(digits) > 65535) {
            return false;
        }
        parts.port = static_cast<std::uint16_t>(std::stoul(digits));
    }
    return !parts.host.empty() && parts.host.size() <= platform::kMaxUrlHostLength &&
           parts.userName.size() <= platform::kMaxUrlUserLength &&
           parts.password.size() <= platform::kMaxUrlPasswordLength &&
           parts.path.size() <= platform::kMaxUrlPathLength;
}

std::unique_ptr<platform::IHttpSession> FakeHttpClient::OpenSession(const std::wstring& agent) {
    BeforeStep("session");
    Record("session " + Narrow(agent));
    // Counted before the failure check, so it gives the number of attempts, not of sessions
    // opened.
    ++sessions;
    if (sessionFails) {
        return nullptr;
    }
    return std::make_unique<FakeSession>(*this);
}

// Returns a copy made under the lock, so a test can go through it while another thread is still
// recording.
std::vector<std::string> FakeHttpClient::Calls() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_calls;
}

void FakeHttpClient::Record(const std::string& call) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.push_back(call);
    }
    // Runs after the lock is released, so the hook may call Calls() or Record() itself; under the
    // lock that would deadlock, as the mutex is not recursive.
    if (afterCall) {
        afterCall(call);
    }
}

void FakeHttpClient::BeforeStep(const std::string& step) {
    if (beforeStep) {
        beforeStep(step);
    }
}
