/*
 * Checks a table search for netbar software that looks at registry keys and running process names.
 * A pass walks the rows in order and gives the code of the first match, or -1 when there is none.
 * The fake registry and process list record what was asked, so the tests can check the order, the
 * access rights and the number of snapshots as well as the result.
 */
#include <gtest/gtest.h>

#include "fakes/fake_machine.h"
#include "telemetry/netbar_detection.h"

namespace {

// Both fakes start empty, so a pass matches nothing until a test fills them.
struct NetbarFixture : ::testing::Test {
    std::int32_t Detect() { return DetectNetbarSoftware(registry, processes); }
    FakeRegistry registry;
    FakeProcessList processes;
};

TEST_F(NetbarFixture, ChecksEveryRowInOrderWithExactNamesWhenNothingMatches) {
    EXPECT_EQ(Detect(), -1);
    // The keys exactly as written, leading backslashes included.
    const std::vector<std::wstring> keys = {
        L"SOFTWARE\\Hintsoft\\PubwinClient",
        L"SOFTWARE\\Hintsoft\\pubwin",
        L"SOFTWARE\\Sicent\\wx2004Clt",
        L"SOFTWARE\\MpSoft\\smenu",
        L"SOFTWARE\\Microsoft\\jingzu",
        L"SOFTWARE\\iCafe8",
        L"SOFTWARE\\Goyoo\\i8desk",
        L"SOFTWARE\\Hintsoft1\\XunShanPro",
        L"SOFTWARE\\SyncExpertNetBar",
        L"SOFTWARE\\EYOOCLIENTSTATUS",
        L"SOFTWARE\\Richtech",
        L"SOFTWARE\\杭州顺网信息技术有限公司\\网维大师蝌蚪娱乐平台",
        L"SOFTWARE\\Sicent\\WxAdv",
        L"SOFTWARE\\Grabsun\\Netsense",
        L"SOFTWARE\\MpSoft\\scon",
        L"SOFTWARE\\MpSoft\\VOD",
        L"\\QvodNetBar\\install",
        L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\网升游戏更新客户端",
    };
    // Since no row matched, the pass ran to the end and the list holds every key of the table; a
    // moved, added or respelled key fails here.
    EXPECT_EQ(registry.opened, keys);
    for (const std::uint32_t access : registry.accesses) {
        // The 32-bit flag makes a 64-bit build look in the same registry view as a 32-bit one.
        EXPECT_EQ(access, platform::kKeyQueryValue | platform::kKeyWow64_32Key);
    }
    // One snapshot serves all eleven process rows of the pass.
    EXPECT_EQ(processes.snapshots, 1);

    std::vector<std::wstring> rows;
    for (const NetbarCheck& check : kNetbarChecks) {
        rows.push_back(check.name);
    }
    // Indexes count from zero over key and process rows together, so a row inserted earlier in the
    // table shifts these checks.
    EXPECT_EQ(rows[14], L"娱乐中心.exe");
    EXPECT_EQ(rows[15], L"网吧游戏外挂总管管理器.exe");
    EXPECT_EQ(rows[18], L"网吧游戏管理专家2006.exe");
}

TEST_F(NetbarFixture, GivesTheCodeOfTheFirstMatchingRow) {
    struct Case {
        std::vector<std::wstring> keys;
        std::vector<std::wstring> processes;
        std::int32_t code;
    };
    // Codes are not row numbers: two process names share code 20, and 0 is a real match, which is
    // why a miss must be -1. In the first case both keys exist and the earlier row wins with 1.
    const Case cases[] = {
        {{L"SOFTWARE\\Sicent\\wx2004Clt", L"SOFTWARE\\MpSoft\\smenu"}, {}, 1},
        {{L"SOFTWARE\\iCafe8"}, {}, 6},
        {{L"SOFTWARE\\Hintsoft\\pubwin"}, {}, 0},
        {{}, {L"QQmenu.exe"}, 20},
        {{}, {L"Txwu.exe"}, 20},
        {{}, {L"explorer.exe", L"娱乐中心.exe"}, 17},
        {{}, {L"DeepinStatus.exe"}, 35},
        {{L"SOFTWARE\\MpSoft\\VOD"}, {L"wbc.exe"}, 26},  // row 22 comes before row 24
        {{L"SOFTWARE\\MpSoft\\scon"}, {L"wbc.exe"}, 24},
        {{L"\\QvodNetBar\\install"}, {}, 32},
        {{L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\网升游戏更新客户端"},
         {},
         36},
        // Names match exactly: no other case, no path, no missing backslash.
        {{}, {L"qqmenu.exe", L"QQMENU.EXE", L"C:\\Cafe\\QQmenu.exe", L"QQmenu"}, -1},
        {{L"QvodNetBar\\install", L"software\\icafe8"}, {}, -1},
    };
    for (const Case& c : cases) {
        registry.keys32.clear();
        for (const std::wstring& key : c.keys) {
            // Indexing is enough to create the key with its default, readable state.
            registry.keys32[key];
        }
        processes.names = c.processes;
        EXPECT_EQ(Detect(), c.code) << (c.keys.empty() ? "" : "key case") << c.code;
    }
}

TEST_F(NetbarFixture, KeysThatRefuseQueryingAndFailedSnapshotsDoNotCount) {
    // The key exists, but opening it for querying is refused, so its row is passed over like a
    // missing one.
    registry.keys32[L"SOFTWARE\\iCafe8"].queryAllowed = false;
    processes.names = {L"QQmenu.exe"};
    processes.available = false;
    EXPECT_EQ(Detect(), -1);
    // No key handle may stay open after a pass.
    EXPECT_EQ(registry.openNow, 0);

    processes.available = true;
    EXPECT_EQ(Detect(), 20);
}

TEST_F(NetbarFixture, KeysAreLookedForWhereA32BitProgramSeesThem) {
    // The same key in the 32-bit view would give 6.
    registry.keys[L"SOFTWARE\\iCafe8"];
    EXPECT_EQ(Detect(), -1) << "the 64-bit view is not the table's";
    registry.keys32[L"SOFTWARE\\Richtech"];
    EXPECT_EQ(Detect(), 12);
}

TEST_F(NetbarFixture, NothingIsCached) {
    processes.names = {L"Txwu.exe"};
    EXPECT_EQ(Detect(), 20);
    // The second pass sees the process gone only because it takes a new snapshot.
    processes.names.clear();
    EXPECT_EQ(Detect(), -1);
    EXPECT_EQ(processes.snapshots, 2) << "one snapshot for each call";
}

}  // namespace
