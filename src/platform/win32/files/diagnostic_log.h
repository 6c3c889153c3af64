#pragma once
// The diagnostic channel's sink on Windows (IDiagnosticSink of
// base/diagnostics.h, with the log's file operations for CDiagnosticLogFile):
// every line to standard error when the process has one (a console, a pipe or
// a file it was given) and, unless that is a console someone reads, also to
// launcher.log in the data folder under the log file's size limit
// (base/diagnostic_log_file.h). A program started from the desktop has no
// standard error: its lines go to the file alone.
//
// Cannot: write to the event log or the debugger's output; a line that can be
// written neither to standard error nor to the file is lost.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "base/diagnostic_log_file.h"
#include "base/diagnostics.h"

namespace win32platform {

// The log's files: plain files only, never a reparse point (a link or a
// junction), a folder or a device planted under the name. Opened for shared
// deletion, so that another launcher can move the log on while this one
// writes a line.
class CWin32DiagnosticLogFiles : public IDiagnosticLogFiles {
public:
    std::unique_ptr<IAppendFile> OpenForAppend(const std::wstring& path) override;
    bool MoveToOlder(const std::wstring& path, const std::wstring& older) override;
};

class CDiagnosticLog : public IDiagnosticSink {
public:
    // folder gives the data folder (ending in '\'); it is asked for on the
    // first line that goes to the file. echo is the handle every line goes
    // to first (null or INVALID_HANDLE_VALUE: none); a console gets the
    // line as UTF-16, anything else as UTF-8.
    CDiagnosticLog(std::function<std::wstring()> folder, bool toFile,
                   std::uint64_t limit = kDiagnosticLogLimit, HANDLE echo = nullptr);

    void Write(const std::string& line) override;

    // The standard error handle when it leads anywhere, else null.
    static HANDLE StandardError();
    // True when standard error is a console someone may read.
    static bool StandardErrorIsConsole();

private:
    CWin32DiagnosticLogFiles m_files;
    CDiagnosticLogFile m_file;
    bool m_toFile;
    HANDLE m_echo;
};

}  // namespace win32platform
