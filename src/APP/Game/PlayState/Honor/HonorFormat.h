// The title table's file, HONOR.BIN: a header, then one record for each title in the order of their codes.
#pragma once

#include <array>
#include <cstdint>

namespace Game {

/// What a title is awarded for. The comment says what its keys are compared with.
enum class HonorGroup : uint32_t {
    Default,               ///< Never by the cabinet: the first title, and those that the server gives.
    StoryClear,            ///< The episode cleared, from 1, in the first round.
    StoryEvenRoundClear,   ///< The same in the second round, the fourth, and so on.
    StoryOddRoundClear,    ///< The same in the third round, the fifth, and so on.
    StoryRoundClear,       ///< Rounds completed.
    StoryOtherClear,       ///< 1: the first episode was won ahead of its leading rival.
    StoryTotalClear,       ///< Episodes cleared over all rounds.
    StoryConsecutiveWins,  ///< Episodes cleared in a row.
    StoryNoLoseClear,      ///< The round that was completed without a loss.
    TimeAttack,            ///< Runs in a row on one course.
    Target,                ///< Target battles won.
    TargetChallenge,       ///< Blocks of the challenge map cleared, over all its rounds.
    IntrusionBattle,       ///< A star count that was reached for the first time.
    Retire,                ///< 1: the race was given up.
    Tuning,                ///< The tuning total that was reached.
    TeamSticker,           ///< 1: a sticker was won.
    Date,                  ///< The band of presses, 0 to 4, times 10000, plus the date as MMDD.
    Season,                ///< A HonorSeason.
    Other,                 ///< A HonorFeat.
};

inline constexpr uint32_t kHonorGroupCount = 19;

enum HonorSeason : uint32_t { kHonorSpring = 1, kHonorYearEnd = 2 };

enum HonorFeat : uint32_t {
    kHonorSpeedSpot = 1,
    kHonorAllPiersHit = 2,
    kHonorManyFlashes = 3,
    kHonorCleanHakoneRun = 4,
};

struct HonorFileHeader {
    static constexpr std::array<char, 4> kMagic = {'H', 'O', 'N', 'R'};

    std::array<char, 4> magic = kMagic;
    uint32_t count = 0;
};

struct HonorRecord {
    static constexpr size_t kLineCount = 3;
    static constexpr size_t kLineSize = 28;

    HonorGroup group = HonorGroup::Default;
    uint32_t firstKey = 0;
    uint32_t lastKey = 0;

    /// UTF-8, filled up with at least one zero. The first is the title on one line; the others split it over two.
    std::array<std::array<char, kLineSize>, kLineCount> lines{};
};

static_assert(sizeof(HonorFileHeader) == 8 && sizeof(HonorRecord) == 96);

}  // namespace Game
