/*
 * The signal is a flag under the mutex, so several Sets before one wait count as one.
 */
#include "base/wake_event.h"

void CWakeEvent::Set() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_set = true;
    }
    m_signal.notify_one();
}

bool CWakeEvent::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> guard(m_lock);
    // The predicate is tested before sleeping, so an earlier Set returns at once.
    if (!m_signal.wait_for(guard, timeout, [this] { return m_set; })) {
        return false;
    }
    m_set = false;
    return true;
}
