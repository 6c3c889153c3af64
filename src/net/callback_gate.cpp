#include "net/callback_gate.h"

namespace {

// Callbacks that the current thread is inside (a callback may start a
// nested download event only through a new task, so this is 0 or 1).
thread_local int t_callbacksEntered = 0;

}  // namespace

bool CCallbackGate::Enter() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_closed) {
        return false;
    }
    ++m_running;
    ++t_callbacksEntered;
    return true;
}

void CCallbackGate::Leave() {
    std::lock_guard<std::mutex> guard(m_lock);
    --m_running;
    --t_callbacksEntered;
    m_idle.notify_all();
}

void CCallbackGate::Close() {
    std::unique_lock<std::mutex> guard(m_lock);
    m_closed = true;
    const int own = t_callbacksEntered;
    m_idle.wait(guard, [this, own] { return m_running <= own; });
}
