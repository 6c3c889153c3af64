#include <windows.h>
#include <wininet.h>

#include <iterator>
#include <memory>

#include "platform/win32/wininet_http_client.h"

namespace win32platform {

namespace {

// One open internet handle, closed when destroyed.
class CInternetHandle {
public:
    explicit CInternetHandle(HINTERNET handle) : m_handle(handle) {}
    ~CInternetHandle() {
        if (m_handle != nullptr) {
            InternetCloseHandle(m_handle);
        }
    }
    CInternetHandle(const CInternetHandle&) = delete;
    CInternetHandle& operator=(const CInternetHandle&) = delete;

    HINTERNET Get() const { return m_handle; }

private:
    HINTERNET m_handle;
};

bool QueryNumber(HINTERNET request, DWORD info, std::uint32_t& value) {
    DWORD number = 0;
    DWORD size = sizeof(number);
    if (!HttpQueryInfoW(request, info | HTTP_QUERY_FLAG_NUMBER, &number, &size, nullptr)) {
        return false;
    }
    value = number;
    return true;
}

class CWinInetRequest : public platform::IHttpRequest {
public:
    explicit CWinInetRequest(HINTERNET handle) : m_handle(handle) {}

    bool AddHeader(const std::wstring& line) override {
        return HttpAddRequestHeadersW(m_handle.Get(), line.c_str(), static_cast<DWORD>(line.size()),
                                      HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE) != FALSE;
    }

    bool Send(const std::uint8_t* body, std::uint32_t length) override {
        return HttpSendRequestW(m_handle.Get(), nullptr, 0, const_cast<std::uint8_t*>(body),
                                length) != FALSE;
    }

    bool QueryStatusCode(std::uint32_t& status) override {
        return QueryNumber(m_handle.Get(), HTTP_QUERY_STATUS_CODE, status);
    }

    bool QueryContentLength(std::uint32_t& length) override {
        return QueryNumber(m_handle.Get(), HTTP_QUERY_CONTENT_LENGTH, length);
    }

    bool ReadPiece(std::uint8_t* buffer, std::uint32_t capacity,
                   std::uint32_t& bytesRead) override {
        DWORD read = 0;
        const BOOL ok = InternetReadFile(m_handle.Get(), buffer, capacity, &read);
        bytesRead = ok ? read : 0;
        return ok != FALSE;
    }

private:
    CInternetHandle m_handle;
};

class CWinInetConnection : public platform::IHttpConnection {
public:
    explicit CWinInetConnection(HINTERNET handle) : m_handle(handle) {}

    std::unique_ptr<platform::IHttpRequest> OpenRequest(const std::wstring& verb,
                                                        const std::wstring& path) override {
        const HINTERNET request = HttpOpenRequestW(m_handle.Get(), verb.c_str(), path.c_str(),
                                                   nullptr, nullptr, nullptr, 0, 0);
        if (request == nullptr) {
            return nullptr;
        }
        return std::make_unique<CWinInetRequest>(request);
    }

private:
    CInternetHandle m_handle;
};

class CWinInetSession : public platform::IHttpSession {
public:
    explicit CWinInetSession(HINTERNET handle) : m_handle(handle) {}

    std::unique_ptr<platform::IHttpConnection> Connect(const std::wstring& host, std::uint16_t port,
                                                       const std::wstring& userName,
                                                       const std::wstring& password) override {
        const HINTERNET connection =
            InternetConnectW(m_handle.Get(), host.c_str(), port, userName.c_str(), password.c_str(),
                             INTERNET_SERVICE_HTTP, 0, 0);
        if (connection == nullptr) {
            return nullptr;
        }
        return std::make_unique<CWinInetConnection>(connection);
    }

private:
    CInternetHandle m_handle;
};

}  // namespace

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
        return nullptr;
    }
    return std::make_unique<CWinInetSession>(session);
}

}  // namespace win32platform
