#include "net/http_downloader.h"

#include <new>
#include <string>
#include <utility>

#include "base/diagnostics.h"

CHttpDownloader::CHttpDownloader(const DownloadServices& services,
                                 std::shared_ptr<void> servicesOwner)
    : CHttpDownloader(services, std::move(servicesOwner), Timing{}) {}

CHttpDownloader::CHttpDownloader(const DownloadServices& services,
                                 std::shared_ptr<void> servicesOwner, Timing timing)
    : CHttpDownloader(
          [services, servicesOwner](const DownloadWorkerState& worker,
                                    std::unique_ptr<CDownloadTask> task) {
              // The owner rides along so that a let-go worker keeps it.
              (void)servicesOwner;
              RunTask(services, worker, std::move(task));
          },
          timing) {}

CHttpDownloader::CHttpDownloader(CDownloadQueue::TaskRoutine routine, Timing timing)
    : m_timing(timing),
      m_queue(std::make_shared<CDownloadQueue>(std::move(routine), timing.idleWait)) {}

CHttpDownloader::~CHttpDownloader() {
    // Closed first, so that no callback starts while the workers are being stopped; the queue is
    // emptied last, after the workers have ended or been let go.
    CloseCallbacks();
    StopWorkers();
    m_queue->Clear();
}

std::int32_t CHttpDownloader::StartWorkers() {
    if (started != 0) {
        return 1;
    }
    std::lock_guard<std::mutex> guard(m_workersLock);
    for (std::int32_t i = 0; i < workerCount; ++i) {
        try {
            auto worker = std::make_unique<CDownloadWorker>(m_queue);
            worker->holder.SetStopRequested(0);
            workers.push_back(std::move(worker));
        } catch (const std::bad_alloc&) {
        }
    }
    // Tasks queued before the start may want both workers at once.
    const std::size_t demand = m_queue->Demand();
    if (LaunchThreads(demand > 1 ? demand : 1) == 0) {
        for (auto& worker : workers) {
            StopWorker(*worker);
        }
        workers.clear();
        return 0;
    }
    m_launching = true;
    started = 1;
    return started;
}

std::size_t CHttpDownloader::LaunchThreads(std::size_t wanted) {
    std::size_t running = 0;
    for (auto& worker : workers) {
        if (worker->holder.HasThread()) {
            ++running;
        }
    }
    for (auto& worker : workers) {
        if (running >= wanted) {
            break;
        }
        if (!worker->holder.HasThread() && worker->holder.Start()) {
            ++running;
        }
    }
    return running;
}

void CHttpDownloader::StopWorker(CDownloadWorker& worker) {
    // The flag must be set before the event. A worker woken first could still read 0, use up the
    // event and sleep again for the idle wait, by default 10 s, which outlasts the 5 s stop wait.
    worker.holder.SetStopRequested(1);
    worker.state->wakeEvent.Set();
    if (worker.holder.HasThread() && !worker.holder.WaitForEnd(m_timing.stopWait)) {
        // Threads cannot be ended from outside: this one runs on with its
        // own share of the queue and tells nobody anything more.
        worker.state->letGo.store(true);
        // It may never come back from the call it is blocked in to remove
        // its partial file, so that goes now.
        worker.state->partialFile.RemoveOnLetGo();
        worker.holder.LetGo();
        Diagnose(L"stopping a download worker", L"it did not end within " +
                                                    std::to_wstring(m_timing.stopWait.count()) +
                                                    L" ms and was let go");
    }
}

void CHttpDownloader::CloseCallbacks() {
    m_queue->callbacks->Close();
}

void CHttpDownloader::StopWorkers() {
    {
        std::lock_guard<std::mutex> guard(m_workersLock);
        m_launching = false;
    }
    // Not under the lock: a worker's callback may queue a task meanwhile.
    for (auto& worker : workers) {
        StopWorker(*worker);
    }
    std::lock_guard<std::mutex> guard(m_workersLock);
    workers.clear();
    started = 0;
}

void CHttpDownloader::FinishWorkers() {
    m_queue->EndWorkersWhenEmpty();
    {
        std::lock_guard<std::mutex> guard(m_workersLock);
        m_launching = false;
    }
    for (auto& worker : workers) {
        if (worker->holder.HasThread()) {
            worker->state->wakeEvent.Set();
            worker->holder.Join();
        }
    }
    std::lock_guard<std::mutex> guard(m_workersLock);
    workers.clear();
    started = 0;
}

std::int32_t CHttpDownloader::AddTask(const CDownloadTask& task) {
    std::size_t demand = 0;
    try {
        demand = m_queue->Append(CopyTaskForQueue(task));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(m_workersLock);
    if (!m_launching) {
        return 1;
    }
    LaunchThreads(demand);
    for (auto& worker : workers) {
        if (worker->holder.HasThread()) {
            worker->state->wakeEvent.Set();
        }
    }
    return 1;
}
