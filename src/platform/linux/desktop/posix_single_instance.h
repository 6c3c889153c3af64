#pragma once
// Implements platform::ISingleInstance on Linux, one launcher per user: an
// flock on "launcher.lock" in the data folder (the kernel releases it when the
// process ends, however it ends), and a datagram socket "launcher.sock" beside
// it (mode 0600) through which a later start asks the holder to come forward.
// The socket takes the one command and nothing else.
//
// Cannot: end the holder on request: there is no installer that asks for it on
// Linux, so the quit callback is never run.

#include <glib.h>

#include <functional>
#include <string>

#include "platform/linux/files/posix_descriptor.h"
#include "platform/single_instance.h"

namespace gtkplatform {

// The one datagram the socket acts on.
inline constexpr char kComeForwardCommand[] = "come-forward";

class CPosixSingleInstance : public platform::ISingleInstance {
public:
    CPosixSingleInstance() = default;
    ~CPosixSingleInstance() override;
    CPosixSingleInstance(const CPosixSingleInstance&) = delete;
    CPosixSingleInstance& operator=(const CPosixSingleInstance&) = delete;

    bool Acquire(const std::wstring& dataFolder) override;
    // Watches the socket from the default GLib main context. The quit
    // request has no sender on Linux (the package manager does not ask).
    bool Listen(std::function<void()> comeForward, std::function<void()> quit) override;
    bool AskHolderToComeForward() override;

private:
    static gboolean OnSocketReadable(gint descriptor, GIOCondition condition, gpointer self);

    CDescriptor m_lock;
    CDescriptor m_socket;
    std::string m_socketPath;
    bool m_bound = false;
    guint m_watch = 0;
    std::function<void()> m_comeForward;
};

}  // namespace gtkplatform
