// The Linux one-launcher lock and its socket, on real files: a second
// holder is refused until the first one's process has gone (even killed),
// the socket is the user's alone, and of what reaches it only the one
// command brings the holder forward.

#include <gtest/gtest.h>

#include <glib.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "integration/temp_folder.h"
#include "platform/linux/desktop/posix_single_instance.h"

namespace {

using gtkplatform::CPosixSingleInstance;

// Each byte becomes one wide character, so the temporary path must be ASCII.
std::wstring DataFolder(const TempFolder& folder) {
    const std::string path = folder.Path().string() + "/";
    return std::wstring(path.begin(), path.end());
}

// Runs the default main context until nothing is pending.
void Iterate() {
    // Twenty rounds 5 ms apart, about 100 ms, so a datagram that becomes readable a little late is
    // still handled.
    for (int i = 0; i < 20; ++i) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        g_usleep(5000);
    }
}

void SendDatagram(const std::string& socketPath, const std::string& bytes) {
    const int sender = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and one byte is held back, so the path stays terminated.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    ::sendto(sender, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address),
             sizeof(address));
    ::close(sender);
}

TEST(PosixSingleInstance, TheSecondHolderIsRefusedUntilTheFirstHasGone) {
    TempFolder folder;
    {
        // Both objects live in one process, so the lock has to belong to its holder: a lock owned
        // by the process would let the second one in.
        CPosixSingleInstance first;
        ASSERT_TRUE(first.Acquire(DataFolder(folder)));
        CPosixSingleInstance second;
        EXPECT_FALSE(second.Acquire(DataFolder(folder)));
    }
    CPosixSingleInstance later;
    EXPECT_TRUE(later.Acquire(DataFolder(folder)));
}

TEST(PosixSingleInstance, AKilledHoldersLockIsFreeAndItsStaleSocketIsReplaced) {
    TempFolder folder;
    // The child reports through this pipe that it holds the lock; without it the parent might ask
    // first and win.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The child is killed while it pauses, so no destructor runs and its socket file stays
        // behind.
        CPosixSingleInstance holder;
        const bool held = holder.Acquire(DataFolder(folder)) && holder.Listen([] {}, [] {});
        const char answer = held ? '1' : '0';
        static_cast<void>(::write(ready[1], &answer, 1));
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, '1');
    CPosixSingleInstance refused;
    EXPECT_FALSE(refused.Acquire(DataFolder(folder)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    CPosixSingleInstance next;
    ASSERT_TRUE(next.Acquire(DataFolder(folder)));
    int requests = 0;
    // A plain bind fails on a path that exists, so this succeeds only if the stale socket is dealt
    // with.
    ASSERT_TRUE(next.Listen([&] { ++requests; }, [] {}));
    CPosixSingleInstance asker;
    ASSERT_FALSE(asker.Acquire(DataFolder(folder)));
    EXPECT_TRUE(asker.AskHolderToComeForward());
    Iterate();
    EXPECT_EQ(requests, 1);
}

TEST(PosixSingleInstance, OnlyTheExactCommandOnAPrivateSocketComesForward) {
    TempFolder folder;
    CPosixSingleInstance holder;
    ASSERT_TRUE(holder.Acquire(DataFolder(folder)));
    int requests = 0;
    ASSERT_TRUE(holder.Listen([&] { ++requests; }, [] {}));
    const std::string socketPath = folder.File("launcher.sock");
    struct stat info {};
    ASSERT_EQ(::stat(socketPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Near misses: a byte too many, a byte too few, another word, nothing, and the command as a
    // mere prefix.
    for (const char* other : {"come-forward\n", "come-forwar", "quit", "", "come-forward-now"}) {
        SendDatagram(socketPath, other);
    }
    SendDatagram(socketPath, std::string(4096, 'x'));
    Iterate();
    EXPECT_EQ(requests, 0);
    // Shows that the zero above did not come from a listener that had stopped.
    SendDatagram(socketPath, "come-forward");
    Iterate();
    EXPECT_EQ(requests, 1);
}

}  // namespace
