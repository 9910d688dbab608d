/*
 * Exercises the threading primitives, the pool that runs requests by priority, and the load
 * service that carries one command at a time on a worker. Order matters throughout, so the tests
 * hold work back with a pause, a semaphore or a promise, release it, and then compare a recorded
 * trace of what ran. The load service tests share one static event text, filled by graphics hooks
 * and course loader overrides. One of them measures the memory of the process to see when freed
 * blocks go back to the system.
 */
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "APP/System/File/LoadRequest.h"
#include "APP/System/Thread/Mutex.h"
#include "APP/System/Thread/Report.h"
#include "APP/System/Thread/RequestPool.h"
#include "APP/System/Thread/Semaphore.h"
#include "rig/Host/ProcessUsage.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using Priority = VXQ::RequestPool::Priority;
using Result = VXQ::Request::Result;
using State = VXQ::Request::State;

using ThreadTest = test::SystemFixture;

// A request whose work is given as a function and which notes whether it was cancelled.
struct Work : VXQ::Request {
    explicit Work(std::function<Result()> action) : action(std::move(action)) {}
    Result execute() override { return action(); }
    void onCancel() override { cancelled = true; }

    std::function<Result()> action;
    bool cancelled = false;
};

TEST_F(ThreadTest, MisuseIsReportedAndHarmless) {
    // Static, because the hook's lambda captures nothing.
    static std::string reports;
    VXL::SetReportHook([](const char* text) { reports += text; });
    {
        VXL::Mutex mutex;
        // Both calls come before create(), so each makes a report and neither blocks.
        mutex.dolock();
        mutex.dolock();
        EXPECT_TRUE(mutex.create());
        VXL::Semaphore().decCount();
    }
    VXL::SetReportHook(nullptr);
    EXPECT_EQ(reports,
              "VXL_Mutex::dolock() wrong call\nVXL_Mutex::dolock() wrong call\n"
              "VXL_Semaphore::decCount() wrong call\nVXL_Mutex::~Mutex() wrong call\n");
}

TEST_F(ThreadTest, SemaphoreStopsAtItsLimit) {
    struct Shared {
        VXL::Semaphore semaphore;
        std::atomic<int> passes = 0;
    } shared;
    // The count starts at 0 and is limited to 1, so raising it by 3 lets just one decCount()
    // through.
    ASSERT_TRUE(shared.semaphore.create(0, 1));
    shared.semaphore.incCount(3);
    const qoThreadEntry passTwice = [](void* argument) {
        // The binding refers to the shared members; passes rises only after decCount() has
        // returned.
        for (auto& [semaphore, passes] = *static_cast<Shared*>(argument); passes < 2; ++passes) {
            semaphore.decCount();
        }
        return 0;
    };
    VXL::Thread thread;
    ASSERT_TRUE(thread.Start(qoThreadClass::None, passTwice, 0, &shared, std::string(300, 'n').c_str()));
    // A thread that has been started and not joined refuses a second start.
    EXPECT_FALSE(thread.Start(qoThreadClass::None, passTwice, 0, &shared));
    EXPECT_EQ(thread.GetName().size(), 255u);
    EXPECT_TRUE(test::WaitUntil([&] { return shared.passes > 0; }));
    // Gives the thread time for a second pass, which would show that the semaphore had counted
    // beyond its limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(shared.passes, 1);
    shared.semaphore.incCount();
    EXPECT_TRUE(thread.Join());
    EXPECT_FALSE(thread.Join());
}

TEST_F(ThreadTest, PoolRunsByPriorityAndRetriesAtTheBack) {
    std::string order;
    // Makes an action that adds its letter to the trace. It gives the chosen result on the first
    // run and Done on later ones, so a Retry happens once.
    const auto note = [&order](char name, Result result = Result::Done) {
        return [=, &order] {
            const bool again = order.find(name) != order.npos;
            order += name;
            return again ? Result::Done : result;
        };
    };
    Work low(note('l', Result::Failed)), retried(note('r', Result::Retry)), chained(note('c')), high(note('h'));
    Work dropped(note('x'));

    // Declared after the requests, so that the pool is destroyed before what its queues point to.
    VXQ::RequestPool pool;
    EXPECT_FALSE(pool.Add(&low, Priority::Low));
    ASSERT_TRUE(pool.create(1, qoThreadClass::None));
    EXPECT_FALSE(pool.create(1, qoThreadClass::None));
    // With the single worker paused, the queues are full before it picks anything, and the trace
    // shows priority rather than the order of adding.
    pool.Pause();
    pool.Add(&low, Priority::Low);
    retried.SetNext(&chained);
    chained.SetNext(&dropped);
    pool.Add(&retried, Priority::Normal);
    pool.Add(&high, Priority::High);
    // The request was never added by itself; it can be cancelled because it is in the chain that
    // went in with its head.
    EXPECT_TRUE(pool.Cancel(&dropped));
    pool.Resume();
    pool.Flush();

    // High runs first; r asks for a retry and goes behind c, which it was chained to, but still
    // ahead of the low request.
    EXPECT_EQ(order, "hrcrl");
    EXPECT_EQ(low.GetState(), State::Failed);
    EXPECT_TRUE(dropped.cancelled);
    EXPECT_FALSE(pool.Cancel(&high));
}

TEST_F(ThreadTest, DestroyCancelsWhatIsQueuedAndThePoolStartsAgain) {
    Work never([] { return Result::Failed; });
    VXQ::RequestPool pool;
    // With no workers nothing can run, so the request is certain to be queued still when Destroy()
    // comes.
    ASSERT_TRUE(pool.create(0, qoThreadClass::None));
    pool.Add(&never, Priority::Normal);
    pool.Destroy();
    EXPECT_TRUE(never.cancelled);
    EXPECT_EQ(never.GetState(), State::Idle);

    // More workers than work: most of them wake to an empty queue.
    ASSERT_TRUE(pool.create(4, qoThreadClass::None));
    int runs = 0;
    for (int round = 0; round < 500; ++round) {
        // Odd runs ask for a retry and even ones finish, so each round makes two runs and 500
        // rounds make 1000. The request lives on the stack, so Wait() must not return while the
        // pool still uses it.
        Work work([&runs] { return ++runs % 2 == 0 ? Result::Done : Result::Retry; });
        pool.Add(&work, Priority::Normal);
        pool.Wait(&work);
    }
    pool.Flush();
    EXPECT_EQ(runs, 1000);
}

// Is itself the course loader that a test may register, so that steps and graphics hooks write to
// the same trace.
class LoadRequestTest : public test::SystemFixture, public LoadRequestCourseLoader {
protected:
    LoadRequestTest() {
        // The text is static and would otherwise still hold the events of the test before.
        s_events.clear();
        LoadRequest::SetGraphics({
            .createContext = [] { return std::shared_ptr<void>(&s_events, [](void*) { s_events += "release "; }); },
            .wait = [] { s_events += "wait "; },
        });
        EXPECT_TRUE(LoadRequest::Initialize());
    }
    ~LoadRequestTest() override {
        LoadRequest::Finalize();
        // The registered loader may be this fixture, so it must not stay registered after it.
        LoadRequest::SetCourseLoader(nullptr);
    }

    void ClearPendingStep() override { s_events += "clear "; }
    void RunStep(LoadCommand step) override { s_events += std::to_string(static_cast<int>(step)) + " "; }
    std::uint32_t GetStepPause() const override { return 1; }

    static void RunToEnd(LoadCommand command) {
        EXPECT_TRUE(LoadRequest::GetInstance()->RequestCommand(command));
        EXPECT_TRUE(test::WaitUntil([] { return LoadRequest::GetInstance()->IsIdle(); }));
    }

    static inline std::string s_events;
};

TEST_F(LoadRequestTest, CarriesOneCommandAtATime) {
    struct Job : LoadRequestExecute {
        // Blocks the worker until the test sets the value. A promise gives out its future once, so
        // a job can run only once.
        int execute() override { return gate.get_future().get(); }
        std::promise<int> gate;
    } job;
    LoadRequest& service = *LoadRequest::GetInstance();
    EXPECT_FALSE(LoadRequest::Initialize());
    // These two commands are refused on their own; a job goes in through Request().
    EXPECT_FALSE(service.RequestCommand(LoadCommand::Execute));
    EXPECT_FALSE(service.RequestCommand(LoadCommand::ReturnFree));
    ASSERT_TRUE(service.Request(&job));
    EXPECT_FALSE(service.Request(&job));
    EXPECT_FALSE(service.IsIdle());
    // Must come before Suspend(): the service is expected to be idle right after that call, which
    // it cannot be while the job still blocks.
    job.gate.set_value(-1);

    service.Suspend();
    EXPECT_TRUE(service.IsIdle());
    EXPECT_FALSE(service.RequestCommand(LoadCommand::BankSet));
    // Ends the suspension, after which commands are accepted again.
    service.Update();
    RunToEnd(LoadCommand::BankSet);
    LoadRequest::SetCourseLoader(this);
    RunToEnd(LoadCommand::EntrySkydome);
    // BankSet ran before a loader was set and left no step. EntrySkydome shows as the clearing,
    // step 3 and a wait after it.
    EXPECT_EQ(s_events, "wait wait wait clear 3 wait ");
}

std::uint64_t ResidentBytes() {
    return rig::MeasureProcess(getpid()).residentBytes;
}

/// Allocates blocks and frees all but every sixteenth, so that what it frees lies between blocks that live on.
struct ScatteringJob : LoadRequestExecute {
    // 1024 blocks of 64 KiB make 64 MiB; every sixteenth is kept, so 64 blocks live on and 960, or
    // 60 MiB, are freed.
    static constexpr std::size_t kBlockSize = 64 * 1024;  // below the size that the allocator maps on its own
    static constexpr int kBlocks = 1024;
    static constexpr int kKeptEvery = 16;

    // Reserved ahead, so that the vectors do not grow in the middle of the blocks that execute()
    // allocates.
    ScatteringJob() {
        kept.reserve(kBlocks);
        transient.reserve(kBlocks);
    }
    ~ScatteringJob() override {
        for (void* block : kept) {
            std::free(block);
        }
    }
    int execute() override {
        for (int block = 0; block < kBlocks; ++block) {
            void* const memory = std::malloc(kBlockSize);
            // Writing to the block makes its pages resident; merely allocated memory would not
            // show in the measurement.
            std::memset(memory, block, kBlockSize);
            (block % kKeptEvery == kKeptEvery - 1 ? kept : transient).push_back(memory);
        }
        for (void* block : transient) {
            std::free(block);
        }
        residentAfterFrees = ResidentBytes();
        return 0;
    }
    std::uint64_t FreedBytes() const { return kBlockSize * transient.size(); }

    std::vector<void*> kept;
    std::vector<void*> transient;
    std::uint64_t residentAfterFrees = 0;
};

// A load's transient blocks stay resident in the worker's heap until the service gives them back, once the worker has
// rested for a few frames, since each walk of the heaps holds up the threads that allocate; in a race, whose course
// streams beside the frame, that waits for the change of mode.
TEST_F(LoadRequestTest, GivesBackWhatLoadsFreedOnceTheWorkerRestsOutsideARace) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's own allocator keeps freed pages, whatever the C library's is told";
#endif
    LoadRequest& service = *LoadRequest::GetInstance();
    for (const bool isRacing : {false, true}) {
        // A registered loader is what counts as a race here.
        LoadRequest::SetCourseLoader(isRacing ? this : nullptr);
        ScatteringJob job;
        // Waits for the worker first, then asks whether at least half of the 60 MiB has left the
        // process; the other half is margin for unrelated changes in memory.
        const auto IsGivenBack = [&] {
            EXPECT_TRUE(test::WaitUntil([&] { return service.IsIdle(); }));
            return ResidentBytes() + job.FreedBytes() / 2 < job.residentAfterFrees;
        };
        ASSERT_TRUE(service.Request(&job));
        EXPECT_FALSE(IsGivenBack()) << "racing " << isRacing << ": given back as the load ended";
        service.Update();  // Sees the load.
        // Together with the update above this makes exactly kIdleUpdatesBeforeGivingBack updates,
        // one short of the update that gives the memory back.
        for (int update = 1; update < LoadRequest::kIdleUpdatesBeforeGivingBack; ++update) {
            service.Update();
        }
        EXPECT_FALSE(IsGivenBack()) << "racing " << isRacing << ": given back before the worker had rested";
        service.Update();
        EXPECT_EQ(IsGivenBack(), !isRacing)
            << "racing " << isRacing << ": resident after the frees " << (job.residentAfterFrees >> 10)
            << " KiB, once the worker had rested " << (ResidentBytes() >> 10) << " KiB";
    }
}

TEST_F(LoadRequestTest, FinalizeReleasesTheContextEvenWhenSuspended) {
    LoadRequest::GetInstance()->Suspend();
    // Neither the suspension nor the failed state may keep Finalize() from waiting for the
    // graphics and then releasing the context.
    LoadRequest::GetInstance()->SetNodeState(State::Failed);
    LoadRequest::Finalize();
    EXPECT_EQ(LoadRequest::GetInstance(), nullptr);
    EXPECT_EQ(s_events, "wait release ");
}

}  // namespace
