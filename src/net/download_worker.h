#pragma once
// One download worker: its thread holder and what its thread reads. The
// thread keeps that state (and through it the downloader's queue) alive, so a
// worker that was let go at shutdown never reads freed memory.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "base/thread_holder.h"
#include "base/wake_event.h"
#include "net/callback_gate.h"
#include "net/download_task.h"
#include "net/partial_file.h"

struct DownloadWorkerState;

// The part of the downloader that its worker threads share: the queue of
// pending tasks and what a worker does with a task.
class CDownloadQueue {
public:
    // Processes a task and frees it, watching the worker's stop flag.
    using TaskRoutine =
        std::function<void(const DownloadWorkerState& worker, std::unique_ptr<CDownloadTask>)>;

    CDownloadQueue(TaskRoutine routine, std::chrono::milliseconds idleWait);

    // Queues the task; how many tasks then want a worker: those pending and
    // those the workers are running.
    std::size_t Append(std::unique_ptr<CDownloadTask> task);
    // The oldest pending task, or null.
    std::unique_ptr<CDownloadTask> TakeTask();
    // The same for a worker, which then counts as busy until TaskDone.
    std::unique_ptr<CDownloadTask> TakeTaskToRun();
    void TaskDone();
    // Pending tasks and those being run.
    std::size_t Demand();
    // Drops every pending task without a callback.
    void Clear();
    std::size_t PendingCount();
    // From now on a worker that finds no task pending ends instead of
    // waiting for one.
    void EndWorkersWhenEmpty() { endWhenEmpty.store(true); }
    bool EndsWorkersWhenEmpty() const { return endWhenEmpty.load(); }

    const TaskRoutine runTask;
    const std::chrono::milliseconds idleWait;
    // Passed by every callback of the queue's tasks; closed at shutdown.
    const std::shared_ptr<CCallbackGate> callbacks = std::make_shared<CCallbackGate>();

private:
    // The oldest pending task, or null; counted as busy when taken to run.
    std::unique_ptr<CDownloadTask> TakePending(bool toRun);

    std::mutex pendingLock;
    std::deque<std::unique_ptr<CDownloadTask>> pendingTasks;
    std::size_t busyWorkers = 0;
    std::atomic<bool> endWhenEmpty{false};
};

struct DownloadWorkerState {
    bool StopRequested() const { return stopRequested->load() != 0; }
    // Set when shutdown gave up waiting for this worker: it then tells no
    // submitter anything more.
    bool IsLetGo() const { return letGo.load(); }

    std::shared_ptr<const std::atomic<std::int32_t>> stopRequested;
    std::shared_ptr<CDownloadQueue> owner;
    // The downloader's callback gate (none for a worker without one).
    std::shared_ptr<CCallbackGate> callbacks;
    CWakeEvent wakeEvent;
    std::atomic<bool> letGo{false};
    // The file the current task writes. Synchronised, so the worker changes
    // it through a const state as it reads the stop flag.
    mutable CPartialFile partialFile;
};

class CDownloadWorker {
public:
    explicit CDownloadWorker(std::shared_ptr<CDownloadQueue> owner);

    CThreadHolder holder;
    std::shared_ptr<DownloadWorkerState> state;
};

// The routine of every worker thread; its argument is the worker's state.
void DownloadWorkerLoop(void* arg);
