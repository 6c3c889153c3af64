#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "app/global_module.h"
#include "base/build_settings.h"
#include "fakes/fake_platform.h"

namespace {

// The first request line the scripted client received, waiting up to five
// seconds for the worker to send it; empty when none came.
std::string FirstRequest(FakeHttpClient& http) {
    for (int i = 0; i < 500; ++i) {
        for (const std::string& call : http.Calls()) {
            // Searching backwards from position 0 is a test for the prefix. The prefix has nine
            // characters, so the cut at 9 leaves only the request target.
            if (call.rfind("open GET ", 0) == 0) {
                return call.substr(9);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::string();
}

// The reports as the statistics server would see them: the request lines
// that the scripted HTTP client received.
class StatisticsReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Just one identifier is queued, so a test that needs a second new one must queue it
        // itself.
        fake.guids.queue.push_back(
            platform::Guid{0x0123ABCD, 0x4567, 0x89EF, {1, 2, 3, 4, 5, 6, 7, 8}});
    }
    void Start(const std::wstring& switches = L"") {
        fake.system.commandLine = fake.system.moduleFileName + switches;
        module = std::make_unique<CGlobalModule>(fake.platform);
    }
    void Store(const std::wstring& key, const std::wstring& value) {
        fake.profiles.files[fake.SettingsFile()][L"Install/" + key] = value;
    }
    // The marker tells a key that was never written from one that holds empty text.
    std::wstring Stored(const std::wstring& key) {
        return fake.profiles.Has(fake.SettingsFile(), L"Install", key)
                   ? fake.profiles.Get(fake.SettingsFile(), L"Install", key)
                   : L"<missing>";
    }
    // The request lines sent so far, waiting until there are `count` (with
    // count 0: at once).
    std::vector<std::string> Requests(std::size_t count) {
        std::vector<std::string> requests;
        for (int i = 0; i < 500; ++i) {
            // The client lists all calls since its start, so the result is rebuilt in each round;
            // otherwise the same request would be counted again.
            requests.clear();
            for (const std::string& call : fake.http.Calls()) {
                if (call.rfind("open GET ", 0) == 0) {
                    requests.push_back(call.substr(9));
                }
            }
            // With count 0 this holds in the first round. When the time runs out, the requests
            // found so far are returned.
            if (requests.size() >= count) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return requests;
    }
    // Gives the request with this number, counted from 1, or empty text when it did not arrive in
    // time.
    std::string Query(std::size_t count = 1) {
        const auto requests = Requests(count);
        return requests.size() >= count ? requests[count - 1] : "";
    }

    FakePlatform fake;
    // Declared after the platform, so it is destroyed first, while the platform it works with
    // still exists.
    std::unique_ptr<CGlobalModule> module;
};

TEST_F(StatisticsReporterTest, InstallReportFillsTemplateAWithTheRecord) {
    Start(L" /setupsucc");
    module->statistics.ReportInstall();
    const std::string query = Query();
    EXPECT_EQ(Stored(L"GUID"), L"0123ABCD456789EF0102030405060708");
    // The pattern fixes the order of all fields but only the form of the identifiers: ext_4 in
    // upper case, ext_5 in lower case.
    const std::regex expected(
        "/controller/istat\\.controller\\.php\\?item=0926rhf8t2&platform=Pelmor&game_id=313"
        "&ext_1=2&ext_2=Zivevuviz&ext_3=yt_zvqk&ext_4=[0-9A-F]{32}&ext_5=[0-9a-f]{32}"
        "&ext_6=2&browser_type=3000");
    EXPECT_TRUE(std::regex_match(query, expected)) << query;
    // Compares the sent identifier with the stored one, which the pattern cannot do.
    EXPECT_NE(query.find("ext_4=" + Narrow(Stored(L"GUID")) + "&"), std::string::npos);
    // A missing install type counts as 0, and reporting leaves the key unwritten.
    EXPECT_EQ(module->statistics.installType, 0);
    EXPECT_EQ(Stored(L"InstallType"), L"<missing>");  // never written
}

TEST_F(StatisticsReporterTest, EventCodesFollowInstallTypeAndAutorun) {
    struct Case {
        std::wstring switches;
        std::wstring installType;
        bool active;
        std::string code;
    };
    // Install type 1 turns the install code from 2 into 3. An active report gives 4 for an autorun
    // start and 5 otherwise; "/autorunx" still counts as autorun, but the upper-case spelling does
    // not.
    const Case cases[] = {
        {L" /setupsucc", L"1", false, "ext_1=3&"},
        {L" /autorun", L"1", true, "ext_1=4&"},
        {L" /autorunx", L"", true, "ext_1=4&"},
        {L" /AUTORUN", L"", true, "ext_1=5&"},
        {L"", L"", true, "ext_1=5&"},
    };
    for (const Case& c : cases) {
        FakePlatform local;
        local.system.commandLine = local.system.moduleFileName + c.switches;
        // Empty means that the key is left out, not that it is written blank.
        if (!c.installType.empty()) {
            local.profiles.files[local.SettingsFile()][L"Install/InstallType"] = c.installType;
        }
        CGlobalModule start(local.platform);
        if (c.active) {
            start.statistics.ReportActive();
        } else {
            start.statistics.ReportInstall();
        }
        const std::string query = FirstRequest(local.http);
        EXPECT_NE(query.find(c.code), std::string::npos) << query;
    }
}

TEST_F(StatisticsReporterTest, ActiveReportIsSentOncePerProcess) {
    Start();
    module->statistics.ReportActive();
    module->statistics.ReportActive();
    EXPECT_EQ(Requests(1).size(), 1u);
    // Gives a wrongly sent second report time to arrive, since the next call does not wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Requests(0).size(), 1u);
}

TEST_F(StatisticsReporterTest, UninstallPositionTellsWhetherTheInstallWasToday) {
    // The first install time falls on the fake clock's day at another hour, so only the day
    // decides the position. ext_7 is the install day without separators or time.
    for (const auto& [installTime, position] :
         {std::pair{L"2026-12-18 08:00:00", "&position=1&ext_7=20261218"},
          std::pair{L"2015-10-22 14:03:09", "&position=2&ext_7=20151022"}}) {
        FakePlatform local;
        local.system.commandLine = local.system.moduleFileName + L" /uninstallsucc";
        local.profiles.files[local.SettingsFile()][L"Install/InstallTime"] = installTime;
        CGlobalModule start(local.platform);
        start.statistics.ReportUninstall();
        const std::string query = FirstRequest(local.http);
        EXPECT_NE(query.find("&ext_1=6&"), std::string::npos) << query;
        // Compared at the end of the request, so nothing may follow ext_7.
        EXPECT_EQ(query.substr(query.size() - std::string(position).size()), position) << query;
    }
}

TEST_F(StatisticsReporterTest, UrlSkipTextsAreCutAt64AndBeforeTheirFirstAmpersand) {
    Start();
    const std::wstring longText(100, L'a');
    const std::wstring early = L"http://h/p?x=1&y=2";
    const std::wstring late = std::wstring(70, L'b') + L"&z";
    module->ReportUrlSkipOnce(longText, early);
    // The first call has already used up the single report, so these texts are dropped.
    module->ReportUrlSkipOnce(late, L"never sent");
    const std::string query = Query();
    // The 100 letters arrive as 64, and the address loses everything from its ampersand on, which
    // would otherwise start a new request field.
    const std::regex expected(
        "/controller/istat\\.controller\\.php\\?item=ykm3lqey10&platform=Pelmor&game_id=313"
        "&position=[0-9a-f]{32}&ext_1=Zivevuviz&ext_2=yt_zvqk&ext_3=a{64}"
        "&ext_4=http://h/p\\?x=1&ext_7=dts_keap");
    EXPECT_TRUE(std::regex_match(query, expected)) << query;
    EXPECT_TRUE(module->urlSkipReported);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Requests(0).size(), 1u);
}

TEST_F(StatisticsReporterTest, RecordIsMadeOnceAndKeptAcrossProcesses) {
    Start();
    module->statistics.EnsureInstallRecord();
    const std::wstring guid = Stored(L"GUID");
    const std::wstring time = Stored(L"InstallTime");
    EXPECT_TRUE(std::regex_match(Narrow(guid), std::regex("[0-9A-F]{32}")));
    EXPECT_EQ(module->statistics.installGuid, guid);
    const std::size_t writes = fake.profiles.writes.size();
    module->statistics.EnsureInstallRecord();
    // A second call on the same module writes nothing, not even the run counter.
    EXPECT_EQ(fake.profiles.writes.size(), writes);

    // A new module on the same platform plays the next process: it shares the settings file but
    // none of the first module's memory.
    CGlobalModule next(fake.platform);
    next.statistics.EnsureInstallRecord();
    EXPECT_EQ(next.statistics.installGuid, guid);
    EXPECT_EQ(next.statistics.installTime, time);
    EXPECT_EQ(next.statistics.machineUid, module->statistics.machineUid);
    EXPECT_EQ(fake.profiles.writes.size(), writes + 1);  // only the run counter
}

TEST_F(StatisticsReporterTest, PresentGuidWithEmptyInstallTimeWritesOnlyTheTime) {
    Store(L"GUID", L"0123456789ABCDEF0123456789ABCDEF");
    Start(L" /setupsucc");
    Store(L"InstallTime", L"");
    // Clears what was written so far, so the comparison below sees only the writes of the next
    // call.
    fake.profiles.writes.clear();
    module->statistics.EnsureInstallRecord();
    // An install time that is present but blank is filled in, while the existing identifier stays
    // untouched.
    EXPECT_EQ(fake.profiles.writes,
              std::vector<std::wstring>{L"Install/InstallTime=2026-12-18 09:05:07"});
}

TEST_F(StatisticsReporterTest, ReportsGoToTheTemporaryFolderAndEndThroughTheCallback) {
    Start(L" /setupsucc");
    fake.http.contentLength = 2;
    fake.http.body = "ok";
    module->statistics.ReportInstall();
    Query();
    // The worker writes the answer while this thread looks: each look holds
    // the files' lock, and the wait is for the whole answer.
    const auto answer = [this] {
        std::lock_guard<std::recursive_mutex> guard(fake.files.lock);
        const auto found = fake.files.files.find(NativePath(L"/tmp/InstallStat.tmp"));
        return found == fake.files.files.end() ? std::string() : found->second;
    };
    for (int i = 0; i < 500 && answer() != "ok"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(answer(), "ok");
}

}  // namespace

namespace {

// A report's server that accepts and stops answering is given up after a
// minute of silence, as WinINet's receive time-out does; only test builds
// of the end-to-end checks shorten it.
TEST(StatisticsReporterStall, TheShippedBuildWaitsSixtySecondsForASilentServer) {
    EXPECT_EQ(kHttpStallTimeoutSeconds, 60u);
}

// Uses no fixture, because the fixture would queue an identifier and the first attempt here has to
// fail.
TEST(StatisticsReporterWithoutGuid, EmptyIdentifierIsWrittenAndTriedAgainNextTime) {
    FakePlatform fake;
    CGlobalModule first(fake.platform);
    first.statistics.EnsureInstallRecord();
    EXPECT_EQ(fake.profiles.Get(fake.SettingsFile(), L"Install", L"GUID"), L"");
    // Now one can be made, and the blank stored value must not stop the second module from asking
    // for it.
    fake.guids.queue.push_back(platform::Guid{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}});
    CGlobalModule second(fake.platform);
    second.statistics.EnsureInstallRecord();
    // Sixteen bytes at two digits each.
    EXPECT_EQ(second.statistics.installGuid.size(), 32u);
}

}  // namespace
