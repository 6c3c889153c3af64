// xqfetch on Windows: WinINet, Win32 files, COM GUIDs, the system clock. Output is UTF-8.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/guid_text.h"
#include "platform/win32/net/wininet_http_client.h"
#include "platform/win32/system/win32_services.h"
#include "xqfetch.h"

namespace {

// Converts in two passes: the first call has no buffer and returns only the byte count, the second
// fills a string of that size. L"é" needs 2 bytes.
std::string ToUtf8(const std::wstring& text) {
    // WideCharToMultiByte treats a source length of 0 as an error, so empty text never reaches it.
    if (text.empty()) {
        return std::string();
    }
    // With an explicit length instead of -1, the count includes no terminating null, so none ends
    // up in the result.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        length, nullptr, nullptr);
    return bytes;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Skips argv[0], the program name.
    std::vector<std::wstring> arguments(argv + 1, argv + argc);
    const long idleLimit = xqfetch::TakeIdleLimit(arguments);
    if (idleLimit < 0) {
        arguments.assign(1, L"--idle-limit");  // shown the usage
    }
    // The client takes milliseconds: the largest limit, 3600 seconds, becomes 3,600,000, well
    // within 32 bits. 0 means the option was absent and selects the default.
    win32platform::CWinInetHttpClient http(
        idleLimit > 0 ? static_cast<std::uint32_t>(idleLimit) * 1000
                      : win32platform::CWinInetHttpClient::kDefaultTimeoutMilliseconds);
    win32platform::CWin32FileSystem files;
    win32platform::CWin32Clock clock;
    win32platform::CWin32GuidSource guidSource;
    CGuidText guids(guidSource);

    const xqfetch::Console console = xqfetch::StandardConsole(&ToUtf8);
    // The result of Run becomes the exit code.
    return xqfetch::Run(arguments, DownloadServices{http, files, guids, clock}, console);
}
