#pragma once
// Owner of one thread that runs a routine with one argument. The stop flag
// and the end of the thread live in state shared with the thread, so a
// holder can let a thread that does not end go and be destroyed safely.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

class CThreadHolder {
public:
    using Routine = void (*)(void* arg);

    // Not running, stop requested; enrolled in the registry.
    CThreadHolder();
    // Requests the stop, waits for the thread without a time limit, and
    // leaves the registry unless the thread does that itself.
    virtual ~CThreadHolder();
    CThreadHolder(const CThreadHolder&) = delete;
    CThreadHolder& operator=(const CThreadHolder&) = delete;

    // Starts the thread with routine(routineArg); false when it could not be
    // started. The owner clears the stop flag first.
    bool Start();
    bool HasThread() const { return thread.joinable(); }
    // Waits at most timeout for the thread to end; when it ended, it is
    // joined and true returned.
    bool WaitForEnd(std::chrono::milliseconds timeout);
    // Waits for the thread to end without a time limit and joins it.
    void Join();
    // Gives up on a thread that has not ended: it runs on alone, and the
    // holder no longer has a thread.
    void LetGo();

    // 1: stop requested or not running; 0: running.
    std::int32_t StopRequested() const { return m_stopRequested->load(); }
    void SetStopRequested(std::int32_t value) { m_stopRequested->store(value); }
    // The stop flag, for whatever the thread reads after the holder is gone.
    std::shared_ptr<const std::atomic<std::int32_t>> StopFlag() const { return m_stopRequested; }

    Routine routine = nullptr;
    void* routineArg = nullptr;
    // Kept alive by the thread for as long as it runs; routineArg usually
    // points into it.
    std::shared_ptr<void> routineArgOwner;
    // When set, the thread leaves the registry itself when its routine
    // returns, and the destructor does not touch the registry. Read when the
    // thread starts.
    std::int32_t autoUnregister = 0;

private:
    struct Shared;
    static void ThreadProcedure(std::shared_ptr<Shared> shared, const CThreadHolder* self,
                                Routine routine, void* arg, std::shared_ptr<void> argOwner,
                                bool unregister);

    std::shared_ptr<std::atomic<std::int32_t>> m_stopRequested;
    std::shared_ptr<Shared> m_shared;
    std::thread thread;
};
