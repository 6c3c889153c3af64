// xqfetch on Linux: libcurl, POSIX files, random GUIDs, the system clock.

#include <cstdio>
#include <string>
#include <vector>

#include "base/guid_text.h"
#include "platform/linux/files/posix_file_system.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/net/curl_http_client.h"
#include "platform/linux/system/posix_clock.h"
#include "platform/linux/system/random_guid_source.h"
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

    const xqfetch::Console console = xqfetch::StandardConsole(
        [](const std::wstring& text) { return gtkplatform::EncodeUtf8(text); });
    return xqfetch::Run(arguments, DownloadServices{http, files, guids, clock}, console);
}
