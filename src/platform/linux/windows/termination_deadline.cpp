#include "platform/linux/windows/termination_deadline.h"

#include <atomic>
#include <cstdlib>
#include <thread>

namespace gtkplatform {

void StartTerminationDeadline(std::chrono::milliseconds deadline) {
    static std::atomic<bool> started{false};
    if (started.exchange(true)) {
        return;
    }
    // Nothing of the process is touched from this thread: it only ends the
    // process if the main thread has not done so in time (a dialog that is
    // no GTK dialog, a worker that does not stop).
    std::thread([deadline] {
        std::this_thread::sleep_for(deadline);
        std::_Exit(0);
    }).detach();
}

}  // namespace gtkplatform
