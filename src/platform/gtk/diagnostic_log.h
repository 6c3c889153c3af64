#pragma once
// The diagnostic channel's sink on Linux: every line to standard error and,
// when standard error is no terminal (started from a desktop, a service or a
// test run), also to launcher.log in the data folder. The log stays under a
// size limit: a line that would take it past moves it to launcher.log.1.

#include <cstdint>
#include <functional>
#include <string>

#include "base/diagnostics.h"

namespace gtkplatform {

inline constexpr char kDiagnosticLogName[] = "launcher.log";
inline constexpr std::uint64_t kDiagnosticLogLimit = 1024 * 1024;

// The system's text for an errno value, with the value.
std::wstring ErrnoText(int error);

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
    void AppendToFile(const std::string& whole);

    std::function<std::wstring()> m_folder;
    bool m_toFile;
    std::uint64_t m_limit;
    int m_echo;
    std::string m_path;
};

}  // namespace gtkplatform
