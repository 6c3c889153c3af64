#include <gtest/gtest.h>

#include "app/global_module.h"
#include "base/build_settings.h"
#include "fakes/fake_platform.h"

namespace {

// Supplies the fixed head of the login address, so that a test spells out just the part from refer
// onwards.
std::wstring Expected(const std::wstring& query) {
    return std::wstring(L"http://") + kGameHost +
           L"/controller/client.php?game_id=313&tpl_type=game&" + query;
}

class LaunchParametersTest : public ::testing::Test {
protected:
    // The fake keeps a value under the joined name, so section Common and key RunCount become
    // Common/RunCount. Values the constructor reads must be stored before the module is built.
    void Store(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
        fake.profiles.files[fake.SettingsFile()][section + L"/" + key] = value;
    }
    // The marker keeps an absent key apart from one that is stored with empty text.
    std::wstring Stored(const std::wstring& section, const std::wstring& key) {
        return fake.profiles.Has(fake.SettingsFile(), section, key)
                   ? fake.profiles.Get(fake.SettingsFile(), section, key)
                   : L"<missing>";
    }
    void CommandLine(const std::wstring& switches) {
        fake.system.commandLine = fake.system.moduleFileName + L" " + switches;
    }

    FakePlatform fake;
};

TEST_F(LaunchParametersTest, FirstNormalStartWritesInstallTimeCountsOneAndAddsRegtimes) {
    CGlobalModule module(fake.platform);
    EXPECT_EQ(Stored(L"Install", L"InstallTime"), L"2026-12-18 09:05:07");
    EXPECT_EQ(Stored(L"Common", L"RunCount"), L"1");
    EXPECT_EQ(module.launch.loginUrl,
              Expected(L"refer=Zivevuviz&uid=yt_zvqk&version=3000&installtime=20261218&runcount=1"
                       L"&curtime=20261218090507&showlogintype=3&regtimes=1"));
    EXPECT_EQ(module.GetLoginUrl(), module.launch.loginUrl);
    // The install time is written before the run counter.
    EXPECT_EQ(fake.profiles.writes,
              (std::vector<std::wstring>{L"Install/InstallTime=2026-12-18 09:05:07",
                                         L"Common/RunCount=1"}));
}

TEST_F(LaunchParametersTest, LaterStartCountsOnWithoutRegtimes) {
    Store(L"Common", L"RunCount", L"41");
    Store(L"Install", L"InstallTime", L"2016-03-09 14:03:07");
    CGlobalModule module(fake.platform);
    EXPECT_EQ(Stored(L"Common", L"RunCount"), L"42");
    EXPECT_EQ(module.launch.runCount, 42);
    EXPECT_EQ(module.launch.loginUrl,
              Expected(L"refer=Zivevuviz&uid=yt_zvqk&version=3000&installtime=20160309&runcount=42"
                       L"&curtime=20261218090507&showlogintype=3"));
}

TEST_F(LaunchParametersTest, ReportAndDesktopStartsAreNotCountedButUninstallIs) {
    struct Case {
        std::wstring switches;
        std::wstring storedAfter;
        int runCount;
    };
    const Case cases[] = {
        {L"/setupsucc", L"41", 0},      {L"/ShowDeskTop", L"41", 0}, {L"/setupsuccess", L"41", 0},
        {L"/uninstallsucc", L"42", 42}, {L"/autorun", L"42", 42},    {L"/SETUPSUCC", L"42", 42},
    };
    for (const Case& c : cases) {
        FakePlatform local;
        local.system.commandLine = local.system.moduleFileName + L" " + c.switches;
        local.profiles.files[local.SettingsFile()][L"Common/RunCount"] = L"41";
        CGlobalModule module(local.platform);
        EXPECT_EQ(local.profiles.Get(local.SettingsFile(), L"Common", L"RunCount"), c.storedAfter)
            << std::string(c.switches.begin(), c.switches.end());
        EXPECT_EQ(module.launch.runCount, c.runCount);
        const bool countsZero = module.launch.loginUrl.find(L"&runcount=0&") != std::wstring::npos;
        EXPECT_EQ(countsZero, c.runCount == 0);
        EXPECT_EQ(module.launch.loginUrl.find(L"regtimes"), std::wstring::npos);
    }
}

TEST_F(LaunchParametersTest, EmptyInstallTimeIsOverwrittenAndAnUnpaddedOneIsCutAsIs) {
    Store(L"Install", L"InstallTime", L"");
    {
        CGlobalModule module(fake.platform);
        EXPECT_EQ(Stored(L"Install", L"InstallTime"), L"2026-12-18 09:05:07");
    }
    FakePlatform local;
    local.profiles.files[local.SettingsFile()][L"Install/InstallTime"] = L"2015-1-5 9:00:00";
    CGlobalModule module(local.platform);
    EXPECT_NE(module.launch.loginUrl.find(L"&installtime=201515 9&"), std::wstring::npos);
}

TEST_F(LaunchParametersTest, SettingsAreReadIntoTheModuleAndGoIntoTheQueryUnchanged) {
    Store(L"Common", L"Refer", L"a&b=c #d");
    Store(L"Common", L"UID", L"u1");
    Store(L"Common", L"TopMost", L"1");
    Store(L"Common", L"VersionCheck", L"http://v/app.ini");
    Store(L"Common", L"VersionDownLoad", L"http://v/p.exe");
    CGlobalModule module(fake.platform);
    EXPECT_EQ(module.launch.refer, L"a&b=c #d");
    EXPECT_EQ(module.launch.uid, L"u1");
    EXPECT_EQ(module.launch.topMost, 1);
    EXPECT_EQ(module.launch.versionCheckUrl, L"http://v/app.ini");
    EXPECT_EQ(module.launch.versionDownloadUrl, L"http://v/p.exe");
    EXPECT_NE(module.launch.loginUrl.find(L"?game_id=313&tpl_type=game&refer=a&b=c #d&uid=u1&"),
              std::wstring::npos);
}

TEST_F(LaunchParametersTest, UpdateAddressesDefaultToTheDownloadHost) {
    CGlobalModule module(fake.platform);
    EXPECT_EQ(module.launch.versionCheckUrl,
              std::wstring(L"http://") + kDownloadHost + L"/Xq/qk/official/app.ini");
    EXPECT_EQ(module.launch.versionDownloadUrl,
              std::wstring(L"http://") + kDownloadHost + L"/Xq/qk/official/Xqqk.exe");
    EXPECT_EQ(module.launch.topMost, 0);
}

TEST_F(LaunchParametersTest, LongSettingValuesAreCutTo259Characters) {
    Store(L"Common", L"VersionCheck", std::wstring(300, L'v'));
    CGlobalModule module(fake.platform);
    EXPECT_EQ(module.launch.versionCheckUrl, std::wstring(259, L'v'));
}

TEST_F(LaunchParametersTest, UnwritableSettingsCountTheSameNumberAgain) {
    fake.profiles.readOnly = true;
    for (int start = 0; start < 2; ++start) {
        CGlobalModule module(fake.platform);
        EXPECT_EQ(module.launch.runCount, 1);
        EXPECT_NE(module.launch.loginUrl.find(L"&regtimes=1"), std::wstring::npos);
    }
}

TEST_F(LaunchParametersTest, ClockThatCannotConvertGivesEmptyTimes) {
    fake.clock.valid = false;
    CGlobalModule module(fake.platform);
    EXPECT_NE(module.launch.loginUrl.find(L"&installtime=&runcount=1&curtime=&showlogintype=3"),
              std::wstring::npos);
}

TEST_F(LaunchParametersTest, RunCountIsCountedOncePerProcess) {
    CGlobalModule module(fake.platform);
    // The constructor has already counted this start. Later calls return that number, and the
    // stored counter must not move either.
    EXPECT_EQ(module.GetRunCount(), 1);
    EXPECT_EQ(module.GetRunCount(), 1);
    EXPECT_EQ(Stored(L"Common", L"RunCount"), L"1");
}

}  // namespace

namespace {

TEST_F(LaunchParametersTest, PayUrlTakesTheCurrentServerAndPlayerUnchanged) {
    CGlobalModule module(fake.platform);
    const std::wstring base = std::wstring(L"http://") + kPayHost + L"/select.php?gamename=qk";
    // With no server or player set, both parameters are present but empty.
    EXPECT_EQ(module.GetPayUrl(), base + L"&gameserver=&username=");
    module.gameServer = L"12";
    module.userName = L"玩家 a&b=%s";
    // The address is put together anew on each call, so the changed fields show up at once. The %s
    // comes through as plain text, and nothing is escaped.
    EXPECT_EQ(module.GetPayUrl(), base + L"&gameserver=12&username=玩家 a&b=%s");
}

TEST_F(LaunchParametersTest, ActivationMarkIsTheSettingActiveCountOfOne) {
    CGlobalModule module(fake.platform);
    EXPECT_FALSE(module.IsActivated());
    module.MarkActivated();
    EXPECT_EQ(Stored(L"Common", L"ActiveCount"), L"1");
    EXPECT_TRUE(module.IsActivated());
    // The mark is compared with 1 and is not a counter, so 2 means not activated. The changed
    // setting is noticed by the same module because it is read on each call.
    Store(L"Common", L"ActiveCount", L"2");
    EXPECT_FALSE(module.IsActivated());
}

TEST_F(LaunchParametersTest, CompanionProgramStartsOnlyWhenItIsInTheDataFolder) {
    CGlobalModule module(fake.platform);
    // The companion's path does not exist yet, so the call does nothing; after the path is added,
    // the same call opens it once.
    module.LaunchIconAnimate();
    EXPECT_TRUE(fake.launcher.opened.empty());
    const std::wstring companion = NativePath(L"/home/player/AppData/yt_zvqk/iconAnimate.exe");
    fake.files.folders.insert(companion);  // the fake knows paths, not kinds
    module.LaunchIconAnimate();
    EXPECT_EQ(fake.launcher.opened, std::vector<std::wstring>{companion});
}

TEST_F(LaunchParametersTest, ReferAndUidAreCopiesOfTheSettings) {
    Store(L"Common", L"Refer", L"r1");
    Store(L"Common", L"UID", L"u1");
    CGlobalModule module(fake.platform);
    EXPECT_EQ(module.GetRefer(), L"r1");
    EXPECT_EQ(module.GetUid(), L"u1");
}

}  // namespace
