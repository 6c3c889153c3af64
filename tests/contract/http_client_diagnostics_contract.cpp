// What a refused connection leaves in the diagnostic channel, as every
// real HTTP client reports it: the request's address without its password,
// and the client's own words for the reason.

#include <mutex>
#include <string>

#include "base/diagnostics.h"
#include "contract/http_client_contract.h"

namespace {

// Keeps the diagnostic lines of the case.
class CapturedDiagnostics : public IDiagnosticSink {
public:
    CapturedDiagnostics() { InstallDiagnosticSink(this); }
    ~CapturedDiagnostics() override { InstallDiagnosticSink(nullptr); }
    CapturedDiagnostics(const CapturedDiagnostics&) = delete;
    CapturedDiagnostics& operator=(const CapturedDiagnostics&) = delete;

    void Write(const std::string& line) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_text += line + "\n";
    }
    std::string Text() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_text;
    }

private:
    std::mutex m_lock;
    std::string m_text;
};

TEST_P(HttpClientDiagnosticsContract, ARefusedSendLeavesTheReasonAndTheAddressButNoPassword) {
    const std::uint16_t port = subject->RefusedPort();
    ASSERT_NE(port, 0);
    CapturedDiagnostics diagnostics;
    auto session = subject->Client().OpenSession(L"agent");
    ASSERT_NE(session, nullptr);
    auto connection = session->Connect(subject->Host(), port, L"user", L"secret-word");
    ASSERT_NE(connection, nullptr);
    auto request = connection->OpenRequest(L"GET", L"/dir/file.ini?x=1");
    ASSERT_NE(request, nullptr);
    EXPECT_FALSE(request->Send(nullptr, 0));

    const std::string log = diagnostics.Text();
    EXPECT_NE(log.find("HTTP GET http://127.0.0.1:" + std::to_string(port) + "/dir/file.ini?x=1"),
              std::string::npos)
        << log;
    subject->ExpectRefusalReason(log, port);
    EXPECT_EQ(log.find("secret-word"), std::string::npos) << log;
}

}  // namespace
