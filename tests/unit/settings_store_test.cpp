/*
 * Checks that the settings store sends reads and writes to the right file and limits what it reads
 * back. An empty file argument selects the settings file beside the program, and any other path is
 * used as given.
 */
#include <gtest/gtest.h>

#include "app/settings_store.h"
#include "fakes/fake_platform.h"

namespace {

TEST(SettingsStore, EmptyFileArgumentMeansTheSettingsFileBesideTheProgram) {
    FakePlatform fake;
    CAppPaths paths(fake.system, fake.files);
    CSettingsStore store(fake.profiles, paths);
    store.WriteIniString(L"Common", L"Refer", L"abc", L"");
    EXPECT_EQ(fake.profiles.Get(fake.SettingsFile(), L"Common", L"Refer"), L"abc");
    EXPECT_EQ(store.ReadIniString(L"Common", L"Refer", L"d", L""), L"abc");

    const std::wstring other = NativePath(L"/elsewhere/LastUpgrade.ini");
    store.WriteIniString(L"version", L"lastUpgradeVer", L"3.0.0.1", other);
    EXPECT_EQ(store.ReadIniString(L"version", L"lastUpgradeVer", L"", other), L"3.0.0.1");
    // The value went to the other file only, so the default comes back here.
    EXPECT_EQ(store.ReadIniString(L"version", L"lastUpgradeVer", L"none", L""), L"none");
    EXPECT_EQ(store.ReadIniInt(L"Common", L"Missing", 7, L""), 7);
}

TEST(SettingsStore, ReadValuesEndAtTheirFirstNulAndAt259Characters) {
    FakePlatform fake;
    CAppPaths paths(fake.system, fake.files);
    CSettingsStore store(fake.profiles, paths);
    // The stored 300 characters are cut on reading, not refused.
    fake.profiles.files[fake.SettingsFile()][L"S/long"] = std::wstring(300, L'a');
    // The explicit length keeps the zero character and the text behind it in the stored value.
    fake.profiles.files[fake.SettingsFile()][L"S/nul"] = std::wstring(L"ab\0cd", 5);
    EXPECT_EQ(store.ReadIniString(L"S", L"long", L"", L"").size(), 259u);
    EXPECT_EQ(store.ReadIniString(L"S", L"nul", L"", L""), L"ab");
}

}  // namespace
