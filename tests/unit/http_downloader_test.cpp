#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "base/guid_text.h"
#include "base/thread_registry.h"
#include "fakes/fake_platform.h"
#include "net/http_downloader.h"

namespace {

using namespace std::chrono_literals;

// The stop waits only 100 ms for a worker before letting it go.
const CHttpDownloader::Timing kQuickLetGo{10000ms, 100ms};

// A task routine that records which tasks it got and holds each one until
// the test opens the gate (or, when it obeys stops, the worker is stopped).
class GatedRoutine {
public:
    explicit GatedRoutine(bool obeysStop = true) : m_obeysStop(obeysStop) {}

    CDownloadQueue::TaskRoutine Routine() {
        return [this](const DownloadWorkerState& worker, std::unique_ptr<CDownloadTask> task) {
            std::unique_lock<std::mutex> guard(m_lock);
            m_taken.push_back(task->taskId);
            ++m_running;
            m_changed.notify_all();
            while (!m_open && !(m_obeysStop && worker.StopRequested())) {
                m_changed.wait_for(guard, 10ms);
            }
            --m_running;
            m_sawLetGo = worker.IsLetGo();
            m_changed.notify_all();
            if (m_onTask) {
                auto onTask = m_onTask;
                guard.unlock();
                onTask(*task);
            }
        };
    }

    void Open() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_open = true;
        m_changed.notify_all();
    }

    // Waits until count tasks were taken and running tasks are as given.
    bool WaitFor(std::size_t taken, int running) {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, 5s,
                                  [&] { return m_taken.size() == taken && m_running == running; });
    }

    std::vector<std::int32_t> Taken() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_taken;
    }

    bool SawLetGo() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_sawLetGo;
    }

    std::function<void(const CDownloadTask&)> m_onTask;

private:
    bool m_obeysStop;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::int32_t> m_taken;
    int m_running = 0;
    bool m_open = false;
    bool m_sawLetGo = false;
};

CDownloadTask TaskWithId(std::int32_t id) {
    CDownloadTask task;
    task.url = L"http://example.test/" + std::to_wstring(id);
    task.taskId = id;
    return task;
}

TEST(HttpDownloader, StartsTwoWorkersOnDemandAndOnlyOnce) {
    GatedRoutine routine;
    const std::size_t before = CThreadRegistry::Instance().LiveCount();
    {
        CHttpDownloader downloader(routine.Routine(), CHttpDownloader::Timing{});
        EXPECT_EQ(downloader.started, 0);
        EXPECT_EQ(downloader.AddTask(TaskWithId(1)), 1);
        EXPECT_EQ(downloader.PendingCount(), 1u) << "queuing does not start the workers";
        EXPECT_EQ(downloader.StartWorkers(), 1);
        EXPECT_EQ(downloader.started, 1);
        EXPECT_EQ(CThreadRegistry::Instance().LiveCount(), before + 2);
        EXPECT_EQ(downloader.StartWorkers(), 1);
        EXPECT_EQ(CThreadRegistry::Instance().LiveCount(), before + 2);
        EXPECT_TRUE(routine.WaitFor(1, 1)) << "a task queued earlier is taken at start";
        routine.Open();
        EXPECT_TRUE(routine.WaitFor(1, 0));
        downloader.StopWorkers();
        EXPECT_EQ(downloader.started, 0);
        EXPECT_EQ(CThreadRegistry::Instance().LiveCount(), before);
        EXPECT_EQ(downloader.StartWorkers(), 1) << "a stopped pool can start again";
    }
    EXPECT_EQ(CThreadRegistry::Instance().LiveCount(), before);
}

TEST(HttpDownloader, RunsTwoTasksAtATimeAndTheRestInQueueOrder) {
    GatedRoutine routine;
    CHttpDownloader downloader(routine.Routine(), CHttpDownloader::Timing{});
    downloader.StartWorkers();
    for (std::int32_t id = 0; id < 5; ++id) {
        downloader.AddTask(TaskWithId(id));
    }
    ASSERT_TRUE(routine.WaitFor(2, 2));
    EXPECT_EQ(downloader.PendingCount(), 3u) << "queued tasks wait for a busy worker";
    const auto first = routine.Taken();
    EXPECT_EQ(std::set<std::int32_t>(first.begin(), first.end()), (std::set<std::int32_t>{0, 1}));
    routine.Open();
    ASSERT_TRUE(routine.WaitFor(5, 0));
    const auto all = routine.Taken();
    EXPECT_EQ(std::set<std::int32_t>(all.begin() + 2, all.end()),
              (std::set<std::int32_t>{2, 3, 4}));
}

TEST(HttpDownloader, AWorkerCanQueueAFollowUpTask) {
    GatedRoutine routine;
    routine.Open();
    CHttpDownloader downloader(routine.Routine(), CHttpDownloader::Timing{});
    routine.m_onTask = [&downloader](const CDownloadTask& task) {
        if (task.taskId == 0) {
            downloader.AddTask(TaskWithId(1));
        }
    };
    downloader.StartWorkers();
    downloader.AddTask(TaskWithId(0));
    EXPECT_TRUE(routine.WaitFor(2, 0));
    EXPECT_EQ(routine.Taken(), (std::vector<std::int32_t>{0, 1}));
}

TEST(HttpDownloader, FinishingRunsEveryQueuedTaskAndEndsTheWorkersWithoutTheirIdleWait) {
    GatedRoutine routine;
    routine.Open();
    const std::size_t before = CThreadRegistry::Instance().LiveCount();
    // An idle wait no test outlasts: finishing must not sit it out.
    CHttpDownloader downloader(routine.Routine(), CHttpDownloader::Timing{3600s, 5000ms});
    routine.m_onTask = [&downloader](const CDownloadTask& task) {
        if (task.taskId == 2) {
            downloader.AddTask(TaskWithId(9));
        }
    };
    for (std::int32_t id = 0; id < 3; ++id) {
        downloader.AddTask(TaskWithId(id));
    }
    ASSERT_EQ(downloader.StartWorkers(), 1);
    downloader.FinishWorkers();
    const auto taken = routine.Taken();
    EXPECT_EQ(std::set<std::int32_t>(taken.begin(), taken.end()),
              (std::set<std::int32_t>{0, 1, 2, 9}))
        << "a task queued by a running one is run too";
    EXPECT_EQ(downloader.started, 0);
    EXPECT_EQ(downloader.PendingCount(), 0u);
    EXPECT_EQ(CThreadRegistry::Instance().LiveCount(), before) << "every worker has ended";
    EXPECT_FALSE(routine.SawLetGo());
}

TEST(HttpDownloader, DestructionStopsBusyWorkersAndDropsQueuedTasks) {
    GatedRoutine routine;
    {
        CHttpDownloader downloader(routine.Routine(), CHttpDownloader::Timing{});
        downloader.StartWorkers();
        for (std::int32_t id = 0; id < 4; ++id) {
            downloader.AddTask(TaskWithId(id));
        }
        ASSERT_TRUE(routine.WaitFor(2, 2));
    }
    EXPECT_EQ(routine.Taken().size(), 2u) << "the two queued tasks never ran";
    EXPECT_FALSE(routine.SawLetGo()) << "both workers ended within their stop wait";
}

TEST(HttpDownloader, AWorkerThatDoesNotEndIsLetGoAndOutlivesTheDownloader) {
    GatedRoutine routine(false);
    const auto start = std::chrono::steady_clock::now();
    {
        CHttpDownloader downloader(routine.Routine(), kQuickLetGo);
        downloader.StartWorkers();
        downloader.AddTask(TaskWithId(0));
        downloader.AddTask(TaskWithId(1));
        ASSERT_TRUE(routine.WaitFor(2, 2));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << "shutdown did not wait on";
    // The workers now finish their tasks against the downloader's shared
    // state; the sanitizers would see any use of freed memory.
    routine.Open();
    EXPECT_TRUE(routine.WaitFor(2, 0));
    EXPECT_TRUE(routine.SawLetGo());
    std::this_thread::sleep_for(100ms);
}

// Waits until the condition holds, at most 5 s.
template <typename Condition>
bool WaitFor(Condition holds) {
    for (int i = 0; i < 500 && !holds(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    return holds();
}

bool WaitUntil(const std::atomic<bool>& flag) {
    return WaitFor([&flag] { return flag.load(); });
}

// Until the last worker using what the weak pointer watches has ended.
bool WaitUntilReleased(const std::weak_ptr<CGuidText>& watch) {
    return WaitFor([&watch] { return watch.expired(); });
}

// Slow completion callbacks at shutdown: one already running (the package
// check and launch take a while) returns before the downloader is gone, even
// past the stop wait, and none starts once its destruction has begun, not
// even on a worker that is still within its stop wait.
TEST(HttpDownloader, ShutdownWaitsForARunningCallbackAndStartsNoneAfter) {
    FakePlatform fake;
    fake.http.contentLength = 0;
    CGuidText guids{fake.guids};
    const DownloadServices services{fake.http, fake.files, guids, fake.clock};
    struct Record {
        std::atomic<bool> inSlowCallback{false};
        std::atomic<bool> slowCallbackDone{false};
        std::atomic<bool> secondTaken{false};
        std::atomic<bool> releaseSecond{false};
        std::atomic<bool> secondDone{false};
        std::atomic<int> secondEvents{0};
    } record;
    auto onEvent = [](void* context, std::int32_t taskId, std::int32_t event, std::int32_t,
                      std::intptr_t) {
        auto& r = *static_cast<Record*>(context);
        if (taskId == 2) {
            ++r.secondEvents;
        } else if (event == DOWNLOAD_FINISHED) {
            r.inSlowCallback = true;
            std::this_thread::sleep_for(400ms);
            r.slowCallbackDone = true;
        }
    };
    auto routine = [&](const DownloadWorkerState& worker, std::unique_ptr<CDownloadTask> task) {
        const bool second = task->taskId == 2;
        if (second) {
            // Held here, deaf to the stop, until shutdown has begun.
            record.secondTaken = true;
            WaitUntil(record.releaseSecond);
        }
        RunTask(services, worker, std::move(task));
        if (second) {
            record.secondDone = true;
        }
    };
    auto downloader = std::make_unique<CHttpDownloader>(routine, kQuickLetGo);
    downloader->StartWorkers();
    CDownloadTask task;
    task.url = L"http://example.test/report";
    task.callback = onEvent;
    task.callbackContext = &record;
    task.taskId = 1;
    downloader->AddTask(task);
    ASSERT_TRUE(WaitUntil(record.inSlowCallback));
    task.taskId = 2;
    downloader->AddTask(task);
    ASSERT_TRUE(WaitUntil(record.secondTaken));

    std::thread releaser([&] {
        std::this_thread::sleep_for(50ms);
        record.releaseSecond = true;
    });
    downloader.reset();
    EXPECT_TRUE(record.slowCallbackDone) << "the running callback outlived the downloader";
    releaser.join();
    EXPECT_TRUE(WaitUntil(record.secondDone));
    EXPECT_EQ(record.secondEvents.load(), 0) << "a callback started during shutdown";
}

// What owns the services (the module's GUID maker, say) lives on as long as
// a worker that was let go still runs a task with them.
TEST(HttpDownloader, TheServicesOwnerLivesAsLongAsALetGoWorker) {
    FakePlatform fake;
    fake.http.contentLength = 0;
    std::atomic<bool> sending{false};
    std::atomic<bool> release{false};
    fake.http.beforeStep = [&](const std::string& step) {
        if (step == "send") {
            sending = true;
            WaitUntil(release);  // a network call that ignores the stop
        }
    };
    auto guids = std::make_shared<CGuidText>(fake.guids);
    const std::weak_ptr<CGuidText> watch = guids;
    {
        CHttpDownloader downloader(DownloadServices{fake.http, fake.files, *guids, fake.clock},
                                   guids, kQuickLetGo);
        guids.reset();
        downloader.StartWorkers();
        CDownloadTask task;
        task.url = L"http://example.test/stuck";
        downloader.AddTask(task);
        ASSERT_TRUE(WaitUntil(sending));
    }
    EXPECT_FALSE(watch.expired()) << "the let-go worker still uses it";
    release = true;
    EXPECT_TRUE(WaitUntilReleased(watch)) << "kept after the last worker ended";
}

// Steps of the scripted client that block, as a network call that ignores
// the stop does, until the test releases them: the n-th "send" or "read"
// over all requests.
class BlockedSteps {
public:
    BlockedSteps(FakeHttpClient& http, std::set<std::pair<std::string, int>> blocked)
        : m_blocked(std::move(blocked)) {
        http.beforeStep = [this](const std::string& step) {
            std::unique_lock<std::mutex> guard(m_lock);
            const int count = ++m_counts[step];
            if (m_blocked.count({step, count}) == 0) {
                return;
            }
            ++m_waiting;
            m_changed.notify_all();
            m_changed.wait(guard, [this] { return m_released; });
        };
    }

    bool WaitForBlocked(int count) {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, 5s, [&] { return m_waiting == count; });
    }

    void Release() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::set<std::pair<std::string, int>> m_blocked;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::map<std::string, int> m_counts;
    int m_waiting = 0;
    bool m_released = false;
};

// A worker that shutdown lets go while it is blocked in the network may
// never come back to remove its partial file, so shutdown removes it: the
// file of the attempt in progress and the one an earlier attempt left, but
// never a file that was asked to be kept, and never a finished download.
TEST(HttpDownloader, AWorkerLetGoInABlockedCallLeavesNoPartialFile) {
    struct Case {
        const char* name;
        std::uint32_t announced;  // the body's length header
        std::size_t sent;         // bytes the server sends of it
        std::int32_t retryCount;
        std::int32_t deleteOnFailure;
        std::pair<std::string, int> blocked;
        std::size_t kept;  // bytes left in the file, npos: no file
    };
    constexpr std::size_t kNoFile = std::string::npos;
    const Case cases[] = {
        {"blocked in a read", 100000, 30000, 0, 1, {"read", 2}, kNoFile},
        // The bytes are written a block (six reads) at a time: the file
        // holds the block written before the blocked read.
        {"blocked in a read, kept on failure", 100000, 80000, 0, 0, {"read", 8}, 61440},
        {"blocked in the next attempt", 100000, 10240, 1, 1, {"send", 2}, kNoFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform fake;
        const std::wstring folder = NativePath(L"/downloads");
        const std::wstring file = NativePath(L"/downloads/file.bin");
        fake.files.folders.insert(folder);
        fake.http.contentLength = c.announced;
        fake.http.body = std::string(c.sent, 'x');
        fake.http.pieceSize = 10240;
        BlockedSteps steps(fake.http, {c.blocked});
        auto guids = std::make_shared<CGuidText>(fake.guids);
        const std::weak_ptr<CGuidText> watch = guids;
        {
            CHttpDownloader downloader(DownloadServices{fake.http, fake.files, *guids, fake.clock},
                                       guids, kQuickLetGo);
            guids.reset();
            downloader.StartWorkers();
            CDownloadTask task;
            task.url = L"http://example.test/file.bin";
            task.destination = file;
            task.retryCount = c.retryCount;
            task.deleteOnFailure = c.deleteOnFailure;
            downloader.AddTask(task);
            ASSERT_TRUE(steps.WaitForBlocked(1));
        }
        {
            std::lock_guard<std::recursive_mutex> guard(fake.files.lock);
            const auto found = fake.files.files.find(file);
            EXPECT_EQ(found == fake.files.files.end() ? kNoFile : found->second.size(), c.kept)
                << "right after the shutdown";
        }
        // The worker comes back later, sees the stop and leaves the path
        // alone: it was removed for it, or is to be kept.
        steps.Release();
        ASSERT_TRUE(WaitUntilReleased(watch)) << "the worker never ended";
        std::lock_guard<std::recursive_mutex> guard(fake.files.lock);
        EXPECT_EQ(fake.files.files.count(file), c.kept == kNoFile ? 0u : 1u);
        EXPECT_EQ(fake.files.removed.size(), c.kept == kNoFile ? 1u : 0u)
            << "removed once, by the shutdown";
    }
}

// A download that finished is no partial file: a later let-go of its worker,
// blocked in its next task, keeps it.
TEST(HttpDownloader, ALetGoKeepsTheFileOfAFinishedDownload) {
    FakePlatform fake;
    fake.files.folders.insert(NativePath(L"/downloads"));
    fake.http.body = "whole";
    fake.http.contentLength = 5;
    // The first and third requests block: the first holds one worker, so the
    // other runs the second and then the third.
    BlockedSteps steps(fake.http, {{"send", 1}, {"send", 3}});
    std::atomic<bool> finished{false};
    auto guids = std::make_shared<CGuidText>(fake.guids);
    const std::weak_ptr<CGuidText> watch = guids;
    {
        CHttpDownloader downloader(DownloadServices{fake.http, fake.files, *guids, fake.clock},
                                   guids, kQuickLetGo);
        guids.reset();
        downloader.StartWorkers();
        CDownloadTask held;
        held.url = L"http://example.test/held.bin";
        held.destination = NativePath(L"/downloads/held.bin");
        downloader.AddTask(held);
        ASSERT_TRUE(steps.WaitForBlocked(1));
        CDownloadTask done;
        done.url = L"http://example.test/done.bin";
        done.destination = NativePath(L"/downloads/done.bin");
        done.callback = [](void* context, std::int32_t, std::int32_t event, std::int32_t result,
                           std::intptr_t) {
            if (event == DOWNLOAD_FINISHED && result == DOWNLOAD_OK) {
                static_cast<std::atomic<bool>*>(context)->store(true);
            }
        };
        done.callbackContext = &finished;
        downloader.AddTask(done);
        ASSERT_TRUE(WaitUntil(finished));
        held.destination = NativePath(L"/downloads/next.bin");
        downloader.AddTask(held);
        ASSERT_TRUE(steps.WaitForBlocked(2));
    }
    {
        std::lock_guard<std::recursive_mutex> guard(fake.files.lock);
        EXPECT_EQ(fake.files.files.count(NativePath(L"/downloads/done.bin")), 1u);
        EXPECT_TRUE(fake.files.removed.empty());
    }
    steps.Release();
    EXPECT_TRUE(WaitUntilReleased(watch)) << "a worker never ended";
}

TEST(DownloadWorkerLoop, TakesATaskWithinTheIdleWaitWhenNoWakeUpComes) {
    GatedRoutine routine;
    routine.Open();
    auto queue = std::make_shared<CDownloadQueue>(routine.Routine(), 200ms);
    CDownloadWorker worker(queue);
    worker.holder.SetStopRequested(0);
    ASSERT_TRUE(worker.holder.Start());
    std::this_thread::sleep_for(50ms);
    queue->Append(std::make_unique<CDownloadTask>());  // without waking the worker
    EXPECT_TRUE(routine.WaitFor(1, 0));
    worker.holder.SetStopRequested(1);
    worker.state->wakeEvent.Set();
    EXPECT_TRUE(worker.holder.WaitForEnd(5s));
}

}  // namespace
