// A car's progress through the story: 60 episodes in three divisions of 20, played round after round.
#pragma once

#include <array>
#include <cstdint>

namespace Mode {

inline constexpr int kEpisodesPerDivision = 20;
inline constexpr int kDivisionsPerRound = 3;
inline constexpr int kStoryEpisodeCount = kEpisodesPerDivision * kDivisionsPerRound;

/// The bit fields cover the current division; their helpers take any episode and use its position in the division.
struct StoryPlayInfo {
    uint32_t TuneUpPoint = 0;  ///< Towards the next tuning level.
    uint32_t PlayCount = 0;
    uint32_t LockBits = 0xFFFF0;
    uint32_t ClearBits = 0;
    uint32_t ClearDivCount = 0;  ///< Divisions completed, over all rounds.
    uint32_t ClearCount = 0;     ///< Episodes cleared, over all rounds.
    uint64_t LoseBits = 0;       ///< Two bits to an episode: the losses since it was last won, up to 3.
    bool Lose = false;           ///< A race has been lost in this round.
    uint32_t ConsecutiveWins = 0;
    uint32_t ConsecutiveWinsMax = 0;
    uint32_t ownedMeters = 0;  ///< Bits 1 and 2 are the awards for a round without a loss.
    uint32_t ownedBgm = 0;     ///< Bits 0 to 3 are the awards for clearing the last episode.

    // Of the last race.
    int mAddTuneUpLV = 0;
    bool StoryWins = false;
    std::array<bool, 3> AdversaryEnable{};
    bool bWinCharacter = false;

    void Reset() { *this = StoryPlayInfo(); }

    bool IsClearBit(unsigned episode) const;
    void SetClearBit(unsigned episode);
    bool IsLockBit(unsigned episode) const;

    int GetLoseCount(unsigned episode) const;
    void AddLoseCount(unsigned episode);
    void ClearLoseCount(unsigned episode);

    /// How often the whole story has been cleared.
    uint32_t GetRound() const { return ClearDivCount / kDivisionsPerRound; }

    /// What ClearCount must at least be, going by the bits and the divisions.
    uint32_t GetMinimumClearCount() const;

    /// Derives LockBits from ClearBits and ClearDivCount.
    void LockUpdate();

    /// Moves on to the next division when `episode` is the last of its own.
    void AdvanceDivision(unsigned episode);
};

}  // namespace Mode
