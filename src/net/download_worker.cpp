#include "net/download_worker.h"

#include <utility>

CDownloadQueue::CDownloadQueue(TaskRoutine routine, std::chrono::milliseconds idleWaitTime)
    : runTask(std::move(routine)), idleWait(idleWaitTime) {}

std::size_t CDownloadQueue::Append(std::unique_ptr<CDownloadTask> task) {
    std::lock_guard<std::mutex> guard(pendingLock);
    pendingTasks.push_back(std::move(task));
    return pendingTasks.size() + busyWorkers;
}

std::unique_ptr<CDownloadTask> CDownloadQueue::TakeTask() {
    return TakePending(false);
}

std::unique_ptr<CDownloadTask> CDownloadQueue::TakeTaskToRun() {
    return TakePending(true);
}

std::unique_ptr<CDownloadTask> CDownloadQueue::TakePending(bool toRun) {
    std::lock_guard<std::mutex> guard(pendingLock);
    if (pendingTasks.empty()) {
        return nullptr;
    }
    std::unique_ptr<CDownloadTask> task = std::move(pendingTasks.front());
    pendingTasks.pop_front();
    if (toRun) {
        ++busyWorkers;
    }
    return task;
}

void CDownloadQueue::TaskDone() {
    std::lock_guard<std::mutex> guard(pendingLock);
    --busyWorkers;
}

std::size_t CDownloadQueue::Demand() {
    std::lock_guard<std::mutex> guard(pendingLock);
    return pendingTasks.size() + busyWorkers;
}

void CDownloadQueue::Clear() {
    // Declared outside the locked block, so the tasks are freed after the lock is released and do
    // not hold up Append or TakeTask.
    std::deque<std::unique_ptr<CDownloadTask>> dropped;
    {
        std::lock_guard<std::mutex> guard(pendingLock);
        dropped.swap(pendingTasks);
    }
}

std::size_t CDownloadQueue::PendingCount() {
    std::lock_guard<std::mutex> guard(pendingLock);
    return pendingTasks.size();
}

CDownloadWorker::CDownloadWorker(std::shared_ptr<CDownloadQueue> owner)
    : state(std::make_shared<DownloadWorkerState>()) {
    // Has to come before the next line, which moves owner away and leaves it null.
    state->callbacks = owner->callbacks;
    state->owner = std::move(owner);
    state->stopRequested = holder.StopFlag();
    holder.routine = &DownloadWorkerLoop;
    holder.routineArg = state.get();
    holder.routineArgOwner = state;
}

void DownloadWorkerLoop(void* arg) {
    DownloadWorkerState& worker = *static_cast<DownloadWorkerState*>(arg);
    if (worker.StopRequested()) {
        return;
    }
    for (;;) {
        std::unique_ptr<CDownloadTask> task = worker.owner->TakeTaskToRun();
        if (task != nullptr) {
            worker.owner->runTask(worker, std::move(task));
            worker.owner->TaskDone();
            if (worker.StopRequested()) {
                return;
            }
            continue;
        }
        if (worker.owner->EndsWorkersWhenEmpty()) {
            return;
        }
        // A wake-up and a time-out both look at the queue again, so a lost
        // wake-up delays a task by at most the idle wait.
        worker.wakeEvent.WaitFor(worker.owner->idleWait);
        if (worker.StopRequested()) {
            return;
        }
    }
}
