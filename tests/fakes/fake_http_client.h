#pragma once
// A scripted HTTP client: every attempt meets the same answers, each step
// can be made to fail, and every call is recorded in order.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/http_client.h"

class FakeHttpClient : public platform::IHttpClient {
public:
    bool SplitUrl(const std::wstring& url, platform::HttpUrlParts& parts) override;
    std::unique_ptr<platform::IHttpSession> OpenSession(const std::wstring& agent) override;

    // The script.
    bool splitFails = false;
    bool sessionFails = false;
    bool connectFails = false;
    bool openFails = false;
    bool headerFails = false;
    bool sendFails = false;
    bool statusFails = false;
    std::uint32_t status = 200;
    std::optional<std::uint32_t> contentLength;  // none: no length header
    std::string body;                            // then reads give 0 bytes
    std::uint32_t pieceSize = 0xFFFFFFFFu;       // most bytes one read gives
    int failingRead = -1;  // index of a read that fails, counted over all requests
    // Runs before each step with its name ("session", "connect", "open",
    // "header", "send", "status", "length", "read"), e.g. to set a stop flag.
    std::function<void(const std::string& step)> beforeStep;
    // Runs after each call is recorded, with the call's text.
    std::function<void(const std::string& call)> afterCall;

    // What was called, in order, e.g. "open POST /a?b", "read 10240",
    // "close request".
    std::vector<std::string> Calls();
    void Record(const std::string& call);
    void BeforeStep(const std::string& step);
    int sessions = 0;
    int reads = 0;
    std::string sentBody;

private:
    std::mutex m_lock;
    std::vector<std::string> m_calls;
};

std::string Narrow(const std::wstring& text);
