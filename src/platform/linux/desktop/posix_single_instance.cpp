/*
 * Decides through a file lock whether a launcher already holds a data folder, and lets a later
 * start call the holder forward. Acquire must come first: it also builds m_socketPath, which
 * Listen and AskHolderToComeForward both use. The holder binds a datagram socket there with
 * Listen, and GLib calls OnSocketReadable when something arrives; a start that got false from
 * Acquire sends its command there with AskHolderToComeForward.
 */
#include "platform/linux/desktop/posix_single_instance.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/diagnostics.h"
#include "platform/linux/files/utf8.h"

namespace gtkplatform {

namespace {

constexpr char kLockFileName[] = "launcher.lock";
constexpr char kSocketFileName[] = "launcher.sock";
// How long a later start tries to reach a holder that has taken the lock
// but is not listening yet.
constexpr int kSendAttempts = 50;
// In microseconds: 50 attempts with 0.1 seconds after each give about 5 seconds.
constexpr useconds_t kSendInterval = 100000;

std::wstring ErrnoText(int error) {
    return DecodeUtf8Lenient(std::strerror(error));
}

bool SocketAddress(const std::string& path, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    // The terminator must fit too: the 108 bytes of sun_path on Linux take a path of at most 107.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

CPosixSingleInstance::~CPosixSingleInstance() {
    // The watch holds a raw pointer to this object, so it must not outlive it.
    if (m_watch != 0) {
        g_source_remove(m_watch);
    }
    if (m_bound) {
        ::unlink(m_socketPath.c_str());
    }
}

bool CPosixSingleInstance::Acquire(const std::wstring& dataFolder) {
    const std::string folder = EncodeUtf8(dataFolder);
    // The names are appended as they are, so dataFolder needs its trailing slash for the files to
    // land inside it.
    m_socketPath = folder + kSocketFileName;
    const std::string lockPath = folder + kLockFileName;
    m_lock.Reset(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!m_lock.Valid()) {
        // Without a lock file nothing can tell launchers apart: this one runs.
        Diagnose(L"open " + DecodeUtf8Lenient(lockPath), ErrnoText(errno));
        return true;
    }
    // LOCK_NB returns at once instead of waiting for the holder. The lock lasts while the
    // descriptor stays open, so the kernel frees it even when the holder crashes.
    if (::flock(m_lock.Get(), LOCK_EX | LOCK_NB) == 0) {
        return true;
    }
    // Saved first, since closing the descriptor may change errno.
    const int error = errno;
    m_lock.Reset();
    if (error == EWOULDBLOCK) {
        return false;
    }
    Diagnose(L"flock " + DecodeUtf8Lenient(lockPath), ErrnoText(error));
    return true;
}

bool CPosixSingleInstance::Listen(std::function<void()> comeForward, std::function<void()>) {
    m_comeForward = std::move(comeForward);
    // A repeated call only replaces the callback; the socket and its watch stay.
    if (m_watch != 0) {
        return true;
    }
    sockaddr_un address;
    if (!SocketAddress(m_socketPath, address)) {
        Diagnose(L"launcher socket " + DecodeUtf8Lenient(m_socketPath), L"path too long");
        return false;
    }
    m_socket.Reset(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!m_socket.Valid()) {
        Diagnose(L"socket (launcher)", ErrnoText(errno));
        return false;
    }
    // Only the lock holder gets here, so a socket file left by a holder
    // that died is stale.
    ::unlink(m_socketPath.c_str());
    // The mode of the socket's inode is the mode of the file bind makes, so
    // no other user can ever send to it.
    ::fchmod(m_socket.Get(), 0600);
    if (::bind(m_socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        Diagnose(L"bind " + DecodeUtf8Lenient(m_socketPath), ErrnoText(errno));
        m_socket.Reset();
        return false;
    }
    m_bound = true;
    ::chmod(m_socketPath.c_str(), 0600);
    m_watch = g_unix_fd_add(m_socket.Get(), G_IO_IN, &CPosixSingleInstance::OnSocketReadable, this);
    return true;
}

gboolean CPosixSingleInstance::OnSocketReadable(gint descriptor, GIOCondition, gpointer data) {
    auto* self = static_cast<CPosixSingleInstance*>(data);
    char datagram[64];
    for (;;) {
        const ssize_t size = ::recv(descriptor, datagram, sizeof(datagram), MSG_DONTWAIT);
        // Ends the loop once the queue is empty or on an error. An empty datagram has size 0, so
        // it is dropped below and the loop goes on.
        if (size < 0) {
            break;
        }
        // Anything but the exact command is dropped unread.
        const std::size_t commandSize = sizeof(kComeForwardCommand) - 1;
        if (static_cast<std::size_t>(size) == commandSize &&
            std::memcmp(datagram, kComeForwardCommand, commandSize) == 0 && self->m_comeForward) {
            self->m_comeForward();
        }
    }
    return G_SOURCE_CONTINUE;
}

bool CPosixSingleInstance::AskHolderToComeForward() {
    sockaddr_un address;
    if (!SocketAddress(m_socketPath, address)) {
        return false;
    }
    CDescriptor sender(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!sender.Valid()) {
        Diagnose(L"socket (launcher)", ErrnoText(errno));
        return false;
    }
    for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
        if (::sendto(sender.Get(), kComeForwardCommand, sizeof(kComeForwardCommand) - 1, 0,
                     reinterpret_cast<const sockaddr*>(&address), sizeof(address)) >= 0) {
            return true;
        }
        // Worth another try: no socket file yet, a file that nobody is bound to, such as one left
        // by a dead holder, or a full queue. Other errors would not pass with time, so they end
        // the loop.
        if (errno != ENOENT && errno != ECONNREFUSED && errno != EAGAIN) {
            Diagnose(L"sendto " + DecodeUtf8Lenient(m_socketPath), ErrnoText(errno));
            return false;
        }
        ::usleep(kSendInterval);
    }
    return false;
}

}  // namespace gtkplatform
