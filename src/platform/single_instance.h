#pragma once
// One launcher per user session: a lock that the first normal start takes
// and holds until its process ends (the system releases it when the process
// dies, so a crash never blocks the next start), and a channel through which
// a later start asks the holder to bring its window forward.

#include <functional>
#include <string>

namespace platform {

class ISingleInstance {
public:
    virtual ~ISingleInstance() = default;

    // Takes the lock for the rest of the process; false when another process
    // holds it. A backend that keeps the lock in a file keeps it in the data
    // folder (which exists). A lock that cannot be made at all is taken as
    // held by nobody: the start goes on.
    virtual bool Acquire(const std::wstring& dataFolder) = 0;
    // From now on each request of a later start runs comeForward on the main
    // thread, and an installer's request to end the launcher (where the
    // platform's installer asks for it: Windows) runs quit. Only the lock
    // holder listens; called on the main thread.
    virtual bool Listen(std::function<void()> comeForward, std::function<void()> quit) = 0;
    // Asks the holder to bring its window forward and lets it take the
    // foreground; waits a short while for a holder that is still starting.
    // False when none answered.
    virtual bool AskHolderToComeForward() = 0;
};

}  // namespace platform
