#pragma once
// Implements platform::IHttpClient on WinINet, with its session, connection
// and request: each step is one WinINet call, with the system's proxy settings
// (plain HTTP, the URL cache applied). Its own time-outs for connecting,
// sending and each receive are set on every session, so a server that stops
// answering ends the request whatever the system's defaults are. Redirects are
// followed here, not by WinINet, so that their number is bounded: 301, 302 and
// 303 as a GET without body and added headers, 307 with the same verb, body
// and headers, at most kMaxRedirects of them.
//
// Cannot: give a length for an answer with differing length headers, nor send
// an address's fragment; a request opens as plain HTTP, only a redirect can
// lead to HTTPS.

#include <cstdint>

#include "platform/http_client.h"

namespace win32platform {

class CWinInetHttpClient : public platform::IHttpClient {
public:
    // Connecting, sending and each receive that take longer fail, as the
    // Linux client fails a transfer that receives nothing for this long.
    static constexpr std::uint32_t kDefaultTimeoutMilliseconds = 60000;
    static constexpr int kMaxRedirects = 30;

    explicit CWinInetHttpClient(std::uint32_t timeoutMilliseconds = kDefaultTimeoutMilliseconds);

    bool SplitUrl(const std::wstring& url, platform::HttpUrlParts& parts) override;
    std::unique_ptr<platform::IHttpSession> OpenSession(const std::wstring& agent) override;

private:
    std::uint32_t m_timeoutMilliseconds;
};

}  // namespace win32platform
