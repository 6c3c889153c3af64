#pragma once
// The download service: a queue of tasks and a pool of two worker threads,
// started on demand, that run them.

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "net/download_runner.h"
#include "net/download_worker.h"

class CHttpDownloader {
public:
    struct Timing {
        // How long an idle worker waits for a wake-up before it looks at
        // the queue again.
        std::chrono::milliseconds idleWait{10000};
        // How long shutdown waits for each worker before letting it go.
        std::chrono::milliseconds stopWait{5000};
    };

    // Tasks run with RunTask on these services. A worker let go at shutdown
    // may run on after the downloader: servicesOwner (what owns the services,
    // or part of them) is kept alive until every worker has ended, and the
    // rest must outlive the process's worker threads.
    explicit CHttpDownloader(const DownloadServices& services,
                             std::shared_ptr<void> servicesOwner = nullptr);
    CHttpDownloader(const DownloadServices& services, std::shared_ptr<void> servicesOwner,
                    Timing timing);
    // The pool with another task routine.
    CHttpDownloader(CDownloadQueue::TaskRoutine routine, Timing timing);
    // Closes the callbacks and stops the workers; tasks still queued are
    // dropped without a callback.
    ~CHttpDownloader();
    CHttpDownloader(const CHttpDownloader&) = delete;
    CHttpDownloader& operator=(const CHttpDownloader&) = delete;

    // Starts the workers unless they run; 1 when at least one runs. The
    // first thread starts now, the second only once more tasks want a
    // worker than the running ones can take: a single download costs one
    // thread.
    std::int32_t StartWorkers();
    // Stops each worker in turn, waiting at most the stop wait for each.
    void StopWorkers();
    // Lets the workers run every task queued so far and end when none is
    // left, then waits for them without a time limit: a program that has
    // nothing more to queue ends its workers without waking them from their
    // idle wait. Tasks queued meanwhile are run too.
    void FinishWorkers();
    // From now on no task callback starts; returns once the callbacks
    // already running have returned. The owner of what callbacks reach
    // calls it first when it goes away.
    void CloseCallbacks();
    // Queues a copy of the task and wakes the workers; 1 when queued, 0
    // when the copy could not be made. Does not start the workers, but
    // starts the thread of one that StartWorkers left waiting when the
    // task finds every running worker busy.
    std::int32_t AddTask(const CDownloadTask& task);
    std::unique_ptr<CDownloadTask> TakeTask() { return m_queue->TakeTask(); }
    std::size_t PendingCount() { return m_queue->PendingCount(); }

    // 1 while at least one worker runs. Changed only by StartWorkers and
    // StopWorkers, on the thread that owns the downloader.
    std::int32_t started = 0;
    const std::int32_t workerCount = 2;

private:
    void StopWorker(CDownloadWorker& worker);
    // Starts worker threads until wanted run (or every worker does); how
    // many run. Under m_workersLock.
    std::size_t LaunchThreads(std::size_t wanted);

    Timing m_timing;
    std::shared_ptr<CDownloadQueue> m_queue;
    // Guards the workers' threads being started, which a task queued from
    // any thread (a callback on a worker too) may do, against the stop.
    std::mutex m_workersLock;
    // Between StartWorkers and StopWorkers: queued tasks may start threads.
    bool m_launching = false;
    std::vector<std::unique_ptr<CDownloadWorker>> workers;
};
