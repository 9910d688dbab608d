// A car's aura: a glow whose hue follows two play-style values and whose strength follows a level. The server keeps
// it with the car as one integer; these turn it into colours and a strength, pack it at the end of a race, and set the
// effects up to draw it around a car of a menu render. Main thread only.
#pragma once

#include <cstdint>

#include "engine/Math/Types.h"

class TextureRender;

namespace k529::protobuf {
class Car;
}

namespace MenuAuraEffect {

/// Which table a colour comes from.
enum ColorType : int {
    kBackground = 0,  ///< In 0 to 255: what a screen puts behind the car.
    kModel = 1,       ///< In 0 to 1, as the next.
    kBillboard = 2,
};

/// The bits of the value: the level, then the smooth/rough and the cool/wild values, each stored plus 8.
inline constexpr std::uint32_t kLevelMask = 0x7;
inline constexpr int kSmoothRoughShift = 3;
inline constexpr int kCoolWildShift = 7;
inline constexpr int kStyleBias = 8;
inline constexpr int kStyleMin = -4;
inline constexpr int kStyleMax = 4;

/// Alpha 0, and zero colour, for a value that is out of range.
qoColor GetAuraColor(std::uint32_t aura, int type);
/// -1 for no aura (level 0) and for the levels 6 and 7, which are none.
int GetAuraPower(std::uint32_t aura);
/// The value that a race earns: its style values, -4 to 4, and the total that gives its level.
std::uint32_t MakeAuraCode(int coolWild, int smoothRough, std::uint32_t total);

/// Sets the aura of work 0 to 3 up round the car shown in the render. Answers the background colour, with alpha 1 when
/// an aura is shown and 0 when the car has none or it cannot be shown. `drawFlags` go to the aura's shell.
qoColor Setup(int work, TextureRender* render, const k529::protobuf::Car& car, std::uint32_t drawFlags);
/// 1 has the menus' renders draw the aura; anything else stops it.
void SetMenuDraw(int flag);
/// Once a frame, with the car's body matrix: the aura follows the car.
void SetAuraMatrix(int work, const qoMatrix& matrix);

}  // namespace MenuAuraEffect
