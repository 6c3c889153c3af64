#pragma once
// Implements platform::IHttpClient on libcurl, with its session, connection
// and request, sending what WinINet sends for the same steps: verb, path and
// query, agent and header lines as given, plain HTTP to the named port
// whatever the scheme, redirects followed (at most 30).
//
// Cannot: use the desktop's proxy settings (the proxy is the environment's,
// http_proxy) or keep a URL cache; a request opens as plain HTTP, only a
// redirect can lead to HTTPS.

#include <string>

#include "platform/http_client.h"

namespace gtkplatform {

class CCurlHttpClient : public platform::IHttpClient {
public:
    // A transfer that receives nothing for this long fails, as WinINet's
    // receive time-out ends a request whose server stops answering; so does
    // connecting for longer, or an answer whose head, redirects included, is
    // not complete within it.
    static constexpr long kDefaultStallSeconds = 60;

    explicit CCurlHttpClient(long stallSeconds = kDefaultStallSeconds);
    CCurlHttpClient(const CCurlHttpClient&) = delete;
    CCurlHttpClient& operator=(const CCurlHttpClient&) = delete;

    bool SplitUrl(const std::wstring& url, platform::HttpUrlParts& parts) override;
    std::unique_ptr<platform::IHttpSession> OpenSession(const std::wstring& agent) override;

private:
    bool m_ready = false;
    long m_stallSeconds;
};

// The path as it goes on the request line: UTF-8, dot segments removed, the
// fragment dropped, a space as %20 and each control character as %XX;
// nothing else changed. False when it cannot be made one.
bool CanonicalTarget(const std::wstring& path, std::string& target);

}  // namespace gtkplatform
