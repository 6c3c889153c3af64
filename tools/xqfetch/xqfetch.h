#pragma once
// The command-line front end of the download service, for tests and
// operators:
//
//   xqfetch [--idle-limit SECONDS] [--post DATA] [--retry N]
//           [--name-from-url | --unique-name] [--keep-on-failure]
//           [--stop-after N | --stop-at-percent N] URL [DESTINATION]
//
// Queues one task, prints one line per event ("started", "progress
// <percent>" when the percent changes, "finished <result> <destination>")
// and exits 0 when the result is 0, 1 otherwise, 2 on a bad command line.
// --stop-after stops the workers once N progress events (pieces) have come,
// as the program's shutdown does in mid-transfer; the task then ends without
// a finished event (exit 1). --stop-at-percent stops them once a progress
// event of at least N percent has come, so a test can stop a transfer just
// as it has read all that a server sent before holding.
// --idle-limit replaces the HTTP client's time-out for a server that stops
// answering (60 seconds), so tests of such servers end quickly.

#include <functional>
#include <string>
#include <vector>

#include "net/download_runner.h"

namespace xqfetch {

struct Console {
    // Prints one line (without its end) to standard output, in UTF-8.
    std::function<void(const std::string& line)> printLine;
    std::function<void(const std::string& line)> printError;
    std::function<std::string(const std::wstring& text)> toUtf8;
};

// The process's own standard output and standard error, flushed line by line.
Console StandardConsole(std::function<std::string(const std::wstring& text)> toUtf8);

// Removes "--idle-limit SECONDS" from the arguments; the seconds given, 0
// when absent, -1 when the value is not a number from 1 to 3600.
long TakeIdleLimit(std::vector<std::wstring>& arguments);

int Run(const std::vector<std::wstring>& arguments, const DownloadServices& services,
        const Console& console);

}  // namespace xqfetch
