// The XDG autostart entry for real, in a scratch configuration folder: the
// program path and its argument come back from the Exec key as a desktop
// session reads it (the key file's string escapes, then the shell-like
// unquoting of the Exec rules, then %% as %), whatever characters the path
// holds; desktop-file-validate accepts the file; presence, removal and the
// folder rules.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "integration/desktop_entry.h"
#include "integration/temp_folder.h"
#include "platform/linux/desktop/xdg_logon_start.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/system/linux_system_info.h"

namespace {

using gtkplatform::DecodeUtf8Lenient;
using gtkplatform::EncodeUtf8;

// Sets an environment variable for the test's life.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
            m_had = true;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (m_had) {
            setenv(m_name.c_str(), m_old.c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

bool Validates(const std::string& path) {
    return std::system(("desktop-file-validate '" + path + "' >&2").c_str()) == 0;
}

class XdgLogonStartTest : public ::testing::Test {
protected:
    TempFolder scratch;
    ScopedEnvironment configHome{"XDG_CONFIG_HOME",
                                 (scratch.Path() / "config/deeper").string().c_str()};
    gtkplatform::CLinuxSystemInfo system;
    gtkplatform::CXdgLogonStart logonStart{system};
    const std::string entryPath =
        (scratch.Path() / "config/deeper/autostart/Tarvolen.desktop").string();
};

TEST_F(XdgLogonStartTest, ProgramPathAndArgumentComeBackFromTheExecKeyWhateverThePathHolds) {
    const std::wstring paths[] = {
        L"/opt/tarvolen/xqvantel",         L"/home/player/My Games/Tarvolen/xqvantel",
        L"/opt/say \"hi\"/xqvantel",       L"/opt/$HOME/x`id`/back\\slash/xqvantel",
        L"/opt/100% sure/50%off/xqvantel", L"/opt/tab\there;&|<>~*?#()'/xqvantel",
        L"/opt/游戏 目录/xqvantel",
    };
    for (const std::wstring& path : paths) {
        SCOPED_TRACE(EncodeUtf8(path));
        ASSERT_TRUE(logonStart.Register(L"Tarvolen", path, L"/autorun"));
        EXPECT_EQ(logonStart.EntryPath(L"Tarvolen"), entryPath);
        EXPECT_TRUE(logonStart.IsRegistered(L"Tarvolen"));
        const ParsedEntry entry = ParseDesktopEntry(entryPath);
        ASSERT_TRUE(entry.valid) << ReadBytes(entryPath);
        EXPECT_EQ(entry.type, "Application");
        EXPECT_EQ(entry.name, "Tarvolen");
        EXPECT_EQ(entry.command, (std::vector<std::string>{EncodeUtf8(path), "/autorun"}))
            << ReadBytes(entryPath);
        EXPECT_TRUE(Validates(entryPath)) << ReadBytes(entryPath);
    }
    // A plain path needs no quotes; one with a space is quoted whole.
    EXPECT_EQ(gtkplatform::QuoteExecArgument("/opt/tarvolen/xqvantel"), "/opt/tarvolen/xqvantel");
    EXPECT_EQ(gtkplatform::QuoteExecArgument("/My Games/x"), "\"/My Games/x\"");
    // Each write replaced the file whole: nothing else is in the folder.
    std::vector<std::string> files;
    for (const auto& item :
         std::filesystem::directory_iterator(scratch.Path() / "config/deeper/autostart")) {
        files.push_back(item.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"Tarvolen.desktop"});
    // The folders made for it are the user's own.
    struct stat info;
    ASSERT_EQ(::stat((scratch.Path() / "config/deeper/autostart").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(XdgLogonStartTest, AnyEntryOfTheNameCountsAndRemovingItAnswersWhetherOneWasThere) {
    EXPECT_FALSE(logonStart.IsRegistered(L"Tarvolen"));
    EXPECT_FALSE(logonStart.Unregister(L"Tarvolen"));
    std::filesystem::create_directories(scratch.Path() / "config/deeper/autostart");
    WriteBytes(entryPath, "written by hand, no desktop entry at all");
    EXPECT_TRUE(logonStart.IsRegistered(L"Tarvolen"));
    EXPECT_FALSE(logonStart.IsRegistered(L"Other"));
    EXPECT_TRUE(logonStart.Unregister(L"Tarvolen"));
    EXPECT_FALSE(logonStart.IsRegistered(L"Tarvolen"));
    EXPECT_FALSE(logonStart.Unregister(L"Tarvolen"));
    // A name that is no file name of the folder is never written.
    EXPECT_FALSE(logonStart.Register(L"../Tarvolen", L"/opt/x", L"/autorun"));
    EXPECT_FALSE(logonStart.Register(L"", L"/opt/x", L"/autorun"));
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "config/deeper/Tarvolen.desktop"));
}

TEST_F(XdgLogonStartTest, FolderFollowsTheXdgRulesAndAFolderInTheWayFailsTheWrite) {
    TempFolder home;
    ScopedEnvironment homeVariable("HOME", home.Path().c_str());
    const std::string underHome = (home.Path() / ".config/autostart/Tarvolen.desktop").string();
    for (const char* value : {static_cast<const char*>(nullptr), "relative/config", ""}) {
        SCOPED_TRACE(value != nullptr ? value : "unset");
        ScopedEnvironment unset("XDG_CONFIG_HOME", value);
        EXPECT_EQ(logonStart.EntryPath(L"Tarvolen"), underHome);
        ASSERT_TRUE(logonStart.Register(L"Tarvolen", L"/opt/x", L"/autorun"));
        EXPECT_TRUE(std::filesystem::is_regular_file(underHome));
        EXPECT_TRUE(logonStart.Unregister(L"Tarvolen"));
    }
    // Something that is not a folder where the autostart folder goes.
    std::filesystem::create_directories(scratch.Path() / "config/deeper");
    WriteBytes((scratch.Path() / "config/deeper/autostart").string(), "a file");
    EXPECT_FALSE(logonStart.Register(L"Tarvolen", L"/opt/x", L"/autorun"));
    EXPECT_FALSE(logonStart.IsRegistered(L"Tarvolen"));
}

}  // namespace
