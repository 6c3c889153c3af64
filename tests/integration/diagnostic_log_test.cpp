// The diagnostic channel on Linux: failed calls leave their reason in the
// data folder's log when no terminal is attached, and the log stays small.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/diagnostics.h"
#include "integration/temp_folder.h"
#include "platform/linux/files/diagnostic_log.h"
#include "platform/linux/files/ini_profile_store.h"
#include "platform/linux/files/posix_file_system.h"
#include "platform/linux/files/utf8.h"

namespace {

// No copy of the lines on the test's own standard error.
constexpr int kQuiet = -1;

// Installs a log that writes to the folder as if no terminal were attached,
// and puts standard error back when the test ends.
class LogFixture : public ::testing::Test {
protected:
    // Diagnose takes no log argument, so the sink is shared by the whole program. Installing m_log
    // here is what lets the tests see what the profile store and the file system report.
    void SetUp() override { InstallDiagnosticSink(&m_log); }
    // Runs before the fixture's members are destroyed, so the sink does not point at m_log once
    // that is gone.
    void TearDown() override { InstallDiagnosticSink(nullptr); }

    std::string LogText() const { return ReadBytes(m_folder.File("launcher.log")); }

    // Declared before m_log, so it is built first and destroyed last; the log's callback reads
    // this folder's path.
    TempFolder m_folder;
    // The callback hands over the folder with its closing slash. The true after it stands for no
    // terminal being attached, which is what makes the log write launcher.log.
    gtkplatform::CDiagnosticLog m_log{
        [this] { return gtkplatform::DecodeUtf8Lenient(m_folder.Path().string() + "/"); }, true,
        kDiagnosticLogLimit, kQuiet};
};

// A refused download's reason is in the HTTP client's contract suite
// (contract/http_client_diagnostics_contract.cpp).

TEST_F(LogFixture, RefusedSettingsWritesLeaveTheirReason) {
    const std::string readOnly = m_folder.File("Vantel.ini");
    WriteBytes(readOnly, "[Common]\nkey=1\n");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {readOnly, "the file is read-only"},
        {m_folder.File("missing/Vantel.ini"), "No such file or directory"},
    };
    gtkplatform::CIniProfileStore store(936);
    // The log is not emptied between the cases, so the second pass reads both lines. The path and
    // the reason differ in each case, so the first line cannot satisfy the second case's checks.
    for (const Case& c : cases) {
        store.WriteString(L"Common", L"key", L"2", gtkplatform::DecodeUtf8Lenient(c.path));
        const std::string log = LogText();
        EXPECT_NE(log.find("writing " + c.path + ": "), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << c.path << "\n" << log;
    }
}

TEST_F(LogFixture, FailedFileCallsLeaveTheirReason) {
    gtkplatform::CPosixFileSystem files;
    const std::string inMissingFolder = m_folder.File("missing/file.bin");
    EXPECT_EQ(files.CreateOutputFile(gtkplatform::DecodeUtf8Lenient(inMissingFolder)), nullptr);
    // A disk that is full: every write fails with ENOSPC.
    auto full = files.CreateOutputFile(L"/dev/full");
    ASSERT_NE(full, nullptr);
    const std::uint8_t byte = 1;
    // One byte has to fail in this very call, not in a later flush, for the caller to learn of the
    // full disk.
    EXPECT_FALSE(full->Write(&byte, 1));
    // A file that is not there is the usual case of a failed download's
    // clean-up and no failure.
    EXPECT_FALSE(files.RemoveFile(gtkplatform::DecodeUtf8Lenient(m_folder.File("never-made"))));

    const std::string log = LogText();
    EXPECT_NE(log.find("creating " + inMissingFolder + ": No such file or directory (errno 2)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("writing /dev/full: No space left on device (errno 28)"), std::string::npos)
        << log;
    // Searches for the bare name, so a line about this file fails the test whatever its wording.
    EXPECT_EQ(log.find("never-made"), std::string::npos) << log;
}

TEST_F(LogFixture, EveryLineIsWholeWhenManyThreadsReport) {
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                Diagnose(L"worker " + std::to_wstring(t),
                         L"reason " + std::to_wstring(i) + L" end");
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::string log = LogText();
    int lines = 0;
    std::size_t start = 0;
    // Each pass takes the text up to the next newline and then steps past it, so an unfinished
    // last line is never counted.
    for (std::size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = log.substr(start, end - start);
        EXPECT_NE(line.find("] worker "), std::string::npos) << line;
        EXPECT_EQ(line.substr(line.size() - 4), " end") << line;
        ++lines;
    }
    // Holds only when the text ends in a newline. An empty log would pass too, which is why the
    // count is checked as well.
    EXPECT_EQ(start, log.size());
    // 8 threads with 200 lines each make 1600. LogText reads launcher.log alone, so all of them
    // must fit under kDiagnosticLogLimit without moving to the older file.
    EXPECT_EQ(lines, kThreads * kLines);
}

TEST(DiagnosticLog, StaysWithinItsLimitAndKeepsTheNewestLines) {
    TempFolder folder;
    constexpr std::uint64_t kLimit = 4096;
    gtkplatform::CDiagnosticLog log(
        [&folder] { return gtkplatform::DecodeUtf8Lenient(folder.Path().string() + "/"); }, true,
        kLimit, kQuiet);
    // 500 reasons of 60 characters are at least 30000 bytes, more than seven times the limit, so
    // the log has to roll over repeatedly.
    for (int i = 0; i < 500; ++i) {
        log.Write(DiagnosticLine(L"call " + std::to_wstring(i), std::wstring(60, L'x')));
    }
    // A single text of 12288 bytes is more than both files may hold together (8192), so it cannot
    // be kept whole. The line after it shows that the log still accepts writes.
    log.Write(std::string(3 * kLimit, 'y'));
    log.Write(DiagnosticLine(L"last call", L"why"));
    const auto current = std::filesystem::file_size(folder.File("launcher.log"));
    // file_size throws when the file is missing, so this also checks that older lines were moved
    // to launcher.log.1.
    const auto older = std::filesystem::file_size(folder.File("launcher.log.1"));
    EXPECT_LE(current, kLimit);
    EXPECT_LE(older, kLimit);
    EXPECT_GT(older, 0u);
    EXPECT_NE(ReadBytes(folder.File("launcher.log")).find("last call: why"), std::string::npos);
}

TEST(DiagnosticLog, WritesNoFileWhenATerminalIsAttached) {
    TempFolder folder;
    gtkplatform::CDiagnosticLog log(
        [&folder] { return gtkplatform::DecodeUtf8Lenient(folder.Path().string() + "/"); }, false,
        kDiagnosticLogLimit, kQuiet);
    log.Write("call: why");
    EXPECT_FALSE(std::filesystem::exists(folder.File("launcher.log")));
}

TEST(DiagnosticLog, NeverWritesThroughAPlantedLink) {
    TempFolder folder;
    const std::string victim = folder.File("victim");
    WriteBytes(victim, "keep");
    // The link takes the log's name before the first write, so opening launcher.log is bound to
    // meet it.
    std::filesystem::create_symlink(victim, folder.File("launcher.log"));
    gtkplatform::CDiagnosticLog log(
        [&folder] { return gtkplatform::DecodeUtf8Lenient(folder.Path().string() + "/"); }, true,
        kDiagnosticLogLimit, kQuiet);
    log.Write("call: why");
    // Only the target's bytes matter here; whether the line is dropped or lands elsewhere is left
    // open.
    EXPECT_EQ(ReadBytes(victim), "keep");
}

}  // namespace
