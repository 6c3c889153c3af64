/*
 * Keeps two lists of holder addresses, live and finished, behind one mutex that Enrol, Leave and
 * the queries share. Addresses are only compared, not dereferenced, so a lookup also works for a
 * holder that is already gone.
 */
#include "base/thread_registry.h"

#include <algorithm>

CThreadRegistry& CThreadRegistry::Instance() {
    // Initialising a local static is thread-safe, so threads racing to the first call get the same
    // registry.
    static CThreadRegistry* registry = new CThreadRegistry();
    return *registry;
}

void CThreadRegistry::Enrol(const CThreadHolder* holder) {
    if (holder == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> guard(lock);
    if (std::find(liveHolders.begin(), liveHolders.end(), holder) == liveHolders.end()) {
        liveHolders.push_back(holder);
    }
}

void CThreadRegistry::Leave(const CThreadHolder* holder, bool finished) {
    std::lock_guard<std::mutex> guard(lock);
    // A holder that is not listed leaves the list unchanged.
    liveHolders.erase(std::remove(liveHolders.begin(), liveHolders.end(), holder),
                      liveHolders.end());
    if (finished) {
        finishedHolders.push_back(holder);
    }
}

bool CThreadRegistry::IsLive(const CThreadHolder* holder) {
    std::lock_guard<std::mutex> guard(lock);
    return std::find(liveHolders.begin(), liveHolders.end(), holder) != liveHolders.end();
}

bool CThreadRegistry::IsFinished(const CThreadHolder* holder) {
    std::lock_guard<std::mutex> guard(lock);
    return std::find(finishedHolders.begin(), finishedHolders.end(), holder) !=
           finishedHolders.end();
}

std::size_t CThreadRegistry::LiveCount() {
    std::lock_guard<std::mutex> guard(lock);
    return liveHolders.size();
}
