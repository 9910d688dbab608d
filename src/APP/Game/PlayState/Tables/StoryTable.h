// The story's episodes. Where each is raced, and against whom, stands in the race library's series text alone: the
// table is built from it at its first use, and only adds the rivals' cars, the music and the events.
#pragma once

#include <array>

#include "Vorna/Interface/rkConfig.h"

namespace Mode {

/// One race: an episode, or one half of an episode with an interval event.
struct StoryPart {
    rk::SConfigRaceField field;
    std::array<int, rk::kMaxRivals> rivalCarId{-1, -1, -1};
    std::array<int, rk::kMaxRivals> character{-1, -1, -1};
};

/// By the race library's episode; an empty one outside its table.
const StoryPart& GetStoryPart(int series);

}  // namespace Mode
