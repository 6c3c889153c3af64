// The diagnostic channel: what reaches the installed sink, and reports made
// while the sink itself writes.

#include "base/diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingSink : public IDiagnosticSink {
public:
    void Write(const std::string& line) override {
        lines.push_back(line);
        // A sink's own failure (say, its log folder cannot be made) reports
        // too: that must neither wait for the channel nor reach this sink.
        if (reportWhileWriting) {
            Diagnose(L"sink", L"nested");
        }
    }
    std::vector<std::string> lines;
    bool reportWhileWriting = false;
};

class DiagnosticsTest : public ::testing::Test {
protected:
    void SetUp() override { InstallDiagnosticSink(&m_sink); }
    void TearDown() override { InstallDiagnosticSink(nullptr); }
    RecordingSink m_sink;
};

TEST_F(DiagnosticsTest, LinesAreUtf8WithLineEndsFlattenedAndAnEmptyReasonNamed) {
    Diagnose(L"HTTP GET http://h/\u00e9", L"first\r\nsecond");
    Diagnose(L"call", L"");
    ASSERT_EQ(m_sink.lines.size(), 2u);
    EXPECT_EQ(m_sink.lines[0], "HTTP GET http://h/\xc3\xa9: first  second");
    EXPECT_EQ(m_sink.lines[1], "call: no reason given");
}

TEST_F(DiagnosticsTest, ReportsMadeWhileTheSinkWritesGoToStandardErrorOnly) {
    m_sink.reportWhileWriting = true;
    testing::internal::CaptureStderr();
    Diagnose(L"outer", L"why");
    const std::string error = testing::internal::GetCapturedStderr();
    ASSERT_EQ(m_sink.lines.size(), 1u);
    EXPECT_EQ(m_sink.lines[0], "outer: why");
    EXPECT_EQ(error, "sink: nested\n");
}

TEST(Diagnostics, WithoutASinkLinesGoToStandardError) {
    testing::internal::CaptureStderr();
    Diagnose(L"call", L"reason");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "call: reason\n");
}

}  // namespace
