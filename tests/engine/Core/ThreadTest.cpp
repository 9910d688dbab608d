/*
 * Tests the thread layer: starting and joining threads, events and semaphores, the clocks, and the
 * priority requests sent through a pipe. Threads are held at a gate or watched through an event's
 * waiter count, so that checks on a live or waiting thread do not depend on luck. The scheduling
 * test plays the daemon itself and reads the messages back from the pipe.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include "engine/Thread/Scheduling.h"
#include "engine/Thread/Thread.h"
#include "engine/Thread/Time.h"
#include "tests/Support/TestSupport.h"

namespace {

int WaitersOf(qoEvent& event) {
    // The count changes under the event's own mutex, so it is read under it as well.
    const std::scoped_lock lock(event.mutex);
    return event.waiters;
}

TEST(Thread, RunsUntilJoinedAndCanBeStartedAgain) {
    const auto entry = [](void* gate) {
        qoSemaphoreWait(static_cast<qoSemaphore*>(gate));
        return 7;
    };
    qoSemaphore gate;
    qoThread thread;
    // No size given means the default of 0x44000, a small one is raised to 0x4000, and 0x5000 is
    // taken as it is. The same thread object serves all rounds, which needs the join and then the
    // release before the next start.
    for (const auto& [asked, granted] : {std::pair(0, 0x44000), std::pair(0x1000, 0x4000), std::pair(0x5000, 0x5000)}) {
        ASSERT_TRUE(qoThreadStart(&thread, entry, &gate, qoThreadClass::Normal, asked));
        EXPECT_EQ(thread.stackSize, std::size_t(granted));
        EXPECT_TRUE(qoThreadIsAlive(&thread));
        qoSemaphorePost(&gate);
        EXPECT_EQ(qoThreadJoin(&thread), 7);
        EXPECT_FALSE(qoThreadIsAlive(&thread));
        qoThreadRelease(&thread);
    }
}

TEST(Thread, TellsTheKernelTheLastPartOfItsNameCutToFifteenCharacters) {
    const auto entry = [](void* gate) {
        qoSemaphoreWait(static_cast<qoSemaphore*>(gate));
        return 0;
    };
    for (const auto& [name, shown] :
         {std::pair("QO::Draw::RequestManager", "RequestManager"), std::pair("Sound", "Sound"),
          std::pair("AVeryLongThreadName", "AVeryLongThread")}) {
        qoSemaphore gate;
        qoThread thread;
        ASSERT_TRUE(qoThreadStart(&thread, entry, &gate, qoThreadClass::Normal, 0, nullptr, name));
        std::string comm;
        // The gate keeps the thread alive while its entry under /proc is read. Linux holds at most
        // fifteen characters of a name there.
        std::getline(std::ifstream("/proc/self/task/" + std::to_string(thread.kernelId) + "/comm"), comm);
        EXPECT_EQ(comm, shown) << name;
        qoSemaphorePost(&gate);
        qoThreadJoin(&thread);
        qoThreadRelease(&thread);
    }
}

TEST(Thread, FailsInsteadOfHangingWhenThereIsNoStack) {
    qoThread thread;
    testing::internal::CaptureStdout();
    // No address space can provide 2^60 bytes of stack. The start has to return false and print
    // the name, and the release must still be possible afterwards.
    EXPECT_FALSE(qoThreadStart(
        &thread, [](void*) { return 0; }, nullptr, qoThreadClass::None, std::size_t{1} << 60, nullptr, "huge"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("huge"), std::string::npos);
    qoThreadRelease(&thread);
}

TEST(Event, WakesTheWaiterWhoseValueItIs) {
    qoEvent event;
    std::vector<std::jthread> relay;
    // The waiters start in reverse order, yet run as 1, 2, 3, 4, since each waits for its own
    // value and then adds one. The take therefore waits for 5 and leaves 0. The threads are joined
    // before the event goes, because they are declared after it.
    for (std::uint64_t turn = 4; turn > 0; --turn) {
        relay.emplace_back([&event, turn] {
            qoEventWait(&event, turn);
            qoEventAdd(&event, 1, 0);
        });
    }
    qoEventSet(&event, 1);
    qoEventTake(&event, 5);
    EXPECT_TRUE(qoEventTest(&event, 0));

    // The last argument is a ceiling: 0 plus 13 stops at 10. The relay above passes 0, which sets
    // no limit.
    qoEventAdd(&event, 13, 10);
    EXPECT_TRUE(qoEventTest(&event, 10));
}

TEST(Semaphore, StopsAtItsCeiling) {
    qoSemaphore semaphore;
    qoSemaphoreCreate(&semaphore, 1, 2);
    EXPECT_EQ(qoSemaphorePost(&semaphore), 0);
    // The count already stands at its ceiling of 2, so this post returns 2 and adds nothing; just
    // two waits succeed afterwards.
    EXPECT_EQ(qoSemaphorePost(&semaphore), 2);
    EXPECT_TRUE(qoSemaphoreTryWait(&semaphore));
    EXPECT_TRUE(qoSemaphoreTryWait(&semaphore));
    EXPECT_FALSE(qoSemaphoreTryWait(&semaphore));
}

TEST(Semaphore, OutwaitsSignalsAndMayBeFreedRightAfterDestroy) {
    struct sigaction interrupt {};
    // Without the restart flag, the signal interrupts a blocking system call instead of resuming
    // it. The wait has to notice that and go back to sleep.
    interrupt.sa_handler = [](int) {};
    sigaction(SIGUSR1, &interrupt, nullptr);

    auto semaphore = std::make_unique<qoBinarySemaphore>();
    std::atomic<bool> returned = false;
    std::jthread waiter([&returned, waitedOn = semaphore.get()] {
        qoBinarySemaphoreWait(waitedOn);
        returned = true;
    });
    ASSERT_TRUE(test::WaitUntil([&] { return WaitersOf(semaphore->count) == 1; }));
    pthread_kill(waiter.native_handle(), SIGUSR1);
    qoSleep(20);
    EXPECT_FALSE(returned);

    // Destroying must both release the waiter, or the join at the end would hang, and hold back
    // until the waiter has let go of the memory, which is freed in the next line.
    qoBinarySemaphoreDestroy(semaphore.get());
    semaphore.reset();
}

TEST(Time, HasABaseForEachThreadAndFollowsTheFrameInterval) {
    const std::int64_t base = qoTimeInit();
    qoSleepMicro(2000);
    EXPECT_GE(qoTimeGetCount(), 2000u);
    // Elapsed time is counted from the base of the calling thread. The new thread has set none, so
    // it gets the plain clock value, which is not below this thread's base.
    EXPECT_LT(qoTimeGetElapsed(), base);
    std::jthread([&] { EXPECT_GE(qoTimeGetElapsed(), base); }).join();

    EXPECT_NEAR(qoTimeGetFrameMicroseconds(), 16683.35, 0.01);
    // An interval of 1 shows each picture for two periods of 16683.35 microseconds, hence 33366.7
    // and 29.97 frames a second. The setting is put back to 0 at the end.
    qoTimeSetFrameInterval(1);
    EXPECT_FLOAT_EQ(qoTimeGetFrameRate(), 29.97f);
    EXPECT_NEAR(qoTimeGetCountPerFrame(), 33366.7, 0.01);
    qoTimeSetFrameInterval(0);
}

TEST(Scheduling, WritesOneMessageForEachRequestWhileADaemonListens) {
    const test::ScratchDirectory scratch;
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    qoThreadSetDaemonPipe("pipe");
    // The pipe exists but has no reader yet, so requests fail at once instead of blocking.
    EXPECT_EQ(qoThreadSetSelfPriority(SCHED_RR, 1, "unheard"), -1);
    EXPECT_FALSE(qoThreadSetPriority(qoThreadClass::High));

    const int daemon = open("pipe", O_RDONLY | O_NONBLOCK);
    const auto expectRequest = [&](int threadId, int policy, int priority, std::string name) {
        struct {
            std::array<std::int32_t, 5> words;
            char name[16];
        } message;
        // Five words and a name of 16 bytes make 36. Since messages are read in order, a surplus
        // one from an earlier request would turn up here and fail the comparison.
        ASSERT_EQ(read(daemon, &message, sizeof(message)), 36);
        EXPECT_EQ(message.words, (std::array{-1, threadId, 30, policy, priority}));
        name.resize(16);
        EXPECT_EQ(std::string(message.name, 16), name);
    };

    // Class None and class 10 lie outside the accepted 1 to 9. They must send nothing, or the
    // first read in the loop below would get their message.
    EXPECT_FALSE(qoThreadSetPriority(qoThreadClass::None));
    EXPECT_FALSE(qoThreadSetPriority(qoThreadClass{10}));
    int priorityClass = 1;
    for (const int priority : {1, 25, 50, 74, 99, 13, 37, 61, 86}) {
        EXPECT_TRUE(qoThreadSetPriority(qoThreadClass{priorityClass++}));
        expectRequest(qoThreadGetId(), SCHED_RR, priority, "default_m");
    }
    // A weight above 1 gives -20 and one below 0 gives 19, the two ends of the nice range. The
    // name is cut to 16 bytes and then has no terminator.
    qoThreadSetPriorityWeight(5, SCHED_OTHER, 1.5f, "twenty characters...");
    expectRequest(5, SCHED_OTHER, -20, "twenty character");
    qoThreadSetPriorityWeight(5, SCHED_OTHER, -0.2f, "");
    expectRequest(5, SCHED_OTHER, 19, "");

    qoThread thread;
    // The thread returns its own id, so the join supplies the id that the request, sent on its
    // behalf at the start, must carry.
    qoThreadStart(
        &thread, [](void*) { return qoThreadGetId(); }, nullptr, qoThreadClass::Highest);
    expectRequest(qoThreadJoin(&thread), SCHED_RR, 99, "default_t");
    close(daemon);
}

}  // namespace
