#include "base/thread_holder.h"

#include <condition_variable>
#include <mutex>
#include <system_error>

#include "base/thread_registry.h"

struct CThreadHolder::Shared {
    std::mutex endLock;
    std::condition_variable endSignal;
    bool ended = false;
};

CThreadHolder::CThreadHolder()
    : m_stopRequested(std::make_shared<std::atomic<std::int32_t>>(1)),
      m_shared(std::make_shared<Shared>()) {
    CThreadRegistry::Instance().Enrol(this);
}

CThreadHolder::~CThreadHolder() {
    // Must come before the join: a routine that watches the flag would otherwise get no sign to
    // end.
    SetStopRequested(1);
    if (thread.joinable()) {
        thread.join();
    }
    if (autoUnregister == 0) {
        CThreadRegistry::Instance().Leave(this, false);
    }
}

bool CThreadHolder::Start() {
    if (thread.joinable()) {
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(m_shared->endLock);
        m_shared->ended = false;
    }
    try {
        thread = std::thread(&CThreadHolder::ThreadProcedure, m_shared, this, routine, routineArg,
                             routineArgOwner, autoUnregister != 0);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CThreadHolder::ThreadProcedure(std::shared_ptr<Shared> shared, const CThreadHolder* self,
                                    Routine routine, void* arg, std::shared_ptr<void> argOwner,
                                    bool unregister) {
    if (routine != nullptr) {
        routine(arg);
    }
    // The holder may be gone by now: its address is only compared.
    if (unregister) {
        CThreadRegistry::Instance().Leave(self, true);
    }
    // Released before the end is signalled, so whoever sees ended set knows that this thread no
    // longer holds the argument.
    argOwner.reset();
    std::lock_guard<std::mutex> guard(shared->endLock);
    shared->ended = true;
    shared->endSignal.notify_all();
}

bool CThreadHolder::WaitForEnd(std::chrono::milliseconds timeout) {
    if (!thread.joinable()) {
        return true;
    }
    std::unique_lock<std::mutex> guard(m_shared->endLock);
    // The predicate covers spurious wake-ups and an end that was signalled before the wait began.
    if (!m_shared->endSignal.wait_for(guard, timeout, [this] { return m_shared->ended; })) {
        return false;
    }
    guard.unlock();
    thread.join();
    return true;
}

void CThreadHolder::Join() {
    if (thread.joinable()) {
        thread.join();
    }
}

void CThreadHolder::LetGo() {
    if (thread.joinable()) {
        thread.detach();
    }
}
