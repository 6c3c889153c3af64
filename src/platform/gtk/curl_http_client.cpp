#include "platform/gtk/curl_http_client.h"

#include <curl/curl.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/gtk/utf8.h"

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

bool IsFollowedRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Answers waiting to be read are held up to this size; beyond it the
// transfer pauses until the reader has caught up.
constexpr std::size_t kMaxPendingBytes = 256 * 1024;

class CCurlHttpRequest : public platform::IHttpRequest {
public:
    CCurlHttpRequest(CurlEasy easy, CurlMulti multi, std::string agent, std::string url,
                     std::string verb, std::string userName, std::string password)
        : m_easy(std::move(easy)),
          m_multi(std::move(multi)),
          m_agent(std::move(agent)),
          m_url(std::move(url)),
          m_verb(std::move(verb)),
          m_userName(std::move(userName)),
          m_password(std::move(password)) {}

    ~CCurlHttpRequest() override {
        if (m_added) {
            curl_multi_remove_handle(m_multi.get(), m_easy.get());
        }
    }

    bool AddHeader(const std::wstring& line) override {
        std::string text = EncodeUtf8(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        if (text.empty()) {
            return false;
        }
        curl_slist* appended = curl_slist_append(m_headers.get(), text.c_str());
        if (appended == nullptr) {
            return false;
        }
        m_headers.release();
        m_headers.reset(appended);
        return true;
    }

    bool Send(const std::uint8_t* body, std::uint32_t length) override {
        if (m_added || !Configure(body, length)) {
            return false;
        }
        if (curl_multi_add_handle(m_multi.get(), m_easy.get()) != CURLM_OK) {
            return false;
        }
        m_added = true;
        while (!m_headersDone && !m_done) {
            Step();
        }
        return m_headersDone;
    }

    bool QueryStatusCode(std::uint32_t& status) override {
        if (!m_headersDone || m_status <= 0) {
            return false;
        }
        status = static_cast<std::uint32_t>(m_status);
        return true;
    }

    bool QueryContentLength(std::uint32_t& length) override {
        if (!m_headersDone || !m_contentLength) {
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
            Step();
        }
    }

private:
    bool Configure(const std::uint8_t* body, std::uint32_t length) {
        CURL* easy = m_easy.get();
        // WinINet sends neither of these; curl would add them by itself.
        for (const char* removed : {"Accept:", "Expect:"}) {
            curl_slist* appended = curl_slist_append(m_headers.get(), removed);
            if (appended == nullptr) {
                return false;
            }
            m_headers.release();
            m_headers.reset(appended);
        }
        bool ok = curl_easy_setopt(easy, CURLOPT_URL, m_url.c_str()) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_USERAGENT, m_agent.c_str()) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_headers.get()) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 50L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") ==
                      CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 60L) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HeaderCallback) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteCallback) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK;
        if (ok && !m_userName.empty()) {
            ok = curl_easy_setopt(easy, CURLOPT_USERNAME, m_userName.c_str()) == CURLE_OK &&
                 curl_easy_setopt(easy, CURLOPT_PASSWORD, m_password.c_str()) == CURLE_OK;
        }
        if (ok && m_verb == "POST") {
            m_body.assign(body, body + (body != nullptr ? length : 0));
            ok = curl_easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK &&
                 curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                  static_cast<curl_off_t>(m_body.size())) == CURLE_OK &&
                 curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_body.data()) == CURLE_OK;
        } else if (ok && m_verb != "GET") {
            ok = curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, m_verb.c_str()) == CURLE_OK;
        }
        return ok;
    }

    // Runs the transfer for a while: what is ready now, else until there is
    // something to do or a second has passed.
    void Step() {
        int running = 0;
        if (curl_multi_perform(m_multi.get(), &running) != CURLM_OK) {
            Finish(CURLE_FAILED_INIT);
            return;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi.get(), &queued)) {
            if (message->msg == CURLMSG_DONE) {
                Finish(message->data.result);
            }
        }
        if (m_done || m_headersDone || m_pending.size() > m_pendingStart) {
            return;
        }
        curl_multi_poll(m_multi.get(), nullptr, 0, 1000, nullptr);
    }

    void Finish(CURLcode result) {
        m_done = true;
        m_result = result;
    }

    void Resume() {
        if (m_paused && m_pending.size() - m_pendingStart < kMaxPendingBytes / 2) {
            m_paused = false;
            curl_easy_pause(m_easy.get(), CURLPAUSE_CONT);
        }
    }

    static std::size_t HeaderCallback(char* data, std::size_t size, std::size_t count,
                                      void* self) {
        static_cast<CCurlHttpRequest*>(self)->OnHeaderLine(data, size * count);
        return size * count;
    }

    static std::size_t WriteCallback(char* data, std::size_t size, std::size_t count,
                                     void* self) {
        return static_cast<CCurlHttpRequest*>(self)->OnBody(data, size * count);
    }

    void OnHeaderLine(const char* line, std::size_t length) {
        if (StartsWithNoCase(line, length, "HTTP/")) {
            // A new answer: a redirect's or the final one.
            m_contentLength.reset();
            m_sawLocation = false;
        } else if (StartsWithNoCase(line, length, "Content-Length:")) {
            m_contentLength = ParseLength(std::string(line + 15, length - 15));
        } else if (StartsWithNoCase(line, length, "Location:")) {
            m_sawLocation = true;
        } else if ((length == 2 && line[0] == '\r') || (length == 1 && line[0] == '\n')) {
            long status = 0;
            curl_easy_getinfo(m_easy.get(), CURLINFO_RESPONSE_CODE, &status);
            if (status >= 200 && !(IsFollowedRedirect(status) && m_sawLocation)) {
                m_status = status;
                m_headersDone = true;
            }
        }
    }

    std::size_t OnBody(const char* data, std::size_t length) {
        if (m_pending.size() - m_pendingStart >= kMaxPendingBytes) {
            m_paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        if (m_pendingStart > 0) {
            m_pending.erase(m_pending.begin(),
                            m_pending.begin() + static_cast<std::ptrdiff_t>(m_pendingStart));
            m_pendingStart = 0;
        }
        m_pending.insert(m_pending.end(), data, data + length);
        return length;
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

    CurlEasy m_easy;
    CurlMulti m_multi;
    CurlList m_headers;
    std::string m_agent;
    std::string m_url;
    std::string m_verb;
    std::string m_userName;
    std::string m_password;
    std::vector<std::uint8_t> m_body;
    bool m_added = false;
    bool m_headersDone = false;
    bool m_done = false;
    bool m_paused = false;
    bool m_sawLocation = false;
    CURLcode m_result = CURLE_OK;
    long m_status = 0;
    std::optional<std::uint32_t> m_contentLength;
    std::vector<std::uint8_t> m_pending;
    std::size_t m_pendingStart = 0;
};

class CCurlHttpConnection : public platform::IHttpConnection {
public:
    CCurlHttpConnection(std::string agent, std::string origin, std::string userName,
                        std::string password)
        : m_agent(std::move(agent)),
          m_origin(std::move(origin)),
          m_userName(std::move(userName)),
          m_password(std::move(password)) {}

    std::unique_ptr<platform::IHttpRequest> OpenRequest(const std::wstring& verb,
                                                        const std::wstring& path) override {
        CurlEasy easy(curl_easy_init());
        CurlMulti multi(curl_multi_init());
        if (easy == nullptr || multi == nullptr || verb.empty()) {
            return nullptr;
        }
        std::string target = EncodeRequestPath(path);
        if (target.empty() || target[0] != '/') {
            target.insert(target.begin(), '/');
        }
        return std::make_unique<CCurlHttpRequest>(std::move(easy), std::move(multi), m_agent,
                                                  m_origin + target, EncodeUtf8(verb),
                                                  m_userName, m_password);
    }

private:
    std::string m_agent;
    std::string m_origin;
    std::string m_userName;
    std::string m_password;
};

class CCurlHttpSession : public platform::IHttpSession {
public:
    explicit CCurlHttpSession(std::string agent) : m_agent(std::move(agent)) {}

    std::unique_ptr<platform::IHttpConnection> Connect(const std::wstring& host,
                                                       std::uint16_t port,
                                                       const std::wstring& userName,
                                                       const std::wstring& password) override {
        if (host.empty()) {
            return nullptr;
        }
        std::string name = EncodeUtf8(host);
        if (name.find(':') != std::string::npos) {
            name = "[" + name + "]";
        }
        // Plain HTTP whatever the address's scheme was.
        std::string origin = "http://" + name + ":" + std::to_string(port);
        return std::make_unique<CCurlHttpConnection>(m_agent, std::move(origin),
                                                     EncodeUtf8(userName), EncodeUtf8(password));
    }

private:
    std::string m_agent;
};

}  // namespace

std::string EncodeRequestPath(const std::wstring& path) {
    static const char kHex[] = "0123456789ABCDEF";
    const std::string bytes = EncodeUtf8(path);
    std::string encoded;
    encoded.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte <= 0x20 || byte == 0x7F) {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0x0F]);
        } else {
            encoded.push_back(ch);
        }
    }
    return encoded;
}

CCurlHttpClient::CCurlHttpClient() {
    // Once per process, before any worker thread uses libcurl.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    m_ready = ready;
}

bool CCurlHttpClient::SplitUrl(const std::wstring& url, platform::HttpUrlParts& parts) {
    CurlUrl handle(curl_url());
    if (handle == nullptr ||
        curl_url_set(handle.get(), CURLUPART_URL, EncodeUtf8(url).c_str(),
                     CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE | CURLU_PATH_AS_IS) !=
            CURLUE_OK) {
        return false;
    }
    const auto host = GetPart(handle.get(), CURLUPART_HOST, 0);
    const auto port = GetPart(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!host || host->empty() || !port) {
        return false;
    }
    std::string hostName = *host;
    if (hostName.size() > 2 && hostName.front() == '[' && hostName.back() == ']') {
        hostName = hostName.substr(1, hostName.size() - 2);
    }
    const unsigned long portNumber = std::strtoul(port->c_str(), nullptr, 10);
    if (portNumber == 0 || portNumber > 65535) {
        return false;
    }
    std::string path = GetPart(handle.get(), CURLUPART_PATH, 0).value_or("/");
    if (const auto query = GetPart(handle.get(), CURLUPART_QUERY, 0)) {
        path += "?" + *query;
    }
    platform::HttpUrlParts split;
    split.host = DecodeUtf8Lenient(hostName);
    split.port = static_cast<std::uint16_t>(portNumber);
    split.userName = DecodeUtf8Lenient(GetPart(handle.get(), CURLUPART_USER, 0).value_or(""));
    split.password =
        DecodeUtf8Lenient(GetPart(handle.get(), CURLUPART_PASSWORD, 0).value_or(""));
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
    return std::make_unique<CCurlHttpSession>(EncodeUtf8(agent));
}

}  // namespace gtkplatform
