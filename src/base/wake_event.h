#pragma once
// An auto-reset event: Set wakes one wait, or the next one when nobody waits.

#include <chrono>
#include <condition_variable>
#include <mutex>

class CWakeEvent {
public:
    void Set();
    // True when the event was set (and is now reset); false on time-out.
    bool WaitFor(std::chrono::milliseconds timeout);

private:
    std::mutex m_lock;
    std::condition_variable m_signal;
    bool m_set = false;
};
