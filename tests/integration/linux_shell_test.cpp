// The Linux shell hands an address to the desktop's default handler for its
// scheme as one untouched argument, with no command interpreter between.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "integration/temp_folder.h"
#include "platform/linux/desktop/linux_shell.h"
#include "platform/linux/files/utf8.h"

namespace {

TEST(LinuxShell, AddressReachesTheDefaultHttpHandlerAsOneUntouchedArgument) {
    TempFolder folder;
    // A stand-in browser that records how many arguments it got and the first,
    // registered in scratch XDG folders as the default handler for http.
    const std::string recorder = folder.File("recorder");
    WriteBytes(recorder,
               "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$0.args.tmp\"\n"
               "mv \"$0.args.tmp\" \"$0.args\"\n");
    ::chmod(recorder.c_str(), 0755);
    std::filesystem::create_directories(folder.Path() / "data/applications");
    std::filesystem::create_directories(folder.Path() / "config");
    WriteBytes(folder.File("data/applications/recorder.desktop"),
               "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + recorder +
                   " %u\nMimeType=x-scheme-handler/http;\n");
    WriteBytes(folder.File("config/mimeapps.list"),
               "[Default Applications]\nx-scheme-handler/http=recorder.desktop\n");
    ::setenv("XDG_DATA_HOME", folder.File("data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", folder.File("data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", folder.File("config").c_str(), 1);

    const std::string url = "http://h/p?a=1&b=\"2\"$(touch%20pwned);`id`'x'|y";
    gtkplatform::CLinuxShell shell;
    shell.OpenUrlInBrowser(gtkplatform::DecodeUtf8Lenient(url));

    const std::string record = folder.File("recorder.args");
    for (int i = 0; i < 300 && !std::filesystem::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ReadBytes(record), "1\n" + url);
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

}  // namespace
