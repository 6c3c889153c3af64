#include <windows.h>
#include <wininet.h>

#include <chrono>
#include <condition_variable>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/diagnostics.h"
#include "platform/win32/files/system_error_text.h"
#include "platform/win32/net/wininet_http_client.h"

namespace win32platform {

namespace {

// One open internet handle, closed when destroyed.
class CInternetHandle {
public:
    explicit CInternetHandle(HINTERNET handle = nullptr) : m_handle(handle) {}
    ~CInternetHandle() { Reset(); }
    CInternetHandle(const CInternetHandle&) = delete;
    CInternetHandle& operator=(const CInternetHandle&) = delete;

    HINTERNET Get() const { return m_handle; }
    void Reset(HINTERNET handle = nullptr) {
        if (m_handle != nullptr) {
            InternetCloseHandle(m_handle);
        }
        m_handle = handle;
    }

private:
    HINTERNET m_handle;
};

// Redirects do not follow by themselves: they are counted here.
constexpr DWORD kRequestFlags = INTERNET_FLAG_NO_AUTO_REDIRECT;

bool QueryNumber(HINTERNET request, DWORD info, std::uint32_t& value) {
    DWORD number = 0;
    DWORD size = sizeof(number);
    if (!HttpQueryInfoW(request, info | HTTP_QUERY_FLAG_NUMBER, &number, &size, nullptr)) {
        return false;
    }
    value = number;
    return true;
}

// Every value of a header that may occur more than once, in order.
std::vector<std::wstring> QueryAll(HINTERNET request, DWORD info) {
    std::vector<std::wstring> values;
    for (DWORD index = 0;;) {
        const DWORD asked = index;
        wchar_t text[256] = {};
        DWORD size = sizeof(text);
        if (!HttpQueryInfoW(request, info, text, &size, &index)) {
            if (GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
                // Too long to be a length: kept as a value no length equals.
                values.push_back(L"?");
                index = asked + 1;
                continue;
            }
            return values;
        }
        values.push_back(text);
        if (index <= asked) {
            return values;
        }
    }
}

// A length value as WinINet reads it: blanks, then digits up to the first
// other character; false without digits or beyond 32 bits.
bool ParseLength(const std::wstring& text, std::uint64_t& value) {
    std::size_t i = text.find_first_not_of(L" \t");
    if (i == std::wstring::npos || text[i] < L'0' || text[i] > L'9') {
        return false;
    }
    value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + static_cast<std::uint64_t>(text[i] - L'0');
        if (value > 0xFFFFFFFFu) {
            return false;
        }
    }
    return true;
}

// The one length all length headers (and the members of a list in one)
// agree on; false when they differ, which makes the answer unusable.
bool AgreedLength(const std::vector<std::wstring>& values, std::uint32_t& length) {
    bool found = false;
    std::uint64_t agreed = 0;
    for (const std::wstring& value : values) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = value.find(L',', start);
            std::uint64_t member = 0;
            if (!ParseLength(value.substr(start, comma - start), member) ||
                (found && member != agreed)) {
                return false;
            }
            found = true;
            agreed = member;
            if (comma == std::wstring::npos) {
                break;
            }
            start = comma + 1;
        }
    }
    length = static_cast<std::uint32_t>(agreed);
    return found;
}

// The time-outs for connecting, sending and each receive, set on every
// handle: Wine reads them from the connection and the request, Windows
// passes a session's on to its children.
bool SetTimeouts(HINTERNET handle, DWORD milliseconds) {
    for (const DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                               INTERNET_OPTION_RECEIVE_TIMEOUT}) {
        if (!InternetSetOptionW(handle, option, &milliseconds, sizeof(milliseconds))) {
            return false;
        }
    }
    return true;
}

// One HttpSendRequestW on a thread of its own, so that the caller can stop
// waiting: a server that drips its head or floods "100 Continue" keeps each
// receive within its time-out for ever. The call's thread owns this state
// and the body it sends, so it may outlive the request that started it.
struct CSendCall {
    std::mutex lock;
    std::condition_variable doneSignal;
    bool done = false;
    bool sent = false;
    DWORD error = 0;
    std::vector<std::uint8_t> body;
};

// Sends and waits for the head of the answer until the deadline. On time-out
// the request handle is closed, which makes Windows cancel the call; Wine
// finishes it on the call's thread, which touches nothing else afterwards.
// A failed call sets why; a time-out leaves it empty.
bool SendUntil(CInternetHandle& request, const std::vector<std::uint8_t>& body,
               std::chrono::steady_clock::time_point deadline, std::wstring& why) {
    auto call = std::make_shared<CSendCall>();
    call->body = body;
    const HINTERNET handle = request.Get();
    std::thread([call, handle] {
        const BOOL sent =
            HttpSendRequestW(handle, nullptr, 0, call->body.empty() ? nullptr : call->body.data(),
                             static_cast<DWORD>(call->body.size()));
        const DWORD error = sent ? 0 : GetLastError();
        std::lock_guard<std::mutex> guard(call->lock);
        call->done = true;
        call->sent = sent != FALSE;
        call->error = error;
        call->doneSignal.notify_all();
    }).detach();
    std::unique_lock<std::mutex> guard(call->lock);
    if (!call->doneSignal.wait_until(guard, deadline, [&call] { return call->done; })) {
        guard.unlock();
        request.Reset();
        SetLastError(ERROR_INTERNET_TIMEOUT);
        return false;
    }
    if (!call->sent) {
        why = L"HttpSendRequestW: " + SystemErrorText(call->error);
        // The caller's thread learns the error as if it had made the call.
        SetLastError(call->error);
    }
    return call->sent;
}

bool IsFollowedRedirect(std::uint32_t status) {
    return status == 301 || status == 302 || status == 303 || status == 307;
}

// A host name as it stands in an address.
std::wstring AddressHost(const std::wstring& host) {
    if (host.find(L':') != std::wstring::npos && host.front() != L'[') {
        return L"[" + host + L"]";
    }
    return host;
}

class CWinInetRequest : public platform::IHttpRequest {
public:
    CWinInetRequest(HINTERNET session, DWORD timeout, HINTERNET handle, std::wstring verb,
                    std::wstring address)
        : m_session(session),
          m_timeout(timeout),
          m_verb(std::move(verb)),
          m_address(std::move(address)),
          m_handle(handle) {}

    bool AddHeader(const std::wstring& line) override {
        if (!AddHeaderTo(m_handle.Get(), line)) {
            Report(L"HttpAddRequestHeadersW: " + LastErrorText());
            return false;
        }
        m_headerLines.push_back(line);
        return true;
    }

    bool Send(const std::uint8_t* body, std::uint32_t length) override {
        if (body != nullptr) {
            m_body.assign(body, body + length);
        }
        // The whole head, redirects included, within one time-out.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(m_timeout);
        for (int hop = 0;; ++hop) {
            std::wstring why;
            if (!SendUntil(m_handle, m_body, deadline, why)) {
                Report(!why.empty() ? why
                                    : L"the answer's head was not complete within " +
                                          std::to_wstring(m_timeout) + L" ms");
                return false;
            }
            std::uint32_t status = 0;
            if (!QueryNumber(m_handle.Get(), HTTP_QUERY_STATUS_CODE, status) ||
                !IsFollowedRedirect(status)) {
                return true;
            }
            const std::vector<std::wstring> locations =
                QueryAll(m_handle.Get(), HTTP_QUERY_LOCATION);
            if (locations.empty() || locations.front().empty()) {
                return true;
            }
            if (hop == CWinInetHttpClient::kMaxRedirects) {
                Report(L"gave up after " + std::to_wstring(CWinInetHttpClient::kMaxRedirects) +
                       L" redirects");
                return false;
            }
            if (!Redirect(locations.front(), status)) {
                return false;
            }
        }
    }

    bool QueryStatusCode(std::uint32_t& status) override {
        return QueryNumber(m_handle.Get(), HTTP_QUERY_STATUS_CODE, status);
    }

    bool QueryContentLength(std::uint32_t& length) override {
        const std::vector<std::wstring> values =
            QueryAll(m_handle.Get(), HTTP_QUERY_CONTENT_LENGTH);
        // A single value must be a length at all: WinINet reads "-5" as
        // 4294967291.
        std::uint64_t single = 0;
        if (values.size() == 1 && values.front().find(L',') == std::wstring::npos) {
            return ParseLength(values.front(), single) &&
                   QueryNumber(m_handle.Get(), HTTP_QUERY_CONTENT_LENGTH, length);
        }
        return AgreedLength(values, length);
    }

    bool ReadPiece(std::uint8_t* buffer, std::uint32_t capacity,
                   std::uint32_t& bytesRead) override {
        DWORD read = 0;
        const BOOL ok = InternetReadFile(m_handle.Get(), buffer, capacity, &read);
        bytesRead = ok ? read : 0;
        if (!ok) {
            Report(L"InternetReadFile: " + LastErrorText());
        }
        return ok != FALSE;
    }

private:
    // Why this request failed, with the address it went to (credentials
    // are never part of it).
    // The thread's last error stays the failed step's.
    void Report(const std::wstring& why) const {
        const DWORD error = GetLastError();
        Diagnose(L"HTTP " + m_verb + L" " + m_address, why);
        SetLastError(error);
    }

    static bool AddHeaderTo(HINTERNET request, const std::wstring& line) {
        return HttpAddRequestHeadersW(request, line.c_str(), static_cast<DWORD>(line.size()),
                                      HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE) != FALSE;
    }

    // Replaces the request with one for the address the redirect names,
    // resolved against the address that was answered.
    bool Redirect(const std::wstring& location, std::uint32_t status) {
        wchar_t next[INTERNET_MAX_URL_LENGTH + 1] = {};
        DWORD nextLength = static_cast<DWORD>(std::size(next));
        if (!InternetCombineUrlW(m_address.c_str(), location.c_str(), next, &nextLength, 0)) {
            Report(L"redirect to an address that cannot be used: " + location);
            return false;
        }
        wchar_t host[platform::kMaxUrlHostLength + 1] = {};
        wchar_t path[INTERNET_MAX_URL_LENGTH + 1] = {};
        URL_COMPONENTSW parts{};
        parts.dwStructSize = sizeof(parts);
        parts.lpszHostName = host;
        parts.dwHostNameLength = static_cast<DWORD>(std::size(host));
        parts.lpszUrlPath = path;
        parts.dwUrlPathLength = static_cast<DWORD>(std::size(path));
        if (!InternetCrackUrlW(next, nextLength, 0, &parts) ||
            (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) ||
            host[0] == L'\0') {
            Report(L"redirect to an address that cannot be used: " + std::wstring(next));
            return false;
        }
        if (status != 307 && m_verb != L"GET" && m_verb != L"HEAD") {
            m_verb = L"GET";
            m_body.clear();
            m_headerLines.clear();
        }
        // The old request goes before its connection.
        m_handle.Reset();
        m_address = next;
        m_connection.Reset(InternetConnectW(m_session, host, parts.nPort, nullptr, nullptr,
                                            INTERNET_SERVICE_HTTP, 0, 0));
        if (m_connection.Get() == nullptr || !SetTimeouts(m_connection.Get(), m_timeout)) {
            Report(L"InternetConnectW: " + LastErrorText());
            return false;
        }
        const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0;
        m_handle.Reset(HttpOpenRequestW(m_connection.Get(), m_verb.c_str(), path, nullptr, nullptr,
                                        nullptr, kRequestFlags | secure, 0));
        if (m_handle.Get() == nullptr || !SetTimeouts(m_handle.Get(), m_timeout)) {
            Report(L"HttpOpenRequestW: " + LastErrorText());
            return false;
        }
        for (const std::wstring& line : m_headerLines) {
            if (!AddHeaderTo(m_handle.Get(), line)) {
                Report(L"HttpAddRequestHeadersW: " + LastErrorText());
                return false;
            }
        }
        return true;
    }

    HINTERNET m_session;
    DWORD m_timeout;
    std::wstring m_verb;
    std::wstring m_address;
    std::vector<std::wstring> m_headerLines;
    std::vector<std::uint8_t> m_body;
    // The connection of a redirect's request; declared first, so it is
    // closed after the request.
    CInternetHandle m_connection;
    CInternetHandle m_handle;
};

class CWinInetConnection : public platform::IHttpConnection {
public:
    CWinInetConnection(HINTERNET session, DWORD timeout, HINTERNET handle, std::wstring origin)
        : m_session(session), m_timeout(timeout), m_handle(handle), m_origin(std::move(origin)) {}

    std::unique_ptr<platform::IHttpRequest> OpenRequest(const std::wstring& verb,
                                                        const std::wstring& fullPath) override {
        // A fragment belongs to the client and cannot stand on a request
        // line; WinINet would send it.
        const std::wstring path = fullPath.substr(0, fullPath.find(L'#'));
        const std::wstring rooted = path.empty() || path.front() != L'/' ? L"/" + path : path;
        const HINTERNET request = HttpOpenRequestW(m_handle.Get(), verb.c_str(), path.c_str(),
                                                   nullptr, nullptr, nullptr, kRequestFlags, 0);
        if (request == nullptr) {
            Diagnose(L"HTTP " + verb + L" " + m_origin + rooted,
                     L"HttpOpenRequestW: " + LastErrorText());
            return nullptr;
        }
        auto owner = std::make_unique<CWinInetRequest>(m_session, m_timeout, request, verb,
                                                       m_origin + rooted);
        if (!SetTimeouts(request, m_timeout)) {
            Diagnose(L"HTTP " + verb + L" " + m_origin + rooted,
                     L"the time-outs could not be set: " + LastErrorText());
            return nullptr;
        }
        return owner;
    }

private:
    HINTERNET m_session;
    DWORD m_timeout;
    CInternetHandle m_handle;
    std::wstring m_origin;
};

class CWinInetSession : public platform::IHttpSession {
public:
    CWinInetSession(HINTERNET handle, DWORD timeout) : m_handle(handle), m_timeout(timeout) {}

    std::unique_ptr<platform::IHttpConnection> Connect(const std::wstring& host, std::uint16_t port,
                                                       const std::wstring& userName,
                                                       const std::wstring& password) override {
        // Plain HTTP whatever the address's scheme was: redirects are
        // resolved against this.
        const std::wstring origin = L"http://" + AddressHost(host) + L":" + std::to_wstring(port);
        const HINTERNET connection =
            InternetConnectW(m_handle.Get(), host.c_str(), port, userName.c_str(), password.c_str(),
                             INTERNET_SERVICE_HTTP, 0, 0);
        if (connection == nullptr) {
            Diagnose(L"HTTP connection to " + origin, L"InternetConnectW: " + LastErrorText());
            return nullptr;
        }
        auto owner =
            std::make_unique<CWinInetConnection>(m_handle.Get(), m_timeout, connection, origin);
        if (!SetTimeouts(connection, m_timeout)) {
            Diagnose(L"HTTP connection to " + origin,
                     L"the time-outs could not be set: " + LastErrorText());
            return nullptr;
        }
        return owner;
    }

private:
    CInternetHandle m_handle;
    DWORD m_timeout;
};

}  // namespace

CWinInetHttpClient::CWinInetHttpClient(std::uint32_t timeoutMilliseconds)
    : m_timeoutMilliseconds(timeoutMilliseconds) {}

bool CWinInetHttpClient::SplitUrl(const std::wstring& url, platform::HttpUrlParts& parts) {
    wchar_t host[platform::kMaxUrlHostLength + 1] = {};
    wchar_t user[platform::kMaxUrlUserLength + 1] = {};
    wchar_t password[platform::kMaxUrlPasswordLength + 1] = {};
    wchar_t path[platform::kMaxUrlPathLength + 1] = {};
    URL_COMPONENTSW components{};
    components.dwStructSize = sizeof(components);
    components.lpszHostName = host;
    components.dwHostNameLength = static_cast<DWORD>(std::size(host));
    components.lpszUserName = user;
    components.dwUserNameLength = static_cast<DWORD>(std::size(user));
    components.lpszPassword = password;
    components.dwPasswordLength = static_cast<DWORD>(std::size(password));
    components.lpszUrlPath = path;
    components.dwUrlPathLength = static_cast<DWORD>(std::size(path));
    if (!InternetCrackUrlW(url.c_str(), static_cast<DWORD>(url.size()), 0, &components)) {
        return false;
    }
    parts.host = host;
    parts.port = components.nPort;
    parts.userName = user;
    parts.password = password;
    parts.path = path;
    return true;
}

std::unique_ptr<platform::IHttpSession> CWinInetHttpClient::OpenSession(const std::wstring& agent) {
    const HINTERNET session = InternetOpenW(agent.c_str(), 0, nullptr, nullptr, 0);
    if (session == nullptr) {
        Diagnose(L"opening a WinINet session", L"InternetOpenW: " + LastErrorText());
        return nullptr;
    }
    auto owner = std::make_unique<CWinInetSession>(session, m_timeoutMilliseconds);
    if (!SetTimeouts(session, m_timeoutMilliseconds)) {
        Diagnose(L"opening a WinINet session",
                 L"the time-outs could not be set: " + LastErrorText());
        return nullptr;
    }
    return owner;
}

}  // namespace win32platform
