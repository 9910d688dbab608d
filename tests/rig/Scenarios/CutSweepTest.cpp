#include "rig/Scenarios/CutSweep.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <vector>

namespace rig {
namespace {

using std::chrono::milliseconds;
namespace fs = std::filesystem;

class Folder {
public:
    Folder() : m_path(fs::temp_directory_path() / ("cut-sweep-" + std::to_string(getpid()))) {
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~Folder() { fs::remove_all(m_path); }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

TEST(Slice, TheSlicesOfASweepTakeEachTimeOnce) {
    struct Case {
        std::uint32_t count;
        milliseconds from;
        milliseconds step;
    };
    for (const Case& c :
         {Case{1, milliseconds(0), milliseconds(100)}, Case{2, milliseconds(0), milliseconds(100)},
          Case{3, milliseconds(250), milliseconds(100)}, Case{9, milliseconds(0), milliseconds(100)},
          Case{9, milliseconds(1901), milliseconds(100)}, Case{3, milliseconds(4100), milliseconds(1000)},
          Case{4, milliseconds(3000), milliseconds(1000)}}) {
        SCOPED_TRACE(std::to_string(c.count) + " slices from " + std::to_string(c.from.count()));
        const milliseconds until = c.from + 40 * c.step;
        std::map<milliseconds, int> taken;
        for (std::uint32_t index = 0; index < c.count; ++index) {
            const Slice slice{index, c.count};
            for (milliseconds time = slice.FirstFrom(c.from, c.step); time <= until; time += c.step * c.count) {
                ++taken[time];
            }
        }
        const milliseconds first = (c.from + c.step - milliseconds(1)) / c.step * c.step;
        EXPECT_EQ(taken.begin()->first, first);
        for (milliseconds time = first; time <= until; time += c.step) {
            EXPECT_EQ(taken[time], 1) << time.count();
        }
        EXPECT_EQ(taken.size(), static_cast<std::size_t>((until - first) / c.step + 1));
    }
}

constexpr SweepTimes kTimes{.span = milliseconds(1500),
                            .from = milliseconds(0),
                            .step = milliseconds(100),
                            .longest = milliseconds(12000),
                            .pastTheEnd = milliseconds(1000)};

/// Plays the slices of one sweep in turns, as shops side by side would, each finding the last step done from its
/// own time on; answers how often each time was cut.
std::map<milliseconds, int> PlayInTurns(const std::vector<milliseconds>& doneFrom, const fs::path& folder,
                                        std::vector<milliseconds>* ends = nullptr) {
    const auto count = static_cast<std::uint32_t>(doneFrom.size());
    std::vector<Sweep> sweeps;
    for (std::uint32_t index = 0; index < count; ++index) {
        const Slice slice{index, count};
        SweepTimes times = kTimes;
        times.from = slice.FirstFrom(kTimes.from, kTimes.step);
        times.step = kTimes.step * count;
        sweeps.emplace_back(times, SharedEnds(folder, "sweep", slice));
    }
    std::map<milliseconds, int> cuts;
    for (bool isPlaying = true; isPlaying;) {
        isPlaying = false;
        for (std::uint32_t index = 0; index < count; ++index) {
            if (!sweeps[index].IsOver()) {
                isPlaying = true;
                ++cuts[sweeps[index].After()];
                sweeps[index].Record(sweeps[index].After() >= doneFrom[index]);
            }
        }
    }
    for (const Sweep& sweep : sweeps) {
        if (ends != nullptr) {
            ends->push_back(sweep.End().value_or(milliseconds(-1)));
        }
    }
    return cuts;
}

TEST(Sweep, SharedSlicesReachPastTheLatestEndThatAnyOfThemFound) {
    // The second shop runs slowly and finds the last step done much later than the others.
    const Folder folder;
    std::vector<milliseconds> ends;
    const std::map<milliseconds, int> cuts =
        PlayInTurns({milliseconds(1200), milliseconds(3050), milliseconds(1200)}, folder.Path(), &ends);
    // Its first cut that finds it done is at 3100: every time up to a second past that is cut, once.
    for (milliseconds time{0}; time <= milliseconds(4100); time += kTimes.step) {
        const auto cut = cuts.find(time);
        EXPECT_TRUE(cut != cuts.end() && cut->second == 1) << time.count();
    }
    EXPECT_EQ(cuts.rbegin()->first, milliseconds(4100));
    EXPECT_EQ(ends, std::vector<milliseconds>(3, milliseconds(4100)));
}

TEST(Sweep, AloneItGoesOnPastItsSpanAndItsOwnEnd) {
    struct Case {
        milliseconds doneFrom;
        milliseconds lastCut;
    };
    for (const Case& c : {Case{milliseconds(0), milliseconds(1500)}, Case{milliseconds(2010), milliseconds(3100)},
                          Case{milliseconds(99000), milliseconds(12000)}}) {
        Sweep sweep(kTimes);
        milliseconds last{-1};
        while (!sweep.IsOver()) {
            last = sweep.After();
            sweep.Record(sweep.After() >= c.doneFrom);
        }
        EXPECT_EQ(last, c.lastCut) << c.doneFrom.count();
        EXPECT_EQ(sweep.SweptTo(), c.lastCut);
    }
}

TEST(Sweep, ASliceGoesOnUntilEveryOtherHasFoundItsEnd) {
    const Folder folder;
    Sweep first({.span = {},
                 .from = {},
                 .step = milliseconds(200),
                 .longest = milliseconds(12000),
                 .pastTheEnd = milliseconds(1000)},
                SharedEnds(folder.Path(), "sweep", {0, 2}));
    first.Record(true);
    for (int cut = 0; cut < 20; ++cut) {
        ASSERT_FALSE(first.IsOver());
        first.Record(true);
    }
    EXPECT_FALSE(first.End().has_value());
    SharedEnds(folder.Path(), "sweep", {1, 2}).Tell(milliseconds(2100));
    EXPECT_TRUE(first.IsOver());
    EXPECT_EQ(first.End(), milliseconds(3100));
    // Another sweep's ends are its own.
    EXPECT_FALSE(SharedEnds(folder.Path(), "other", {0, 2}).Latest().has_value());
}

}  // namespace
}  // namespace rig
