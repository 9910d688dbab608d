// Turns a direction into six speaker gains. Any thread may pan; the game's thread sets the layouts.
#pragma once

#include "sound/Api/Output.h"

namespace QO::Sound2 {

using Gains = std::array<float, kSpeakerCount>;
using Matrix = std::array<Gains, kSpeakerCount>;  ///< A row for each channel of the wave.

/// Where each channel of a six-channel wave belongs.
inline constexpr Gains kNominalAngles = {-30, 30, 0, 0, -110, 110};

struct Direction {
    float angle = 0;
    float focus = 1;        ///< 1 a point, 0 all around, -1 the point mirrored front to back.
    float centreShare = 0;  ///< How much of a frontal sound the centre speaker takes.
};

float WrapAngle(float degrees);    ///< 0 up to 360.
float SignedAngle(float degrees);  ///< Above -180, up to 180.

/// Makes the mode's working angles the current ones.
void SelectSpeakerLayout(int mode);

/// The low-frequency gain is 0.
Gains PanLaw(Direction direction);

/// Spreads a wave's channels around a direction, and gives each the same low-frequency gain.
Matrix BuildPanMatrix(int channelCount, Direction direction, float stereoWidth, float lowFrequencyGain);

}  // namespace QO::Sound2
