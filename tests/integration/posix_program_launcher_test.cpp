// Starting other programs on Linux: no shell, the run bit, the arguments.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "integration/temp_folder.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/system/posix_program_launcher.h"

namespace {

using gtkplatform::CPosixProgramLauncher;

// A script that records its arguments, one per line, in a file beside it.
std::string RecordingProgram(const TempFolder& folder, const std::string& name) {
    const std::string path = folder.File(name);
    // The script writes to "$0.tmp" and renames it at the end, so a test that sees the .args file
    // sees the whole list. Started without arguments, it leaves an empty file.
    WriteBytes(path,
               "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.tmp\"\nmv \"$0.tmp\" "
               "\"$0.args\"\n");
    return path;
}

bool WaitForFile(const std::string& path) {
    // At most 300 waits of 10 ms, about three seconds. The check after the loop also counts a file
    // that appeared during the last wait.
    for (int i = 0; i < 300 && !std::filesystem::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::filesystem::exists(path);
}

TEST(PosixProgramLauncher, DefaultActionRunsOnlyExecutableFiles) {
    TempFolder folder;
    CPosixProgramLauncher launcher;
    // Never made executable here, so the .exe name alone must not be enough to start it.
    const std::string plain = RecordingProgram(folder, "plain.exe");
    EXPECT_FALSE(launcher.OpenWithDefaultAction(gtkplatform::DecodeUtf8Lenient(plain)));
    // The space in the name would split the path if it passed through a shell.
    const std::string program = RecordingProgram(folder, "icon Animate.exe");
    ::chmod(program.c_str(), 0755);
    EXPECT_TRUE(launcher.OpenWithDefaultAction(gtkplatform::DecodeUtf8Lenient(program)));
    ASSERT_TRUE(WaitForFile(program + ".args"));
    EXPECT_EQ(ReadBytes(program + ".args"), "");
    // Checked last, so a script started by mistake had time to leave its file.
    EXPECT_FALSE(std::filesystem::exists(plain + ".args"));
}

TEST(PosixProgramLauncher, HiddenStartSetsTheRunBitAndPassesTheTailAsArguments) {
    TempFolder folder;
    CPosixProgramLauncher launcher;
    const std::string program = RecordingProgram(folder, "XqVantelUpgrade.exe");
    ::chmod(program.c_str(), 0644);
    // The tail starts with a space, as on a command line, but the script must receive plain "/S".
    EXPECT_TRUE(launcher.StartHidden(gtkplatform::DecodeUtf8Lenient(program), L" /S"));
    ASSERT_TRUE(WaitForFile(program + ".args"));
    EXPECT_EQ(ReadBytes(program + ".args"), "/S\n");
    EXPECT_FALSE(
        launcher.StartHidden(gtkplatform::DecodeUtf8Lenient(folder.File("missing")), L" /S"));
}

TEST(PosixProgramLauncher, HiddenStartTellsTheProgramWhichLauncherStartedIt) {
    TempFolder folder;
    const std::string program = folder.File("XqVantelUpgrade.exe");
    WriteBytes(program,
               "#!/bin/sh\necho \"$TARVOLEN_LAUNCHER|$TARVOLEN_LAUNCHER_PID|$HOME\" > "
               "\"$0.tmp\"\nmv \"$0.tmp\" \"$0.env\"\n");
    CPosixProgramLauncher launcher;
    EXPECT_TRUE(launcher.StartHidden(gtkplatform::DecodeUtf8Lenient(program), L" /S"));
    ASSERT_TRUE(WaitForFile(program + ".env"));
    // The link names the running test binary, so the expected line is its path, its process id and
    // HOME.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // getenv gives null for an unset variable, where the script prints nothing.
    const char* home = std::getenv("HOME");
    EXPECT_EQ(ReadBytes(program + ".env"),
              self + "|" + std::to_string(::getpid()) + "|" + (home != nullptr ? home : "") + "\n")
        << "the launcher's own environment is kept";
}

}  // namespace
