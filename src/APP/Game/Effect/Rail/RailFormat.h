// A rail file ("*.bin"): a bare array of points in the order of travel, no header. A remainder shorter than a point
// is ignored. Shared by the game's reader and the content tool's writer.
#pragma once

#include <cstddef>

namespace Game {

/// In world units.
struct RailPointRecord {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
static_assert(sizeof(RailPointRecord) == 12);

}  // namespace Game
