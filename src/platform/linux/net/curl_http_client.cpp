#include "platform/linux/net/curl_http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/diagnostics.h"
#include "platform/linux/files/utf8.h"

namespace gtkplatform {

namespace {

struct CurlUrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlEasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct CurlMultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// One part of a split address; nullopt when the address has none.
std::optional<std::string> GetPart(CURLU* url, CURLUPart part, unsigned int flags) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr) {
        return std::nullopt;
    }
    std::string value(text);
    curl_free(text);
    return value;
}

bool StartsWithNoCase(const char* text, std::size_t length, const char* prefix) {
    const std::size_t prefixLength = std::strlen(prefix);
    return length >= prefixLength && strncasecmp(text, prefix, prefixLength) == 0;
}

// Answers waiting to be read are held up to this size; beyond it the
// transfer pauses until the reader has caught up. Small, because the pages
// of this buffer fault in fresh for every request: 64 KiB against 256 KiB
// takes a 1 MiB download from 1.17 to 1.09 x curl's CPU time, and a large
// one stays where it was.
constexpr std::size_t kMaxPendingBytes = 64 * 1024;

// What one read from the socket may take, as the curl tool reads: fewer
// system calls and passes through the transfer loop than libcurl's 16 KiB.
constexpr long kReceiveBufferBytes = 100 * 1024;

// Redirects WinINet follows by itself: 301, 302 and 303 as a GET without
// the body and the added header lines (unless the request was a GET or HEAD
// already), 307 with the same verb, body and headers. 308 is answered as it
// is.
bool IsFollowedRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307;
}

constexpr int kMaxRedirects = 30;

using Clock = std::chrono::steady_clock;

class CCurlHttpRequest : public platform::IHttpRequest {
public:
    CCurlHttpRequest(CurlMulti multi, std::string agent, std::string origin, std::string target,
                     std::string verb, std::string userName, std::string password,
                     long stallSeconds)
        : m_stallSeconds(stallSeconds),
          m_multi(std::move(multi)),
          m_agent(std::move(agent)),
          m_origin(std::move(origin)),
          m_target(std::move(target)),
          m_verb(std::move(verb)),
          m_userName(std::move(userName)),
          m_password(std::move(password)) {}

    ~CCurlHttpRequest() override { Detach(); }

    bool AddHeader(const std::wstring& line) override {
        std::string text = EncodeUtf8(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        if (text.empty() || m_easy != nullptr) {
            return false;
        }
        m_headerLines.push_back(text);
        return true;
    }

    bool Send(const std::uint8_t* body, std::uint32_t length) override {
        if (m_easy != nullptr) {
            return false;
        }
        if (body != nullptr) {
            m_body.assign(body, body + length);
        }
        // The first request goes to the origin with the path as encoded,
        // later ones to the addresses that the redirects name, each resolved
        // against the address that was answered. A proxy from the
        // environment (http_proxy, no_proxy) gets them in absolute form.
        std::string url = m_origin + m_target;
        // The whole head, redirects included, within one idle time: a server
        // that drips it or floods "100 Continue" heads never falls idle.
        m_headDeadline = Clock::now() + std::chrono::seconds(m_stallSeconds);
        for (int hop = 0;; ++hop) {
            if (!StartTransfer(url)) {
                return false;
            }
            while (!m_headersDone && !m_done) {
                Step(true);
            }
            if (m_redirect.empty()) {
                return m_headersDone;
            }
            if (hop == kMaxRedirects) {
                Report(L"gave up after " + std::to_wstring(kMaxRedirects) + L" redirects");
                return false;
            }
            if (!ResolveRedirect(url)) {
                Report(L"redirect to an address that cannot be used: " +
                       DecodeUtf8Lenient(m_redirect));
                return false;
            }
            if (m_status != 307 && m_verb != "GET" && m_verb != "HEAD") {
                m_verb = "GET";
                m_body.clear();
                m_headerLines.clear();
            }
        }
    }

    bool QueryStatusCode(std::uint32_t& status) override {
        if (!m_headersDone || m_status <= 0) {
            return false;
        }
        status = static_cast<std::uint32_t>(m_status);
        return true;
    }

    bool QueryContentLength(std::uint32_t& length) override {
        if (!m_headersDone || !m_contentLength || m_lengthConflict) {
            return false;
        }
        length = *m_contentLength;
        return true;
    }

    bool ReadPiece(std::uint8_t* buffer, std::uint32_t capacity,
                   std::uint32_t& bytesRead) override {
        bytesRead = 0;
        if (!m_headersDone) {
            return false;
        }
        for (;;) {
            const std::size_t available = m_pending.size() - m_pendingStart;
            if (available > 0 || capacity == 0) {
                const std::size_t count = available < capacity ? available : capacity;
                std::memcpy(buffer, m_pending.data() + m_pendingStart, count);
                m_pendingStart += count;
                if (m_pendingStart == m_pending.size()) {
                    m_pending.clear();
                    m_pendingStart = 0;
                }
                bytesRead = static_cast<std::uint32_t>(count);
                Resume();
                return true;
            }
            if (m_done) {
                return m_result == CURLE_OK;
            }
            Resume();
            // What comes next goes straight into the caller's buffer; only
            // the part that does not fit waits in the pending bytes.
            m_readTarget = buffer;
            m_readCapacity = capacity;
            m_readCount = 0;
            Step(false);
            m_readTarget = nullptr;
            if (m_readCount > 0) {
                bytesRead = static_cast<std::uint32_t>(m_readCount);
                Resume();
                return true;
            }
        }
    }

private:
    void Detach() {
        if (m_easy != nullptr) {
            curl_multi_remove_handle(m_multi.get(), m_easy.get());
            m_easy.reset();
        }
    }

    bool StartTransfer(const std::string& url) {
        Detach();
        m_headersDone = m_done = m_paused = false;
        m_lastReceived = Clock::now();
        m_redirect.clear();
        m_contentLength.reset();
        m_lengthConflict = false;
        m_status = 0;
        m_url = url;
        m_errorText[0] = '\0';
        m_easy.reset(curl_easy_init());
        m_headers.reset();
        if (m_easy == nullptr) {
            Report(L"curl_easy_init failed");
            return false;
        }
        // Curl adds these by itself; WinINet sends neither.
        std::vector<std::string> lines = m_headerLines;
        lines.push_back("Accept:");
        lines.push_back("Expect:");
        for (const std::string& line : lines) {
            curl_slist* appended = curl_slist_append(m_headers.get(), line.c_str());
            if (appended == nullptr) {
                return false;
            }
            m_headers.release();
            m_headers.reset(appended);
        }
        CURL* easy = m_easy.get();
        bool ok = curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorText) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_USERAGENT, m_agent.c_str()) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_headers.get()) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, m_stallSeconds) == CURLE_OK &&
                  // The path is sent as canonicalised here, not again.
                  curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HeaderCallback) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteCallback) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK;
        if (ok && !m_userName.empty()) {
            // Sent only when the server asks for them, as WinINet does.
            ok = curl_easy_setopt(easy, CURLOPT_USERNAME, m_userName.c_str()) == CURLE_OK &&
                 curl_easy_setopt(easy, CURLOPT_PASSWORD, m_password.c_str()) == CURLE_OK &&
                 curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_ANY) == CURLE_OK;
        }
        if (ok && m_verb == "POST") {
            ok = curl_easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK &&
                 curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                  static_cast<curl_off_t>(m_body.size())) == CURLE_OK &&
                 curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_body.data()) == CURLE_OK;
        } else if (ok && m_verb != "GET") {
            ok = curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, m_verb.c_str()) == CURLE_OK;
        }
        if (!ok || curl_multi_add_handle(m_multi.get(), easy) != CURLM_OK) {
            Report(L"the transfer could not be set up");
            return false;
        }
        return true;
    }

    // Why this request failed, with the address it went to (the credentials
    // are never part of it).
    void Report(const std::wstring& why) {
        Diagnose(L"HTTP " + DecodeUtf8Lenient(m_verb) + L" " + DecodeUtf8Lenient(m_url), why);
    }

    // The next address: the redirect's Location against the current one.
    bool ResolveRedirect(std::string& url) {
        CurlUrl handle(curl_url());
        if (handle == nullptr ||
            curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
            curl_url_set(handle.get(), CURLUPART_URL, m_redirect.c_str(), CURLU_ALLOW_SPACE) !=
                CURLUE_OK) {
            return false;
        }
        const auto next = GetPart(handle.get(), CURLUPART_URL, 0);
        if (!next) {
            return false;
        }
        url = *next;
        return true;
    }

    // Runs the transfer for a while: what is ready now, else until there is
    // something to do or a second has passed. What the caller waits for is
    // the end of the head (forHead) or a piece of the body.
    void Step(bool forHead) {
        int running = 0;
        const CURLMcode performed = curl_multi_perform(m_multi.get(), &running);
        if (performed != CURLM_OK) {
            m_idleReason = curl_multi_strerror(performed);
            Finish(CURLE_FAILED_INIT);
            return;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi.get(), &queued)) {
            if (message->msg == CURLMSG_DONE) {
                Finish(message->data.result);
            }
        }
        if (m_done || !m_redirect.empty() ||
            (forHead ? m_headersDone : m_readCount > 0 || m_pending.size() > m_pendingStart)) {
            return;
        }
        // Nothing to hand over: the transfer fails once nothing has come for
        // the idle time, or the head is not complete by its deadline.
        const Clock::time_point now = Clock::now();
        if (now - m_lastReceived >= std::chrono::seconds(m_stallSeconds)) {
            m_idleReason = "nothing received for " + std::to_string(m_stallSeconds) + " s";
            Finish(CURLE_OPERATION_TIMEDOUT);
            return;
        }
        if (!m_headersDone && now >= m_headDeadline) {
            m_idleReason = "the answer's head was not complete within " +
                           std::to_string(m_stallSeconds) + " s";
            Finish(CURLE_OPERATION_TIMEDOUT);
            return;
        }
        curl_multi_poll(m_multi.get(), nullptr, 0, 1000, nullptr);
    }

    void Finish(CURLcode result) {
        m_done = true;
        m_result = result;
        // A transfer ended on purpose at a redirect's head is no failure.
        if (result != CURLE_OK && m_redirect.empty()) {
            std::string why = curl_easy_strerror(result);
            const std::string detail = m_idleReason.empty() ? m_errorText : m_idleReason;
            if (!detail.empty()) {
                why += " (" + detail + ")";
            }
            Report(DecodeUtf8Lenient(why));
        }
        m_idleReason.clear();
    }

    void Resume() {
        if (m_paused && m_pending.size() - m_pendingStart < kMaxPendingBytes / 2) {
            m_paused = false;
            // Nothing could come while paused.
            m_lastReceived = Clock::now();
            curl_easy_pause(m_easy.get(), CURLPAUSE_CONT);
        }
    }

    static std::size_t HeaderCallback(char* data, std::size_t size, std::size_t count, void* self) {
        return static_cast<CCurlHttpRequest*>(self)->OnHeaderLine(data, size * count);
    }

    static std::size_t WriteCallback(char* data, std::size_t size, std::size_t count, void* self) {
        return static_cast<CCurlHttpRequest*>(self)->OnBody(data, size * count);
    }

    std::size_t OnHeaderLine(const char* line, std::size_t length) {
        m_lastReceived = Clock::now();
        if (StartsWithNoCase(line, length, "HTTP/")) {
            m_contentLength.reset();
            m_lengthConflict = false;
            m_location.clear();
        } else if (StartsWithNoCase(line, length, "Content-Length:")) {
            AddLength(std::string(line + 15, length - 15));
        } else if (StartsWithNoCase(line, length, "Location:")) {
            m_location = Trim(std::string(line + 9, length - 9));
        } else if ((length == 2 && line[0] == '\r') || (length == 1 && line[0] == '\n')) {
            long status = 0;
            curl_easy_getinfo(m_easy.get(), CURLINFO_RESPONSE_CODE, &status);
            if (status < 200) {
                return length;
            }
            m_status = status;
            if (IsFollowedRedirect(status) && !m_location.empty()) {
                // Its body is of no interest: end this transfer here.
                m_redirect = m_location;
                return 0;
            }
            m_headersDone = true;
        }
        return length;
    }

    std::size_t OnBody(const char* data, std::size_t length) {
        m_lastReceived = Clock::now();
        const std::size_t taken = length;
        // A reader waits with nothing pending: its share needs no second copy.
        if (m_readTarget != nullptr && m_readCount < m_readCapacity) {
            const std::size_t room = m_readCapacity - m_readCount;
            const std::size_t count = length < room ? length : room;
            std::memcpy(m_readTarget + m_readCount, data, count);
            m_readCount += count;
            data += count;
            length -= count;
            if (length == 0) {
                return taken;
            }
        } else if (m_pending.size() - m_pendingStart >= kMaxPendingBytes) {
            m_paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        // Room for what may wait (less than the limit, checked above) and one
        // more receive, made once: growing it step by step would map and
        // fault in fresh pages at every step, a third of a small download's
        // page faults.
        if (m_pending.capacity() == 0) {
            m_pending.reserve(kMaxPendingBytes + static_cast<std::size_t>(kReceiveBufferBytes));
        }
        // Moves the unread bytes to the front only once they are the smaller
        // part, so each byte is moved at most about once, or when the piece
        // would not fit behind them.
        if (m_pendingStart > 0 && (m_pendingStart >= m_pending.size() / 2 ||
                                   m_pending.size() + length > m_pending.capacity())) {
            m_pending.erase(m_pending.begin(),
                            m_pending.begin() + static_cast<std::ptrdiff_t>(m_pendingStart));
            m_pendingStart = 0;
        }
        // As one block: bytes of the same type, so the copy is a memmove and
        // not a conversion of every character.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
        m_pending.insert(m_pending.end(), bytes, bytes + length);
        return taken;
    }

    static std::string Trim(const std::string& text) {
        const std::size_t first = text.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) {
            return std::string();
        }
        return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    }

    // Every length header, and every member of a list in one, must give the
    // same length: an answer whose lengths differ has none.
    void AddLength(const std::string& value) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = value.find(',', start);
            const auto member = ParseLength(value.substr(start, comma - start));
            if (!member || (m_contentLength && *m_contentLength != *member)) {
                m_lengthConflict = true;
            } else {
                m_contentLength = member;
            }
            if (comma == std::string::npos) {
                return;
            }
            start = comma + 1;
        }
    }

    // A length header's value as a 32-bit number, as WinINet reads it.
    static std::optional<std::uint32_t> ParseLength(const std::string& text) {
        std::size_t i = 0;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
            ++i;
        }
        std::uint64_t value = 0;
        const std::size_t first = i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
            if (value > UINT32_MAX) {
                return std::nullopt;
            }
        }
        if (i == first) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(value);
    }

    long m_stallSeconds;
    CurlMulti m_multi;
    CurlEasy m_easy;
    CurlList m_headers;
    std::string m_agent;
    std::string m_origin;
    std::string m_target;
    std::string m_verb;
    std::string m_userName;
    std::string m_password;
    std::vector<std::string> m_headerLines;
    std::vector<std::uint8_t> m_body;
    bool m_headersDone = false;
    bool m_done = false;
    bool m_paused = false;
    CURLcode m_result = CURLE_OK;
    long m_status = 0;
    std::optional<std::uint32_t> m_contentLength;
    bool m_lengthConflict = false;
    Clock::time_point m_lastReceived;
    Clock::time_point m_headDeadline;
    std::string m_location;
    std::string m_redirect;
    std::string m_url;
    std::string m_idleReason;
    char m_errorText[CURL_ERROR_SIZE] = "";
    std::vector<std::uint8_t> m_pending;
    std::size_t m_pendingStart = 0;
    // The buffer of the read waiting for the transfer, while it waits.
    std::uint8_t* m_readTarget = nullptr;
    std::size_t m_readCapacity = 0;
    std::size_t m_readCount = 0;
};

class CCurlHttpConnection : public platform::IHttpConnection {
public:
    CCurlHttpConnection(std::string agent, std::string origin, std::string userName,
                        std::string password, long stallSeconds)
        : m_stallSeconds(stallSeconds),
          m_agent(std::move(agent)),
          m_origin(std::move(origin)),
          m_userName(std::move(userName)),
          m_password(std::move(password)) {}

    std::unique_ptr<platform::IHttpRequest> OpenRequest(const std::wstring& verb,
                                                        const std::wstring& path) override {
        CurlMulti multi(curl_multi_init());
        if (multi == nullptr || verb.empty()) {
            return nullptr;
        }
        std::string target;
        if (!CanonicalTarget(path, target)) {
            return nullptr;
        }
        return std::make_unique<CCurlHttpRequest>(std::move(multi), m_agent, m_origin,
                                                  std::move(target), EncodeUtf8(verb), m_userName,
                                                  m_password, m_stallSeconds);
    }

private:
    long m_stallSeconds;
    std::string m_agent;
    std::string m_origin;
    std::string m_userName;
    std::string m_password;
};

class CCurlHttpSession : public platform::IHttpSession {
public:
    CCurlHttpSession(std::string agent, long stallSeconds)
        : m_stallSeconds(stallSeconds), m_agent(std::move(agent)) {}

    std::unique_ptr<platform::IHttpConnection> Connect(const std::wstring& host, std::uint16_t port,
                                                       const std::wstring& userName,
                                                       const std::wstring& password) override {
        if (host.empty()) {
            return nullptr;
        }
        std::string name = EncodeUtf8(host);
        if (name.find(':') != std::string::npos && name.front() != '[') {
            name = "[" + name + "]";
        }
        // Plain HTTP whatever the address's scheme was.
        std::string origin = "http://" + name + ":" + std::to_string(port);
        return std::make_unique<CCurlHttpConnection>(
            m_agent, std::move(origin), EncodeUtf8(userName), EncodeUtf8(password), m_stallSeconds);
    }

private:
    long m_stallSeconds;
    std::string m_agent;
};

}  // namespace

namespace {

// Bytes below 0x20 or 0x7F, and with withSpace also spaces, as %XX.
std::string PercentEncodeBelowSpace(const std::string& bytes, bool withSpace) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F || (withSpace && byte == 0x20)) {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0x0F]);
        } else {
            encoded.push_back(ch);
        }
    }
    return encoded;
}

std::string EncodeControlCharacters(const std::string& bytes) {
    return PercentEncodeBelowSpace(bytes, false);
}

}  // namespace

bool CanonicalTarget(const std::wstring& path, std::string& target) {
    std::string text = EncodeControlCharacters(EncodeUtf8(path));
    if (text.empty() || text[0] != '/') {
        text.insert(text.begin(), '/');
    }
    CurlUrl handle(curl_url());
    if (handle == nullptr ||
        curl_url_set(handle.get(), CURLUPART_URL, ("http://host" + text).c_str(),
                     CURLU_ALLOW_SPACE) != CURLUE_OK) {
        return false;
    }
    std::string canonical = GetPart(handle.get(), CURLUPART_PATH, 0).value_or("/");
    if (const auto query = GetPart(handle.get(), CURLUPART_QUERY, 0)) {
        canonical += "?" + *query;
    }
    target = PercentEncodeBelowSpace(canonical, true);
    return true;
}

CCurlHttpClient::CCurlHttpClient(long stallSeconds) : m_stallSeconds(stallSeconds) {
    // Once per process, before any worker thread uses libcurl.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    m_ready = ready;
}

bool CCurlHttpClient::SplitUrl(const std::wstring& url, platform::HttpUrlParts& parts) {
    // The URL API refuses control characters; they would go on the request
    // line encoded anyway. Dot segments are removed, as WinINet does.
    CurlUrl handle(curl_url());
    if (handle == nullptr ||
        curl_url_set(handle.get(), CURLUPART_URL, EncodeControlCharacters(EncodeUtf8(url)).c_str(),
                     CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE) != CURLUE_OK) {
        return false;
    }
    const auto host = GetPart(handle.get(), CURLUPART_HOST, 0);
    const auto port = GetPart(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!host || host->empty() || !port) {
        return false;
    }
    const std::string& hostName = *host;
    const unsigned long portNumber = std::strtoul(port->c_str(), nullptr, 10);
    if (portNumber == 0 || portNumber > 65535) {
        return false;
    }
    // The path is the rest of the address as written, query and fragment
    // included; it is canonicalised only when the request is opened.
    const std::string text = EncodeUtf8(url);
    const std::size_t authority = text.find("://");
    if (authority == std::string::npos) {
        return false;
    }
    const std::size_t pathStart = text.find_first_of("/?#", authority + 3);
    const std::string path = pathStart == std::string::npos ? "" : text.substr(pathStart);
    platform::HttpUrlParts split;
    split.host = DecodeUtf8Lenient(hostName);
    split.port = static_cast<std::uint16_t>(portNumber);
    split.userName = DecodeUtf8Lenient(GetPart(handle.get(), CURLUPART_USER, 0).value_or(""));
    split.password = DecodeUtf8Lenient(GetPart(handle.get(), CURLUPART_PASSWORD, 0).value_or(""));
    split.path = DecodeUtf8Lenient(path);
    if (split.host.size() > platform::kMaxUrlHostLength ||
        split.userName.size() > platform::kMaxUrlUserLength ||
        split.password.size() > platform::kMaxUrlPasswordLength ||
        split.path.size() > platform::kMaxUrlPathLength) {
        return false;
    }
    parts = std::move(split);
    return true;
}

std::unique_ptr<platform::IHttpSession> CCurlHttpClient::OpenSession(const std::wstring& agent) {
    if (!m_ready) {
        return nullptr;
    }
    return std::make_unique<CCurlHttpSession>(EncodeUtf8(agent), m_stallSeconds);
}

}  // namespace gtkplatform
