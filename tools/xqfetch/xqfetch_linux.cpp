// xqfetch on Linux: libcurl, POSIX files, random GUIDs, the system clock.

#include <malloc.h>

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
    // One malloc arena: the worker's first allocation would otherwise map
    // an arena of its own (64 MiB of address space, trimmed at once), which
    // costs a small download more than sharing the main one with a thread
    // that mostly waits.
    mallopt(M_ARENA_MAX, 1);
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
