#pragma once
// The HTTP client on WinINet: each step is one WinINet call, with the
// system's proxy settings and flags 0 (plain HTTP, redirects followed, the
// URL cache applied).

#include "platform/http_client.h"

namespace win32platform {

class CWinInetHttpClient : public platform::IHttpClient {
public:
    bool SplitUrl(const std::wstring& url, platform::HttpUrlParts& parts) override;
    std::unique_ptr<platform::IHttpSession> OpenSession(const std::wstring& agent) override;
};

}  // namespace win32platform
