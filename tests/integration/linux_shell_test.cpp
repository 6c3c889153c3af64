// The Linux shell hands an address to the desktop's opener as one argument.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "integration/temp_folder.h"
#include "platform/gtk/linux_shell.h"
#include "platform/gtk/utf8.h"

namespace {

TEST(LinuxShell, AddressReachesTheOpenerAsOneUntouchedArgument) {
    TempFolder folder;
    // A stand-in opener that records how many arguments it got and the first.
    const std::string opener = folder.File("xdg-open");
    WriteBytes(opener,
               "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$0.args.tmp\"\n"
               "mv \"$0.args.tmp\" \"$0.args\"\n");
    ::chmod(opener.c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    ::setenv("PATH", (folder.Path().string() + ":" + savedPath).c_str(), 1);

    const std::string url = "http://h/p?a=1&b=\"2\" $(touch pwned); `id` 'x' | y";
    gtkplatform::CLinuxShell shell;
    shell.OpenUrlInBrowser(gtkplatform::DecodeUtf8Lenient(url));
    ::setenv("PATH", savedPath.c_str(), 1);

    const std::string record = folder.File("xdg-open.args");
    for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ReadBytes(record), "1\n" + url);
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

}  // namespace
