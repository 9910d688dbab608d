// The story's configuration texts: each episode's race, and how each rival drives. docs/race-library.md has the syntax.
// A line that cannot be read is reported and leaves its fields as they were.
#pragma once

#include "Vorna/Interface/rkConfig.h"

#include <array>

namespace rk {

inline constexpr float kRollingStartSpeed = 33333.332f;  ///< 120 km/h.

struct SStorySeries {
    SConfigRaceField raceField;
    int nCharacterNum = 0;  ///< 0 to 3.
    std::array<int, kMaxRivals> eCharacter{};
    float fMyFirstSpeed = kRollingStartSpeed;  ///< mm/s.
    float fSuspendPos = kFloatMax;             ///< The race is suspended beyond this odometer.
    bool bSuspendCarryover = false;            ///< The race resumes one that was suspended.
    float fRestTime = 300.0f;                  ///< Time limit, s.
};

/// How a rival enters the race.
enum class EEventFirst { None, Ambush, Chase, Wait };
/// How a rival leaves it.
enum class EEventLast { None, Dropout, Blow, Spin, HalfSpin };

/// One block of one rival. The rival parameter builder gives the numbers their meaning.
struct SStoryRivalFeature {
    int eCharacter = 0;
    float fLevel = 0.0f;
    int nLevel = 0;
    std::array<int, 10> nBand{};
    float fNotch = 0.0f;
    std::array<int, 5> nNotch{100000, 101000, 1012000, 1013000, 1014000};
    std::array<int, 5> nFeature{};
    bool bFeature = false;
    bool bStartConfig = false;               ///< The next three replace the rival's place on the grid.
    float fStartOdo = 0.0f;                  ///< mm from the start.
    float fStartPX = 0.0f;                   ///< mm.
    float fStartSpeed = kRollingStartSpeed;  ///< mm/s.
    EEventFirst eEventFirst = EEventFirst::None;
    float fEventFirstOdo = 0.0f;  ///< mm from the start.
    EEventLast eEventLast = EEventLast::None;
    float fEventLastOdo = kFloatMax;  ///< mm from the start.
};

constexpr const char* GetStorySeriesPath() {
    return "data/Vorna/rkConfigStorySeries.txt";
}
constexpr const char* GetStoryRivalPath() {
    return "data/Vorna/rkConfigStoryRival.txt";
}

/// The defaults when the file or the episode is missing.
SStorySeries LoadStorySeries(const char* path, int episode);
/// `block` is 0 on the first lap of the story and 1 or more later. The defaults when the file or the block is missing.
SStoryRivalFeature GetStoryRivalFeature(const char* path, int character, int block);

}  // namespace rk
