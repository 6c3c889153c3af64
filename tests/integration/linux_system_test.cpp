// The Linux process facts and folders on the real system.

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/app_paths.h"
#include "integration/temp_folder.h"
#include "platform/linux/files/posix_file_system.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/system/linux_system_info.h"

namespace {

using gtkplatform::CLinuxSystemInfo;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    // A null value removes the variable for the scope instead of setting it.
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (m_had) {
            // Copied, because the pointer from getenv may no longer be valid once the variable is
            // changed below.
            m_old = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        // Unset and set-but-empty are different states, so m_had decides between them and not
        // whether m_old is empty.
        if (m_had) {
            ::setenv(m_name, m_old.c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object. The string literals used here
    // do.
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

TEST(LinuxSystemInfo, CommandLineIsTheArgumentsJoinedWithSpaces) {
    CLinuxSystemInfo system;
    const std::wstring line = system.CommandLine();
    EXPECT_NE(line.find(L"tarvolen_integration_tests"), std::wstring::npos);
    // The arguments must be joined with visible separators; a NUL left between them would cut the
    // line short for code that reads it as a C string.
    EXPECT_EQ(line.find(L'\0'), std::wstring::npos);
    EXPECT_EQ(system.ModuleFileName().front(), L'/');
}

TEST(LinuxSystemInfo, DataFolderFollowsXdgDataHomeElseTheHomeFolder) {
    CLinuxSystemInfo system;
    {
        ScopedEnvironment data("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(system.ApplicationDataFolder(), L"/srv/data");
    }
    {
        // A relative path must be passed over, so the answer has to come from HOME, which is
        // replaced too to make the result predictable.
        ScopedEnvironment data("XDG_DATA_HOME", "relative/ignored");
        ScopedEnvironment home("HOME", "/home/player");
        EXPECT_EQ(system.ApplicationDataFolder(), L"/home/player/.local/share");
    }
}

TEST(LinuxSystemInfo, ConfigurationFolderFollowsXdgConfigHomeElseTheHomeFolder) {
    CLinuxSystemInfo system;
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", "/srv/config");
        EXPECT_EQ(system.ConfigurationFolder(), L"/srv/config");
    }
    // These two last until the test returns and are undone in reverse order, HOME first.
    ScopedEnvironment config("XDG_CONFIG_HOME", "relative/ignored");
    ScopedEnvironment home("HOME", "/home/player");
    EXPECT_EQ(system.ConfigurationFolder(), L"/home/player/.config");
}

TEST(LinuxSystemInfo, TemporaryFolderFollowsTmpdirAndEndsInASeparator) {
    CLinuxSystemInfo system;
    {
        ScopedEnvironment tmp("TMPDIR", "/var/tmp");
        // The variable has no trailing slash, so the one expected here is added by the code.
        EXPECT_EQ(system.TemporaryFolder(), L"/var/tmp/");
    }
    // Removes TMPDIR, which leads to the fallback folder.
    ScopedEnvironment tmp("TMPDIR", nullptr);
    EXPECT_EQ(system.TemporaryFolder(), L"/tmp/");
}

TEST(AppPathsOnDisk, UpgradeFolderIsMadeUnderTheDataHomeAndMadeAgainAfterDeletion) {
    TempFolder folder;
    // setenv copies the value, so the path text needs to live only through this constructor call.
    ScopedEnvironment data("XDG_DATA_HOME", folder.Path().c_str());
    CLinuxSystemInfo system;
    gtkplatform::CPosixFileSystem files;
    CAppPaths paths(system, files);
    const std::wstring upgrade = paths.GetUpgradeFolder();
    EXPECT_EQ(gtkplatform::EncodeUtf8(upgrade), folder.File("yt_zvqk/Upgrade/"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("yt_zvqk/Upgrade")));
    // Removes the outer folder with everything in it, so both levels have to be made again.
    std::filesystem::remove_all(folder.File("yt_zvqk"));
    // Called for its side effect: asking for the path must recreate the folder even though the
    // same object already made it once.
    paths.GetUpgraderPath();
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("yt_zvqk/Upgrade")));
}

}  // namespace
