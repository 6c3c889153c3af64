#pragma once
// The command-line front end of the download service, for tests and
// operators:
//
//   xqfetch [--post DATA] [--retry N] [--name-from-url | --unique-name]
//           [--keep-on-failure] URL [DESTINATION]
//
// Queues one task, prints one line per event ("started", "progress
// <percent>", "finished <result> <destination>") and exits 0 when the
// result is 0, 1 otherwise, 2 on a bad command line.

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

int Run(const std::vector<std::wstring>& arguments, const DownloadServices& services,
        const Console& console);

}  // namespace xqfetch
