#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <future>

#include "app/global_module.h"
#include "fakes/fake_platform.h"
#include "ui/forms/private_messages.h"

namespace {

class UpdateCheckerTest : public ::testing::Test {
protected:
    // The log is cleared last, so the entries made while the module starts up don't count in a
    // test.
    void SetUp() override {
        fake.windows.waitForPosts = std::chrono::milliseconds(0);
        module = std::make_unique<CGlobalModule>(fake.platform);
        module->RunEntry(nullptr);  // normal mode: the login window exists
        fake.windows.log.clear();
    }

    // The version file as the downloader stored it.
    void VersionFile(const std::wstring& current, const std::wstring& range = L"<none>") {
        auto& file = fake.profiles.files[versionFile];
        if (current != L"<none>") {
            file[L"version/currentversion"] = current;
        }
        if (range != L"<none>") {
            file[L"version/upgraderange"] = range;
        }
    }
    void LastUpgrade(const std::wstring& version) {
        fake.profiles.files[module->Paths().GetLastUpgradeIniPath()][L"version/lastUpgradeVer"] =
            version;
    }
    // Calls the module's static callback directly, as if the download had just ended. The task
    // lives on this stack frame and is passed by address as an integer, so it is valid only during
    // the call.
    void Finished(std::int32_t taskId, std::int32_t result, const std::wstring& destination) {
        CDownloadTask task;
        task.destination = destination;
        CGlobalModule::OnDownloadEvent(module.get(), taskId, DOWNLOAD_FINISHED, result,
                                       reinterpret_cast<std::intptr_t>(&task));
    }
    // Looks at the queue without running it. The handle is compared too, so a quit message sent to
    // another window doesn't count.
    bool QuitAppPosted() {
        const auto pending = fake.windows.PendingMessages();
        return std::any_of(pending.begin(), pending.end(), [this](const WindowMessage& m) {
            return m.message == WM_QUIT_APP && m.hwnd == module->loginWindow.GetHWND();
        });
    }
    bool LoginVisible() { return fake.windows.IsVisible(module->loginWindow.GetHWND()); }

    // Declared before the module, which is built on fake.platform: members are destroyed in
    // reverse order, so the platform outlives the module.
    FakePlatform fake;
    std::unique_ptr<CGlobalModule> module;
    std::wstring versionFile = NativePath(L"/home/player/AppData/yt_zvqk/Upgrade/app.ini");
};

TEST_F(UpdateCheckerTest, VersionFileOffersOnlyANewerUntriedVersionInRange) {
    struct Case {
        const wchar_t* current;
        const wchar_t* range;
        const wchar_t* lastTried;  // nullptr: no upgrade record
        bool offered;
    };
    const Case cases[] = {
        {L"3.0.0.1", L"<none>", nullptr, true},     {L"3.0.0.0", L"<none>", nullptr, false},
        {L"3.0.1", L"<none>", nullptr, false},  // 301 ranks below 3000
        {L"3.0.0.1", L"<none>", L"3.0.0.1", false}, {L"3.0.0.1", L"<none>", L"3.0.0.0", true},
        {L"3.0.0.2", L"<none>", L"3.0.0.3", false}, {L"3.0.0.1", L"2000-3000", nullptr, true},
        {L"3.0.0.1", L"3001-4000", nullptr, false}, {L"3.0.0.1", L"", nullptr, true},
        {L"<none>", L"<none>", nullptr, false},     {L"new", L"<none>", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current, c.current + std::wcslen(c.current)));
        // Both files persist in the fake, so a case without a range or an upgrade record would
        // otherwise inherit the previous one's.
        fake.profiles.files.erase(versionFile);
        fake.profiles.files.erase(module->Paths().GetLastUpgradeIniPath());
        VersionFile(c.current, c.range);
        if (c.lastTried != nullptr) {
            LastUpgrade(c.lastTried);
        }
        Finished(kVersionFileTask, 0, versionFile);
        // Dropping the queued offer also empties the queue, so the next case counts from zero.
        EXPECT_EQ(fake.windows.DropPendingWork(), c.offered ? 1u : 0u);
    }
}

TEST_F(UpdateCheckerTest, OfferShowsTheNoticeHidesTheWindowsThenFetchesThePackage) {
    // The package fetch waits until the windows have been looked at: a fetch
    // that ended first would bring them back (a failed upgrade shows them).
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    fake.http.beforeStep = [released](const std::string& step) {
        if (step == "session") {
            released.wait();
        }
    };
    VersionFile(L"3.0.0.1");
    Finished(kVersionFileTask, 0, versionFile);
    EXPECT_EQ(module->UpdateChecker().newestVersion, L"3.0.0.1");
    EXPECT_TRUE(fake.windows.messageBoxes.empty());  // nothing shown on the worker
    EXPECT_TRUE(LoginVisible());
    fake.windows.RunMessageLoop(module.get());
    ASSERT_EQ(fake.windows.messageBoxes.size(), 1u);
    EXPECT_EQ(fake.windows.messageBoxes[0], L"检测到最新版本[3.0.0.1]，确认更新！");
    EXPECT_FALSE(LoginVisible());
    EXPECT_EQ(module->downloader->started, 1);  // the package task went to the workers
    release.set_value();
}

TEST_F(UpdateCheckerTest, FailedVersionFileOrOtherTasksDoNothing) {
    VersionFile(L"3.0.0.1");
    Finished(kVersionFileTask, -4, versionFile);
    Finished(kReportTask, 0, L"");
    Finished(7, 0, L"");
    EXPECT_EQ(fake.windows.PendingWork(), 0u);
    EXPECT_FALSE(QuitAppPosted());
    EXPECT_TRUE(module->UpdateChecker().newestVersion.empty());
}

TEST_F(UpdateCheckerTest, ReportRunsEndWhateverTheResult) {
    for (const std::int32_t taskId : {kInstallReportTask, kUninstallReportTask}) {
        for (const std::int32_t result : {0, -2, -4}) {
            Finished(taskId, result, L"");
            EXPECT_TRUE(QuitAppPosted());
            // Running the loop uses up the quit message, so the next pass can't succeed on an old
            // one. The login window is then created anew, as the next quit must be addressed to
            // its handle.
            fake.windows.RunMessageLoop(nullptr);
            module->loginWindow.Create(module->windowClassName, module->title, nullptr);
        }
    }
}

TEST_F(UpdateCheckerTest, VerifiedPackageStartsTheUpgraderRecordsTheVersionAndQuits) {
    module->UpdateChecker().newestVersion = L"3.0.0.1";
    const std::wstring upgrader = module->Paths().GetUpgraderPath();
    Finished(kPackageTask, 0, upgrader);
    EXPECT_EQ(fake.signatures.verified, std::vector<std::wstring>{upgrader});
    EXPECT_EQ(fake.launcher.started, std::vector<std::wstring>{upgrader + L"| /S"});
    EXPECT_EQ(
        fake.profiles.Get(module->Paths().GetLastUpgradeIniPath(), L"version", L"lastUpgradeVer"),
        L"3.0.0.1");
    EXPECT_TRUE(QuitAppPosted());
    EXPECT_EQ(fake.windows.PendingWork(), 0u);
}

TEST_F(UpdateCheckerTest, PackageThatFailsBringsTheWindowsBackAndRecordsNothing) {
    const std::wstring upgrader = module->Paths().GetUpgraderPath();
    struct Case {
        const char* what;
        std::int32_t result;
        bool signatureValid;
        bool starts;
        bool deleted;
    };
    const Case cases[] = {
        {"not fetched", -4, true, true, false},
        {"bad signature", 0, false, true, true},
        {"cannot start", 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.signatures.valid = c.signatureValid;
        fake.launcher.startSucceeds = c.starts;
        fake.files.removed.clear();
        module->UpdateChecker().newestVersion = L"3.0.0.1";
        fake.windows.Show(module->loginWindow.GetHWND(), SW_HIDE);
        Finished(kPackageTask, c.result, upgrader);
        EXPECT_FALSE(fake.profiles.Has(module->Paths().GetLastUpgradeIniPath(), L"version",
                                       L"lastUpgradeVer"));
        EXPECT_FALSE(QuitAppPosted());
        EXPECT_EQ(fake.files.removed.size(), c.deleted ? 1u : 0u);
        fake.windows.RunMessageLoop(module.get());
        EXPECT_TRUE(LoginVisible());
    }
    EXPECT_EQ(fake.launcher.started.size(), 1u);  // only the unstartable one was tried
}

TEST_F(UpdateCheckerTest, UpdateCheckQueuesTheVersionFileOncePerProcess) {
    module->StartUpdateCheck();
    EXPECT_TRUE(module->UpdateChecker().updateCheckStarted);
    EXPECT_EQ(module->downloader->started, 1);
    module->downloader->StopWorkers();
    module->StartUpdateCheck();
    EXPECT_EQ(module->downloader->started, 0);  // the second call did not start them again
}

}  // namespace
