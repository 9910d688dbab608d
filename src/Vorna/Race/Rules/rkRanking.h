// The running order of the racing cars, and the result on which linked cabinets agree.
#pragma once

#include <array>

#include "Vorna/Link/rkLinx.h"

namespace rk {

/// Run odometers by car index; 0 for an empty slot.
using OdoList = std::array<float, kMaxRacers>;

struct SRanking {
    /// The player's lead over the best of the others; negative when behind.
    float GetAdvantage() const;
    void Print() const;

    OdoList odo{};
    std::array<int, kMaxRacers> order{};  ///< The car in each place.
    std::array<int, kMaxRacers> rank{};   ///< The place of each car, 0 for the first.
};

/// Of two cars that are dead level, the one with the larger link id leads.
SRanking MakeRanking(const OdoList& odo, const CLinx& link);

/// Writes a ranking's odometers into this cabinet's packet.
void PublishFinish(const SRanking& ranking, bool isLatched, CLinx& link);
/// Ranks the mean of the finishes that all cabinets published, and prints how it came about.
SRanking AgreeOnFinish(const SRanking& own, const CLinx& link);

}  // namespace rk
