// xqfetch on Linux: libcurl, POSIX files, random GUIDs, the system clock.

#include <cstdio>
#include <string>
#include <vector>

#include "base/guid_text.h"
#include "platform/gtk/curl_http_client.h"
#include "platform/gtk/posix_clock.h"
#include "platform/gtk/posix_file_system.h"
#include "platform/gtk/random_guid_source.h"
#include "platform/gtk/utf8.h"
#include "xqfetch.h"

int main(int argc, char** argv) {
    std::vector<std::wstring> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(gtkplatform::DecodeUtf8Lenient(argv[i]));
    }
    const long idleLimit = xqfetch::TakeIdleLimit(arguments);
    if (idleLimit < 0) {
        arguments.assign(1, L"--idle-limit");  // shown the usage
    }
    gtkplatform::CCurlHttpClient http(
        idleLimit > 0 ? idleLimit : gtkplatform::CCurlHttpClient::kDefaultStallSeconds);
    gtkplatform::CPosixFileSystem files;
    gtkplatform::CPosixClock clock;
    gtkplatform::CRandomGuidSource guidSource;
    CGuidText guids(guidSource);

    xqfetch::Console console;
    console.printLine = [](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    console.printError = [](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
    };
    console.toUtf8 = [](const std::wstring& text) { return gtkplatform::EncodeUtf8(text); };
    return xqfetch::Run(arguments, DownloadServices{http, files, guids, clock}, console);
}
