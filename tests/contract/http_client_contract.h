#pragma once
// The HTTP client boundary's contract (platform/http_client.h): the real
// clients against a local server, the fake scripted with the same answers.

#include <cstdint>
#include <string>

#include "contract/contract.h"
#include "contract/local_http_server.h"
#include "platform/http_client.h"

class HttpClientSubject {
public:
    virtual ~HttpClientSubject() = default;
    virtual platform::IHttpClient& Client() = 0;
    // Every request to Host():Port() gets the answer from now on.
    virtual void Serve(const HttpAnswer& answer) = 0;
    virtual std::wstring Host() = 0;
    virtual std::uint16_t Port() = 0;
    // What the server got last.
    virtual ReceivedRequest LastRequest() = 0;
    // A port of Host() where nothing answers: connecting and opening a
    // request still succeed, sending fails.
    virtual std::uint16_t RefusedPort() = 0;
    // The implementation's own words for the refused connection in the
    // diagnostic lines of a send to the port.
    virtual void ExpectRefusalReason(const std::string& log, std::uint16_t port) = 0;
};

// A real client's subject: the answers come from a local server on
// 127.0.0.1, and a port where nothing listens is the refused one.
class LocalServerHttpSubject : public HttpClientSubject {
public:
    void Serve(const HttpAnswer& answer) override { m_server.Serve(answer); }
    std::wstring Host() override { return L"127.0.0.1"; }
    std::uint16_t Port() override { return m_server.Port(); }
    ReceivedRequest LastRequest() override { return m_server.LastRequest(); }
    std::uint16_t RefusedPort() override { return UnusedLocalPort(); }

private:
    LocalHttpServer m_server;
};

// Every case but the diagnostic channel's.
using HttpClientContract = ContractTest<HttpClientSubject>;
// What a failed send leaves in the diagnostic channel (its own file, run
// over the real clients; the fake reports nothing).
using HttpClientDiagnosticsContract = ContractTest<HttpClientSubject>;
