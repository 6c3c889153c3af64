#pragma once
// The gate that completion callbacks of the download service pass. Once the
// owner of the callbacks' targets begins to go away it closes the gate: no
// callback starts after that, and the close returns only when the callbacks
// already running have returned, so none of them outlives what it uses.

#include <condition_variable>
#include <mutex>

class CCallbackGate {
public:
    // False once the gate is closed: the callback must not be made.
    bool Enter();
    // After each callback that Enter let through.
    void Leave();
    // Lets no callback start from now on and waits for those running (a
    // callback that closes the gate itself is not waited for).
    void Close();

private:
    std::mutex m_lock;
    std::condition_variable m_idle;
    bool m_closed = false;
    int m_running = 0;
};
