/*
 * Checks how a thread holder, the shared registry and the wake event work together over a thread's
 * life. The tests that start a thread steer it through a Flag: the routine waits for release, then
 * stores true in set. The registry is asked by address, so a holder can be looked up after its
 * destruction without being touched.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "base/thread_holder.h"
#include "base/thread_registry.h"
#include "base/wake_event.h"

namespace {

using namespace std::chrono_literals;

struct Flag {
    std::atomic<bool> set{false};
    CWakeEvent release;
};

// The wait is bounded, so a test that never releases the thread delays it by 5 seconds at most
// instead of hanging.
void SetAfterRelease(void* arg) {
    auto& flag = *static_cast<Flag*>(arg);
    flag.release.WaitFor(5s);
    flag.set = true;
}

TEST(ThreadHolder, EnrolsWhenMadeAndLeavesWhenDestroyed) {
    const CThreadHolder* address = nullptr;
    {
        CThreadHolder holder;
        address = &holder;
        EXPECT_TRUE(CThreadRegistry::Instance().IsLive(&holder));
        EXPECT_EQ(holder.StopRequested(), 1) << "not running";
        EXPECT_FALSE(holder.HasThread());
    }
    EXPECT_FALSE(CThreadRegistry::Instance().IsLive(address));
}

TEST(ThreadHolder, DestructionWaitsForTheRoutine) {
    auto flag = std::make_shared<Flag>();
    {
        CThreadHolder holder;
        holder.routine = &SetAfterRelease;
        holder.routineArg = flag.get();
        holder.SetStopRequested(0);
        ASSERT_TRUE(holder.Start());
        // The releaser fires about 50 ms after the start, while the holder is already being
        // destroyed. A destructor that didn't wait would let the check below see set still false.
        // The lambda's own shared_ptr keeps the Flag alive for the detached thread.
        std::thread releaser([flag] {
            std::this_thread::sleep_for(50ms);
            flag->release.Set();
        });
        releaser.detach();
    }
    EXPECT_TRUE(flag->set);
}

TEST(ThreadHolder, AThreadThatUnregistersItselfIsRecordedAsFinished) {
    auto flag = std::make_shared<Flag>();
    CThreadHolder holder;
    holder.routine = &SetAfterRelease;
    holder.routineArg = flag.get();
    holder.autoUnregister = 1;
    ASSERT_TRUE(holder.Start());
    EXPECT_TRUE(CThreadRegistry::Instance().IsLive(&holder));
    flag->release.Set();
    ASSERT_TRUE(holder.WaitForEnd(5s));
    EXPECT_FALSE(CThreadRegistry::Instance().IsLive(&holder));
    EXPECT_TRUE(CThreadRegistry::Instance().IsFinished(&holder));
}

TEST(ThreadHolder, AThreadLetGoKeepsItsArgumentAliveAfterTheHolderIsGone) {
    std::weak_ptr<Flag> watch;
    Flag* raw = nullptr;
    {
        auto flag = std::make_shared<Flag>();
        watch = flag;
        raw = flag.get();
        CThreadHolder holder;
        holder.routine = &SetAfterRelease;
        holder.routineArg = flag.get();
        holder.routineArgOwner = flag;
        holder.SetStopRequested(0);
        ASSERT_TRUE(holder.Start());
        // The timeout proves the routine is still blocked when the holder lets go of it.
        EXPECT_FALSE(holder.WaitForEnd(50ms));
        holder.LetGo();
        EXPECT_FALSE(holder.HasThread());
    }
    ASSERT_FALSE(watch.expired()) << "the running thread still owns its argument";
    raw->release.Set();
    // Polls for up to 500 * 10 ms, since a thread that was let go can't be joined.
    for (int i = 0; i < 500 && !watch.expired(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(watch.expired()) << "released when the thread ended";
}

TEST(WakeEvent, ASetBeforeTheWaitIsKeptOnceAndAWaitTimesOut) {
    CWakeEvent event;
    event.Set();
    event.Set();
    EXPECT_TRUE(event.WaitFor(0ms));
    EXPECT_FALSE(event.WaitFor(20ms)) << "auto-reset: two sets wake one wait";
}

}  // namespace
