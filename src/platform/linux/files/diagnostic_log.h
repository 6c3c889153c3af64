#pragma once
// The diagnostic channel's sink on Linux (IDiagnosticSink of
// base/diagnostics.h, with the log's file operations for CDiagnosticLogFile):
// every line to standard error and, when standard error is no terminal
// (started from a desktop, a service or a test run), also to launcher.log in
// the data folder, under the log file's size limit
// (base/diagnostic_log_file.h).
//
// Cannot: reach the system journal or syslog; a line that can be written
// neither to standard error nor to the file is lost.

#include <cstdint>
#include <functional>
#include <string>

#include "base/diagnostic_log_file.h"
#include "base/diagnostics.h"

namespace gtkplatform {

// The system's text for an errno value, with the value.
std::wstring ErrnoText(int error);

// The log's files as POSIX sees them: our own regular files only, never
// followed through a link.
class CPosixDiagnosticLogFiles : public IDiagnosticLogFiles {
public:
    std::unique_ptr<IAppendFile> OpenForAppend(const std::wstring& path) override;
    bool MoveToOlder(const std::wstring& path, const std::wstring& older) override;
};

class CDiagnosticLog : public IDiagnosticSink {
public:
    // folder gives the data folder (ending in '/'); it is asked for on the
    // first line that goes to the file, so runs without failures make nothing.
    // echo is the descriptor every line goes to first (-1: none).
    CDiagnosticLog(std::function<std::wstring()> folder, bool toFile,
                   std::uint64_t limit = kDiagnosticLogLimit, int echo = 2);

    void Write(const std::string& line) override;

    // True when standard error is a terminal someone may read.
    static bool StandardErrorIsTerminal();

private:
    CPosixDiagnosticLogFiles m_files;
    CDiagnosticLogFile m_file;
    bool m_toFile;
    int m_echo;
};

}  // namespace gtkplatform
