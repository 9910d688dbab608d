// A sweep of power cuts across a transaction: a cut every step from its start on, to some time past the first cut
// that found the transaction's last step done. Shops that play side by side share a sweep between them, each cutting
// every count-th step, and tell each other where they found the last step done, so that together they reach as far as
// the slowest of them needs.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace rig {

/// Which of a sweep's cuts a shop makes: of the times one step apart from 0, those whose number counts `index`
/// modulo `count`, so that `count` shops side by side make every cut once between them.
struct Slice {
    std::uint32_t index = 0;
    std::uint32_t count = 1;

    /// The first time at or after `from`, of the times `step` apart from 0, that is this slice's.
    std::chrono::milliseconds FirstFrom(std::chrono::milliseconds from, std::chrono::milliseconds step) const;
};

/// Where the slices of one sweep tell each other the time of their first cut that found the last step done: a file
/// for each slice in a folder that all of them see. Each shop plays at its own pace, so that one finds the last step
/// done later than another.
class SharedEnds {
public:
    /// `folder` is fresh for the run; `sweep` names the sweep among those that share it.
    SharedEnds(std::filesystem::path folder, std::string sweep, Slice slice);

    /// This slice's time.
    void Tell(std::chrono::milliseconds doneAt) const;
    /// The latest of the slices' times, once each of them has told its own.
    std::optional<std::chrono::milliseconds> Latest() const;

private:
    std::filesystem::path FileOf(std::uint32_t index) const;

    std::filesystem::path m_folder;
    std::string m_sweep;
    Slice m_slice;
};

struct SweepTimes {
    std::chrono::milliseconds span;        ///< It sweeps at least this far.
    std::chrono::milliseconds from;        ///< Its first cut.
    std::chrono::milliseconds step;        ///< Between two of its cuts.
    std::chrono::milliseconds longest;     ///< It never goes further.
    std::chrono::milliseconds pastTheEnd;  ///< How far it goes on after the last step was found done.
};

class Sweep {
public:
    /// Without `shared`, it goes on past its own cuts' end only.
    explicit Sweep(const SweepTimes& times, std::optional<SharedEnds> shared = std::nullopt);

    /// Over once past `longest`, or past `span` and `pastTheEnd` past the latest end that it knows: its own, or
    /// with `shared` the latest of all the slices, once all of them have found theirs.
    bool IsOver() const;
    /// The time after the start of the next cut.
    std::chrono::milliseconds After() const { return m_after; }
    /// After each cut: whether the last step had been done before it.
    void Record(bool isDone);
    /// The first of its cuts that found the last step done.
    std::optional<std::chrono::milliseconds> DoneAt() const { return m_doneAt; }
    /// Once over: how far every slice swept, `pastTheEnd` past the latest end; nothing when none was found.
    std::optional<std::chrono::milliseconds> End() const;
    /// Its last cut.
    std::chrono::milliseconds SweptTo() const { return m_after - m_times.step; }

private:
    std::optional<std::chrono::milliseconds> LatestDone() const;

    SweepTimes m_times;
    std::optional<SharedEnds> m_shared;
    std::chrono::milliseconds m_after;
    std::optional<std::chrono::milliseconds> m_doneAt;
};

}  // namespace rig
