// The diagnostic channel on Windows, under Wine: failed calls of the Win32
// backend leave their reason, in the system's own words, in the data
// folder's log, and the log stays within its limit.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/diagnostic_log_file.h"
#include "base/diagnostics.h"
#include "platform/win32/files/diagnostic_log.h"
#include "platform/win32/files/win32_profile_store.h"
#include "platform/win32/system/authenticode_signature.h"
#include "platform/win32/system/win32_program_launcher.h"
#include "platform/win32/system/win32_services.h"
#include "win32_temp_folder.h"

namespace {

std::string Utf8(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        length, nullptr, nullptr);
    return bytes;
}

// Installs a log that writes to the folder as if the program had no console,
// without a copy on the test's own standard error, and puts standard error
// back when the test ends.
class LogFixture : public ::testing::Test {
protected:
    void SetUp() override { InstallDiagnosticSink(&m_log); }
    void TearDown() override { InstallDiagnosticSink(nullptr); }

    std::string LogText() const { return ReadBytes(m_folder.File(kDiagnosticLogName)); }

    TempFolder m_folder;
    win32platform::CDiagnosticLog m_log{[this] { return m_folder.Path(); }, true};
};

// A refused download's reason is in the HTTP client's contract suite
// (contract/http_client_diagnostics_contract.cpp).

// Each failing call of the files, the settings and the program starts names
// itself, its target and the system's reason with the code.
TEST_F(LogFixture, FailedFileSettingsAndStartCallsLeaveTheirReason) {
    win32platform::CWin32FileSystem files;
    win32platform::CWin32ProfileStore profiles;
    win32platform::CWin32ProgramLauncher launcher;

    const std::wstring inMissingFolder = m_folder.File(L"missing\\file.bin");
    EXPECT_EQ(files.CreateOutputFile(inMissingFolder), nullptr);

    // Held open without shared deletion, so it cannot be deleted.
    const std::wstring held = m_folder.File(L"held.bin");
    const HANDLE holder =
        CreateFileW(held.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(files.RemoveFile(held));
    CloseHandle(holder);

    const std::wstring settings = m_folder.File(L"missing\\Vantel.ini");
    EXPECT_FALSE(profiles.WriteString(L"Common", L"key", L"2", settings));

    const std::wstring missingProgram = m_folder.File(L"missing.exe");
    EXPECT_FALSE(launcher.StartHidden(missingProgram, L" /S"));

    // A file that is not there is the usual case of a failed download's
    // clean-up and no failure.
    EXPECT_FALSE(files.RemoveFile(m_folder.File(L"never-made.bin")));

    const std::string log = LogText();
    struct Expected {
        std::string line;
        const char* code;
    };
    const Expected expected[] = {
        {"creating " + Utf8(inMissingFolder) + ": CreateFileW: ", "(error 3)"},
        {"deleting " + Utf8(held) + ": DeleteFileW: ", "(error 32)"},
        {"writing " + Utf8(settings) + ": WritePrivateProfileStringW: ", "(error 3)"},
        {"starting " + Utf8(missingProgram) + ": CreateProcessW: ", "(error 2)"},
    };
    for (const Expected& e : expected) {
        const std::size_t start = log.find(e.line);
        ASSERT_NE(start, std::string::npos) << e.line << "\n" << log;
        const std::size_t from = start + e.line.size();
        const std::string rest = log.substr(from, log.find('\n', from) - from);
        // A text of the system's message table, then the code (a code alone
        // would stand without brackets).
        EXPECT_NE(rest.find(std::string(" ") + e.code), std::string::npos) << rest;
    }
    EXPECT_EQ(log.find("never-made.bin"), std::string::npos) << log;
}

// This test program carries no signature, so as a launcher it accepts no
// package, and says so.
TEST_F(LogFixture, AnUnsignedLauncherSaysWhyItAcceptsNoPackage) {
    const std::wstring package = m_folder.File(L"XqVantelUpgrade.exe");
    const HANDLE file =
        CreateFileW(package.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    win32platform::CAuthenticodeSignature signatures;
    EXPECT_FALSE(signatures.VerifyPackage(package));
    const std::string log = LogText();
    EXPECT_NE(log.find("verifying the package " + Utf8(package) +
                       ": the running launcher carries no publisher signature"),
              std::string::npos)
        << log;
}

TEST(DiagnosticLog, StaysWithinItsLimitAndKeepsTheNewestLines) {
    TempFolder folder;
    constexpr std::uint64_t kLimit = 4096;
    win32platform::CDiagnosticLog log([&folder] { return folder.Path(); }, true, kLimit);
    for (int i = 0; i < 500; ++i) {
        log.Write(DiagnosticLine(L"call " + std::to_wstring(i), std::wstring(60, L'x')));
    }
    log.Write(std::string(3 * kLimit, 'y'));
    log.Write(DiagnosticLine(L"last call", L"why"));
    EXPECT_LE(FileSize(folder.File(L"launcher.log")), kLimit);
    EXPECT_LE(FileSize(folder.File(L"launcher.log.1")), kLimit);
    EXPECT_GT(FileSize(folder.File(L"launcher.log.1")), 0u);
    const std::string current = ReadBytes(folder.File(L"launcher.log"));
    EXPECT_NE(current.find("last call: why\r\n"), std::string::npos) << current;
}

// Something planted under the names that is no plain file is neither
// written to nor replaced, and the log still keeps its limit.
TEST(DiagnosticLog, NeverWritesIntoOrMovesOverAFolder) {
    constexpr std::uint64_t kLimit = 1024;
    {
        TempFolder folder;
        ASSERT_TRUE(CreateDirectoryW(folder.File(L"launcher.log").c_str(), nullptr));
        win32platform::CDiagnosticLog log([&folder] { return folder.Path(); }, true, kLimit);
        log.Write("call: why");
        EXPECT_NE(
            GetFileAttributesW(folder.File(L"launcher.log").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            0u);
    }
    {
        TempFolder folder;
        ASSERT_TRUE(CreateDirectoryW(folder.File(L"launcher.log.1").c_str(), nullptr));
        win32platform::CDiagnosticLog log([&folder] { return folder.Path(); }, true, kLimit);
        for (int i = 0; i < 100; ++i) {
            log.Write(DiagnosticLine(L"call " + std::to_wstring(i), std::wstring(60, L'x')));
        }
        EXPECT_LE(FileSize(folder.File(L"launcher.log")), kLimit);
        EXPECT_GT(FileSize(folder.File(L"launcher.log")), 0u);
        EXPECT_NE(
            GetFileAttributesW(folder.File(L"launcher.log.1").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            0u);
    }
}

}  // namespace
