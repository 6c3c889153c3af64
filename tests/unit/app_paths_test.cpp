#include <gtest/gtest.h>

#include "base/app_paths.h"
#include "fakes/fake_platform.h"

namespace {

class AppPathsTest : public ::testing::Test {
protected:
    // Must stay declared before paths, which is built from its members. Tests change these fields
    // later and expect paths to see the new values.
    FakePlatform fake;
    CAppPaths paths{fake.system, fake.files};
};

TEST_F(AppPathsTest, ModuleFolderKeepsTheLastSeparatorAndSettingsFileLiesInIt) {
    EXPECT_EQ(paths.GetModuleFolder(), NativePath(L"/games/Tarvolen/"));
    EXPECT_EQ(paths.GetSettingsFilePath(), NativePath(L"/games/Tarvolen/Vantel.ini"));
    // A module name without a separator has no folder part, so the answer is empty. This also
    // shows that the module name is read again and not kept from the calls above.
    fake.system.moduleFileName = L"XqVantel.exe";
    EXPECT_EQ(paths.GetModuleFolder(), L"");
}

TEST_F(AppPathsTest, SettingsFileMovesToTheConfigurationFolderOnlyWhenTheOwnFolderIsReadOnly) {
    const std::wstring own = NativePath(L"/games/Tarvolen/");
    const std::wstring beside = NativePath(L"/games/Tarvolen/Vantel.ini");
    const std::wstring inConfig = NativePath(L"/home/player/.config/tarvolen/Vantel.ini");
    struct Case {
        std::wstring config;
        bool ownFolderWritable;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"", true, beside},   // a system without a configuration folder (Windows)
        {L"", false, beside},  // ... keeps the file beside the program even there
        {NativePath(L"/home/player/.config"), true, beside},
        {NativePath(L"/home/player/.config"), false, inConfig},
        {NativePath(L"/home/player/.config/"), false, inConfig},
    };
    // One paths object serves the whole table, so a row passes only if the choice made for the row
    // before it was not kept.
    for (const Case& c : cases) {
        fake.system.config = c.config;
        // Without this, the read-only mark set by the second row would still hold in the third,
        // which expects a writable folder.
        fake.files.readOnlyFolders.clear();
        if (!c.ownFolderWritable) {
            fake.files.readOnlyFolders.insert(own);
        }
        EXPECT_EQ(paths.GetSettingsFilePath(), c.expected)
            << "config '" << std::string(c.config.begin(), c.config.end()) << "' writable "
            << c.ownFolderWritable;
    }
    // The folder is made for the settings store, and the choice is made
    // again at every call: a folder that becomes writable is used again.
    EXPECT_TRUE(fake.files.folders.count(NativePath(L"/home/player/.config/tarvolen")));
    // The last row left a configuration folder set and the own folder read-only, so lifting that
    // mark is the only change behind the new answer.
    fake.files.readOnlyFolders.clear();
    EXPECT_EQ(paths.GetSettingsFilePath(), beside);
}

TEST_F(AppPathsTest, UpgradePathsHaveExactlyOneSeparatorBetweenParts) {
    EXPECT_EQ(paths.GetAppDataFolder(), NativePath(L"/home/player/AppData/yt_zvqk/"));
    EXPECT_EQ(paths.GetUpgradeFolder(), NativePath(L"/home/player/AppData/yt_zvqk/Upgrade/"));
    EXPECT_EQ(paths.GetUpgraderPath(),
              NativePath(L"/home/player/AppData/yt_zvqk/Upgrade/XqVantelUpgrade.exe"));
    EXPECT_EQ(paths.GetLastUpgradeIniPath(),
              NativePath(L"/home/player/AppData/yt_zvqk/Upgrade/LastUpgrade.ini"));
    fake.system.appData = NativePath(L"/home/player/AppData/");
    // A new object is needed here: the first has already kept its data folder and would not notice
    // the changed setting.
    CAppPaths withSeparator(fake.system, fake.files);
    EXPECT_EQ(withSeparator.GetAppDataFolder(), NativePath(L"/home/player/AppData/yt_zvqk/"));
}

TEST_F(AppPathsTest, UpgradeFolderIsMadeAgainButTheCachedDataFolderIsNot) {
    // This first call makes both folders and fills the cache; the erasures below then leave a
    // cached path whose folder is gone.
    paths.GetUpgradeFolder();
    EXPECT_TRUE(fake.files.folders.count(NativePath(L"/home/player/AppData/yt_zvqk/Upgrade")));
    fake.files.folders.erase(NativePath(L"/home/player/AppData/yt_zvqk/Upgrade"));
    fake.files.folders.erase(NativePath(L"/home/player/AppData/yt_zvqk"));

    // Answered from the cache, so the missing folder is not made again.
    paths.GetAppDataFolder();
    EXPECT_FALSE(fake.files.folders.count(NativePath(L"/home/player/AppData/yt_zvqk")));
    // The upgrader path goes through the upgrade folder, which makes the whole tree again, the
    // parent included.
    paths.GetUpgraderPath();
    EXPECT_TRUE(fake.files.folders.count(NativePath(L"/home/player/AppData/yt_zvqk")));
    EXPECT_TRUE(fake.files.folders.count(NativePath(L"/home/player/AppData/yt_zvqk/Upgrade")));
}

TEST_F(AppPathsTest, DataFolderFallsBackToTheTemporaryFolderWhenTheSystemKnowsNone) {
    // Has to come before the first call, because a data folder once found is kept.
    fake.system.appData.clear();
    EXPECT_EQ(paths.GetAppDataFolder(), NativePath(L"/tmp/yt_zvqk/"));
}

TEST_F(AppPathsTest, TemporaryFolderIsCachedOnFirstUse) {
    EXPECT_EQ(paths.GetTempFolder(), NativePath(L"/tmp/"));
    fake.system.temp = NativePath(L"/elsewhere/");
    EXPECT_EQ(paths.GetTempFolder(), NativePath(L"/tmp/"));
}

TEST_F(AppPathsTest, CreateDirectoryTreeMakesEachMissingFolderInOrder) {
    EXPECT_TRUE(paths.CreateDirectoryTree(NativePath(L"/games/a/b/c")));
    EXPECT_EQ(fake.files.created,
              (std::vector<std::wstring>{NativePath(L"/games/a"), NativePath(L"/games/a/b"),
                                         NativePath(L"/games/a/b/c")}));
    // A trailing separator is accepted, and a tree that already exists counts as success. An empty
    // path is a failure.
    EXPECT_TRUE(paths.CreateDirectoryTree(NativePath(L"/games/a/b/c/")));
    EXPECT_FALSE(paths.CreateDirectoryTree(L""));
}

TEST_F(AppPathsTest, CreateDirectoryTreeStopsAtTheFirstFolderThatCannotBeMade) {
    fake.files.refuse.insert(NativePath(L"/games/x"));
    // The refusal of x ends the walk, so y is not tried and nothing is recorded as created.
    EXPECT_FALSE(paths.CreateDirectoryTree(NativePath(L"/games/x/y/")));
    EXPECT_TRUE(fake.files.created.empty());
    // A name without a separator is a tree of one folder and succeeds or fails on that folder
    // alone.
    fake.files.refuse.insert(L"single");
    EXPECT_FALSE(paths.CreateDirectoryTree(L"single"));
    EXPECT_TRUE(paths.CreateDirectoryTree(L"other"));
}

}  // namespace
