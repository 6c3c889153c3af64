#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "base/thread_registry.h"
#include "net/http_downloader.h"

namespace {

using namespace std::chrono_literals;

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
        CHttpDownloader downloader(routine.Routine(), CHttpDownloader::Timing{10000ms, 100ms});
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
