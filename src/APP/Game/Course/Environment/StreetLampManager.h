// The course's street lamps, for the lamps' glow and for lighting the cars. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Math/Types.h"

namespace Game {

/// As it lies in a lamp file.
struct StreetLamp {
    enum Flag : std::int32_t {
        kLightsCars = 1,
        kNightOnly = 2,  ///< It glows at night, and by day lights no car.
    };

    qoVector3 position;
    qoVector3 color;
    std::int32_t flags = 0;
};
static_assert(sizeof(StreetLamp) == 28);

/// Nearest first.
struct StreetLampList {
    static constexpr int kCapacity = 32;
    static constexpr float kReach = 1000.0f;

    StreetLampList() { distances.fill(kReach); }

    std::array<StreetLamp, kCapacity> lamps;
    std::array<float, kCapacity> distances;  ///< kReach in the empty entries.
    int count = 0;
};

namespace StreetLampManager {

bool Initialize();
void Finalize();

/// The first call reads the lamps of all the environment's sections. Always false.
bool IsLoading();

/// Of the lamps of one section, given by its index. Empty for no section, and before the loading.
StreetLampList GetNearLamps(const qoVector3& point, int section);

}  // namespace StreetLampManager
}  // namespace Game
