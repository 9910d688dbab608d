#include "APP/Network/MakerService/client/Timer/VantuTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "common/Clock.h"

namespace {

using namespace std::chrono_literals;

/// What the entries have done, in order.
struct Journal {
    void Note(int what) {
        const std::scoped_lock lock(mutex);
        events.push_back(what);
        changed.notify_all();
    }

    bool AwaitCount(std::size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 30s, [&] { return events.size() >= count; });
    }

    std::vector<int> Events() {
        const std::scoped_lock lock(mutex);
        return events;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> events;
};

constexpr int kRemoved = 100;  ///< Added to an entry's id when its remove hook runs.

struct Probe {
    vantu_timer_entry entry;
    int id = 0;
    Journal* journal = nullptr;
    std::chrono::seconds period{0};    ///< 0: runs once and is then due never.
    std::shared_future<void> release;  ///< Holds the callback until it is set, when valid.
};

int Record(vantu_timer_entry* entry, const vantu_time& now) {
    Probe& probe = *static_cast<Probe*>(entry->user);
    if (probe.release.valid()) {
        probe.release.wait();
    }
    probe.journal->Note(probe.id);
    entry->due = probe.period.count() == 0
                     ? vantu_time{kVantuTimeNever, 0}
                     : vantu_time{static_cast<std::int32_t>(now.seconds + probe.period.count()), now.nanoseconds};
    return 1;
}

void NoteRemoval(vantu_timer_entry* entry) {
    Probe& probe = *static_cast<Probe*>(entry->user);
    probe.journal->Note(probe.id + kRemoved);
}

class VantuTimerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(vantu_timer_create(&timer, 0, &clock), 0); }
    void TearDown() override { vantu_timer_stop(&timer); }

    Probe& MakeProbe(int id, vantu_time due = {}) {
        Probe& probe = probes.emplace_back();
        probe.id = id;
        probe.journal = &journal;
        probe.entry.callback = Record;
        probe.entry.removeHook = NoteRemoval;
        probe.entry.user = &probe;
        probe.entry.due = due;
        return probe;
    }

    vantu_time ClockIn(std::chrono::seconds delay) const {
        const vantu_time now = vantu_timer_now(&timer);
        return {static_cast<std::int32_t>(now.seconds + delay.count()), now.nanoseconds};
    }

    common::ManualClock clock;
    vantu_timer timer;
    Journal journal;
    std::deque<Probe> probes;
};

TEST_F(VantuTimerTest, RunsTheEntriesThatAreDueInOnePassTheNewestFirst) {
    vantu_timer_add(&timer, &MakeProbe(1).entry);
    vantu_timer_add(&timer, &MakeProbe(2).entry);
    vantu_timer_add(&timer, &MakeProbe(3, {kVantuTimeNever, 0}).entry);
    vantu_timer_wake(&timer);
    ASSERT_TRUE(journal.AwaitCount(2));

    // Once the thread waits again, nothing else has run.
    vantu_timer_wake(&timer);
    vantu_timer_run_now(&probes[2].entry);
    EXPECT_EQ(journal.Events(), (std::vector<int>{2, 1, 3}));
}

TEST_F(VantuTimerTest, RunNowReturnsAfterThePassThatRunsTheEntryEvenWhileAnotherCallbackRuns) {
    std::promise<void> release;
    Probe& slow = MakeProbe(1);
    slow.release = release.get_future().share();
    Probe& triggered = MakeProbe(2, {kVantuTimeNever, 0});
    vantu_timer_add(&timer, &triggered.entry);
    vantu_timer_add(&timer, &slow.entry);
    vantu_timer_wake(&timer);

    auto running = std::async(std::launch::async, [&] { vantu_timer_run_now(&triggered.entry); });
    EXPECT_EQ(running.wait_for(100ms), std::future_status::timeout) << "it waits for the slow callback";
    release.set_value();
    running.get();
    EXPECT_EQ(journal.Events(), (std::vector<int>{1, 2}));
}

TEST_F(VantuTimerTest, ARetimedEntryTakesEffectAtTheNextWakeUp) {
    Probe& periodic = MakeProbe(1, ClockIn(60s));
    periodic.period = 60s;
    vantu_timer_add(&timer, &periodic.entry);
    vantu_timer_wake(&timer);

    clock.Advance(60s);
    vantu_timer_wake(&timer);
    ASSERT_TRUE(journal.AwaitCount(1));
    clock.Advance(59s);
    vantu_timer_run_now(&periodic.entry);
    EXPECT_EQ(journal.Events(), (std::vector<int>{1, 1})) << "run_now runs it whatever its time";

    // Set to a time that has come, but without a wake-up, it waits for the next one.
    const vantu_time past = ClockIn(-1s);
    vantu_timer_set_due(&periodic.entry, &past);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(journal.Events().size(), 2U);
    vantu_timer_wake(&timer);
    ASSERT_TRUE(journal.AwaitCount(3));
}

TEST(VantuTimer, SleepsOnTheSystemClockUntilTheEarliestDueTime) {
    vantu_timer timer;
    ASSERT_EQ(vantu_timer_create(&timer, 0), 0);
    Journal journal;
    Probe probe;
    probe.id = 1;
    probe.journal = &journal;
    probe.entry.callback = Record;
    probe.entry.user = &probe;
    const vantu_time now = vantu_timer_now(&timer);
    probe.entry.due = {now.seconds, now.nanoseconds};
    probe.entry.due.nanoseconds += 20000000;
    if (probe.entry.due.nanoseconds > 999999999) {
        probe.entry.due.nanoseconds -= 1000000000;
        ++probe.entry.due.seconds;
    }
    vantu_timer_add(&timer, &probe.entry);
    vantu_timer_wake(&timer);
    EXPECT_TRUE(journal.AwaitCount(1));
    vantu_timer_stop(&timer);
}

TEST_F(VantuTimerTest, StoppingRemovesEveryEntryTheNewestFirstAndRunsNoMoreCallbacks) {
    vantu_timer_add(&timer, &MakeProbe(1, {kVantuTimeNever, 0}).entry);
    vantu_timer_add(&timer, &MakeProbe(2, {kVantuTimeNever, 0}).entry);
    vantu_timer_remove(&probes[0].entry);
    vantu_timer_add(&timer, &MakeProbe(3, {kVantuTimeNever, 0}).entry);
    vantu_timer_stop(&timer);
    EXPECT_EQ(journal.Events(), (std::vector<int>{1 + kRemoved, 3 + kRemoved, 2 + kRemoved}));
    EXPECT_EQ(probes[0].entry.next, &probes[0].entry) << "a removed entry links to itself";
}

TEST(VantuTimer, RefusesAPriorityThatTheDefaultPolicyDoesNotHave) {
    vantu_timer timer;
    EXPECT_EQ(vantu_timer_create(&timer, 5), -1);
    vantu_timer_stop(&timer);
}

}  // namespace
