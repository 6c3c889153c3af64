#pragma once
// The process-wide list of thread holders: every holder enrols when it is
// made and leaves when it is destroyed, or, when its thread unregisters
// itself, when that thread ends.

#include <cstddef>
#include <mutex>
#include <vector>

class CThreadHolder;

class CThreadRegistry {
public:
    // Made on first use and never destroyed, so a thread that ends during
    // the process's exit still finds it.
    static CThreadRegistry& Instance();

    // Appends the holder unless it is already listed; a null holder is not
    // enrolled.
    void Enrol(const CThreadHolder* holder);
    // Removes every entry of the holder; with finished, records it among the
    // holders whose thread ended on its own.
    void Leave(const CThreadHolder* holder, bool finished);

    bool IsLive(const CThreadHolder* holder);
    bool IsFinished(const CThreadHolder* holder);
    std::size_t LiveCount();

private:
    CThreadRegistry() = default;

    std::mutex lock;
    std::vector<const CThreadHolder*> liveHolders;
    // Only recorded, never used again.
    std::vector<const CThreadHolder*> finishedHolders;
};
