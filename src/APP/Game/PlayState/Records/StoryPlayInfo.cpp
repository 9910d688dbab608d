/*
 * Tracks which of a division's 20 episodes are cleared or locked and how often each was lost, all
 * packed into bit fields. SetClearBit only records a win; LockUpdate then has to work out the
 * locks again, by one of three rules that depend on how many divisions are done. AdvanceDivision
 * wipes the fields when it is given a division's last episode, so LockUpdate must run after it as
 * well.
 */
#include "APP/Game/PlayState/Records/StoryPlayInfo.h"

#include <bit>

#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

// Doubles as the mask of one counter: 3 is binary 11, which fills kLoseCountBits.
constexpr int kMaxLoseCount = 3;
constexpr int kLoseCountBits = 2;

// A division is four groups of five: four episodes in any order, then the one that closes the group.
constexpr int kGroupSize = 5;
constexpr int kLastEpisode = kEpisodesPerDivision - 1;

constexpr uint32_t Bit(unsigned episode) {
    return 1u << (episode % kEpisodesPerDivision);
}

constexpr uint32_t Run(int first, int count) {
    return ((1u << count) - 1) << first;
}

constexpr uint32_t kWholeDivision = Run(0, kEpisodesPerDivision);

constexpr unsigned LoseShift(unsigned episode) {
    return episode % kEpisodesPerDivision * kLoseCountBits;
}

constexpr bool HasAll(uint32_t bits, uint32_t wanted) {
    return (bits & wanted) == wanted;
}

/// Group after group.
uint32_t LocksOfFirstDivision(uint32_t cleared) {
    uint32_t locks = kWholeDivision;
    for (int first = 0; first < kEpisodesPerDivision; first += kGroupSize) {
        const uint32_t openers = Run(first, kGroupSize - 1);
        const int closer = first + kGroupSize - 1;
        if (first == 0 || HasAll(cleared, Bit(first - 1))) {
            locks &= ~openers;
        }
        if (HasAll(cleared, openers)) {
            locks &= ~Bit(closer);
            Sys::Printf(Sys::kLogInfo, "in StoryPlayInfo::LockUpdate. Unlock[%d]\n", closer);
        }
    }
    return locks;
}

/// Strictly in order.
uint32_t LocksOfLaterDivision(uint32_t cleared) {
    // The unbroken run of clears from the first episode is open, plus one more. With episodes 0, 1
    // and 3 cleared the run is 2, so 0 to 2 are open and 3 stays locked despite its clear.
    return kWholeDivision & ~Run(0, std::countr_one(cleared & kWholeDivision) + 1);
}

/// Only the closing episodes wait; the very last one waits for all others.
uint32_t LocksOfLaterRound(uint32_t cleared, uint32_t locks) {
    for (int first = 0; first < kEpisodesPerDivision; first += kGroupSize) {
        const int closer = first + kGroupSize - 1;
        // Episode 4 needs 0 to 3, but 19 needs 0 to 18. Lock bits of the other episodes pass
        // through unchanged; AdvanceDivision has zeroed them.
        const uint32_t needed = closer == kLastEpisode ? Run(0, kLastEpisode) : Run(first, kGroupSize - 1);
        locks = HasAll(cleared, needed) ? locks & ~Bit(closer) : locks | Bit(closer);
    }
    return locks;
}

}  // namespace

bool StoryPlayInfo::IsClearBit(unsigned episode) const {
    return HasAll(ClearBits, Bit(episode));
}

void StoryPlayInfo::SetClearBit(unsigned episode) {
    ClearBits |= Bit(episode);
}

bool StoryPlayInfo::IsLockBit(unsigned episode) const {
    return HasAll(LockBits, Bit(episode));
}

int StoryPlayInfo::GetLoseCount(unsigned episode) const {
    return static_cast<int>((LoseBits >> LoseShift(episode)) & kMaxLoseCount);
}

void StoryPlayInfo::AddLoseCount(unsigned episode) {
    // Stopping at 3 also keeps the addition from carrying into the next episode's counter.
    if (GetLoseCount(episode) < kMaxLoseCount) {
        LoseBits += uint64_t{1} << LoseShift(episode);
    }
}

void StoryPlayInfo::ClearLoseCount(unsigned episode) {
    LoseBits &= ~(uint64_t{kMaxLoseCount} << LoseShift(episode));
}

uint32_t StoryPlayInfo::GetMinimumClearCount() const {
    return std::popcount(ClearBits) + kEpisodesPerDivision * ClearDivCount;
}

void StoryPlayInfo::LockUpdate() {
    if (ClearDivCount == 0) {
        LockBits = LocksOfFirstDivision(ClearBits);
    } else if (GetRound() == 0) {
        LockBits = LocksOfLaterDivision(ClearBits);
    } else {
        LockBits = LocksOfLaterRound(ClearBits, LockBits);
    }
}

void StoryPlayInfo::AdvanceDivision(unsigned episode) {
    if ((episode + 1) % kEpisodesPerDivision == 0) {
        ++ClearDivCount;
        LockBits = 0;
        ClearBits = 0;
        LoseBits = 0;
    }
    if (episode + 1 >= kStoryEpisodeCount) {
        Lose = false;
    }
}

}  // namespace Mode
