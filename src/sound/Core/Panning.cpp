/*
 * Turns a direction into gains for six speakers and builds a gain matrix for the channels of a
 * wave. PanLaw picks the sector between two neighbouring speakers, PanInSector splits the sound
 * over it and the speakers across, and then missing rear speakers are folded into the front or the
 * centre takes its share. Each mode has a layout, which shows where speakers coincide, and working
 * angles. Panning reads the layout and the current angles, so new working angles are not heard
 * until SelectSpeakerLayout copies them.
 */
#include "sound/Core/Panning.h"

#include <cmath>
#include <numbers>

#include "sound/Core/Levels.h"
#include "sound/Support/Shared.h"

namespace QO::Sound2 {
namespace {

constexpr float kFullTurn = 360;
constexpr float kHalfTurn = 180;

// The layout keeps signed degrees as they were given, and the angles run clockwise from 0 up to
// 360, so -30 in one is 330 in the other.
struct OutputMode {
    std::array<Shared<int>, kSpeakerCount> layout = {-30, 30, 0, 0, -110, 110};
    qoSound2SpeakerAngles angles = {330, 30, 0, 0, 250, 110};

    bool Folds(Speaker front, Speaker rear) const { return layout[front] == layout[rear]; }

    /// A rear speaker that the layout lacks goes wherever its front speaker goes.
    void Couple() {
        // Without a fold this assigns the angle to itself. With one, an angle given for the rear
        // speaker is overwritten by that of the front.
        angles[kRearLeft] = angles[Folds(kFrontLeft, kRearLeft) ? kFrontLeft : kRearLeft];
        angles[kRearRight] = angles[Folds(kFrontRight, kRearRight) ? kFrontRight : kRearRight];
    }
};

std::array<OutputMode, kOutputModeMax> g_modes;
Shared<int> g_niCurrentMode = 0;
// SectorOf counts on the clockwise order front right, rear right, rear left, front left, with 0
// degrees between the two front speakers.
std::array<Shared<float>, kSpeakerCount> g_currentAngles = {330.0f, 30.0f, 0.0f, 0.0f, 250.0f, 110.0f};

/// The arc between two speakers, clockwise, and the speakers across from them that take what is out of focus.
struct Sector {
    Speaker first, second;
    Speaker acrossFirst, acrossSecond;
};

// PanLaw recognizes this sector by its address, so SectorOf has to return the constant itself and
// not a copy.
constexpr Sector kFront = {kFrontLeft, kFrontRight, kRearLeft, kRearRight};
constexpr Sector kRight = {kFrontRight, kRearRight, kFrontLeft, kRearLeft};
constexpr Sector kRear = {kRearRight, kRearLeft, kFrontRight, kFrontLeft};
constexpr Sector kLeft = {kRearLeft, kFrontLeft, kRearRight, kFrontRight};

// With the default angles, 345 and 20 are front, 90 is right, 110 to 250 is rear and 300 is left.
// Front needs two tests because it lies across 0. Where the rear speakers share the front angles,
// the side sectors are empty and the rear one takes all between 30 and 330.
const Sector& SectorOf(float angle) {
    if (angle <= g_currentAngles[kFrontRight]) {
        return kFront;
    }
    if (angle < g_currentAngles[kRearRight]) {
        return kRight;
    }
    if (angle >= g_currentAngles[kFrontLeft]) {
        return kFront;
    }
    return angle > g_currentAngles[kRearLeft] ? kLeft : kRear;
}

/// The gain for a share of a sound, such that two shares that add up to 1 keep its power.
float EqualPower(float share) {
    // A share of 0.5 gives sin(45 degrees) = 0.707, and two such gains have squares of 0.5 each.
    return std::sin(std::numbers::pi_v<float> / 2 * ClampGain(share));
}

// The gain whose square fills the other up to 1. Rounding could take the difference below 0, which
// has no real root.
float Complement(float gain) {
    return std::sqrt(std::max(1 - gain * gain, 0.0f));
}

// Expects a focus from 0 to 1. At 1 the sector's own two speakers take everything. At 0 the sound
// is pulled to the sector's middle and all four speakers get 0.707 * 0.707 = 0.5.
Gains PanInSector(const Sector& sector, float angle, float focus) {
    const float from = g_currentAngles[sector.first];
    const float to = g_currentAngles[sector.second];
    // Wrapped, the front sector from 330 to 30 is 60 degrees wide and not -300.
    const float width = WrapAngle(to - from);
    // At 15 degrees with a focus of 0.5, the front sector's middle lies 15 degrees back, so the
    // sound moves to 7.5. Its place is then measured from the middle, which keeps the signed angle
    // valid in sectors wider than half a turn.
    const float pulled = angle + (1 - focus) * SignedAngle(from + width / 2 - angle);
    // Rounding may leave a direction on a speaker a hair outside the sector; that must not wrap to a full turn.
    const float along = std::clamp(SignedAngle(pulled - from - width / 2) + width / 2, 0.0f, width);
    // A sector without width would divide by zero; its speakers get nothing.
    const float first = width == 0 ? 0 : EqualPower(1 - along / width);
    const float second = width == 0 ? 0 : EqualPower(along / width);
    const float near = EqualPower(focus / 2 + 0.5f);
    const float far = Complement(near);

    Gains gains = {};
    gains[sector.first] = near * first;
    gains[sector.second] = near * second;
    gains[sector.acrossFirst] = far * first;
    gains[sector.acrossSecond] = far * second;
    return gains;
}

// Adds the rear's power, shifted by the fold-down level, to the front's. The rear gain is then
// cleared, or the sound would be counted twice.
void FoldDown(Gains& gains, Speaker front, Speaker rear) {
    const float folded = std::max(qoSound2GetMinDecibel(), qoSound2GetFoldDownDecibel() + ToDecibel(gains[rear]));
    gains[front] = ToAmplitude(PowerSum(ToDecibel(gains[front]), folded));
    gains[rear] = 0;
}

// Made for angles in the front sector, where outwards runs from 0 in the middle to 1 at the front
// speaker. At 345 degrees with the default angles it is 15 / 30 = 0.5, so a centre share of 1
// gives the centre and the front left 0.707 each and the front right nothing.
void ShareWithCentre(Gains& gains, float angle, float centreShare) {
    const float shared = EqualPower(centreShare);
    const float kept = Complement(shared);
    const bool isLeft = angle > g_currentAngles[kFrontRight];
    const float outwards =
        isLeft ? (kFullTurn - angle) / (kFullTurn - g_currentAngles[kFrontLeft]) : angle / g_currentAngles[kFrontRight];
    const float extra = shared * EqualPower(outwards);
    gains[kCentre] = shared * EqualPower(1 - outwards);
    gains[kFrontLeft] = std::hypot(isLeft ? extra : 0, kept * gains[kFrontLeft]);
    gains[kFrontRight] = std::hypot(isLeft ? 0 : extra, kept * gains[kFrontRight]);
}

qoSound2SpeakerAngles Wrapped(float left, float right, float centre, float rearLeft, float rearRight) {
    return {WrapAngle(left), WrapAngle(right), WrapAngle(centre), 0, WrapAngle(rearLeft), WrapAngle(rearRight)};
}

template <typename From, typename To>
qoSound2Result CopyOut(const From& from, To* to) {
    if (!to) {
        return kNullAngleOutput;
    }
    std::copy(from.begin(), from.end(), to->begin());
    return kOk;
}

}  // namespace

float WrapAngle(float degrees) {
    // For -30 this is -30 + 360 = 330. A tiny negative value can round to exactly 360, and an
    // infinite one leaves no number; the next line turns both into 0.
    const float wrapped = degrees - kFullTurn * std::floor(degrees / kFullTurn);
    return wrapped >= 0 && wrapped < kFullTurn ? wrapped : 0;
}

// 250 becomes -110, while 180 stays as it is.
float SignedAngle(float degrees) {
    const float wrapped = WrapAngle(degrees);
    return wrapped > kHalfTurn ? wrapped - kFullTurn : wrapped;
}

// The mode is used as an index without a check, so the caller must pass a valid one.
void SelectSpeakerLayout(int mode) {
    const qoSound2SpeakerAngles& angles = g_modes[mode].angles;
    g_niCurrentMode = mode;
    qoSound2SetCurrentSpeakerAngles(angles[kFrontLeft], angles[kFrontRight], angles[kCentre], angles[kRearLeft],
                                    angles[kRearRight]);
}

Gains PanLaw(Direction direction) {
    const OutputMode& mode = g_modes[g_niCurrentMode];
    // With both front speakers in the middle there is nothing to pan: each takes half the power,
    // whatever the direction.
    if (mode.layout[kFrontLeft] == 0 && mode.layout[kFrontRight] == 0) {
        constexpr float kHalfPower = std::numbers::sqrt2_v<float> / 2;
        return {kHalfPower, kHalfPower};
    }

    // A negative focus mirrors front to back, so 30 degrees becomes 150. Only its size goes on to
    // PanInSector.
    const float angle = WrapAngle(direction.focus < 0 ? kHalfTurn - direction.angle : direction.angle);
    const Sector& sector = SectorOf(angle);
    Gains gains = PanInSector(sector, angle, std::fabs(direction.focus));
    if (mode.Folds(kFrontRight, kRearRight)) {
        FoldDown(gains, kFrontRight, kRearRight);
    }
    if (mode.Folds(kFrontLeft, kRearLeft)) {
        FoldDown(gains, kFrontLeft, kRearLeft);
    } else if (direction.centreShare > 0 && &sector == &kFront) {
        // Where the sound is mirrored to the front, the centre takes its share of where it now sounds.
        ShareWithCentre(gains, angle, direction.centreShare);
    }
    return gains;
}

// A mono wave fills all six rows alike. A stereo one uses the first two, 30 degrees to either side
// of the direction at a width of 0 and both right on it at -30. Any other count pans each row from
// its nominal angle.
Matrix BuildPanMatrix(int channelCount, Direction direction, float stereoWidth, float lowFrequencyGain) {
    const auto panAt = [direction](float offset) {
        return PanLaw({direction.angle + offset, direction.focus, direction.centreShare});
    };
    Matrix matrix = {};
    if (channelCount == 1) {
        matrix.fill(panAt(0));
    } else if (channelCount == 2) {
        matrix[kFrontLeft] = panAt(kNominalAngles[kFrontLeft] - stereoWidth);
        matrix[kFrontRight] = panAt(kNominalAngles[kFrontRight] + stereoWidth);
    } else {
        std::transform(kNominalAngles.begin(), kNominalAngles.end(), matrix.begin(), panAt);
        // The nominal 0 of this channel is no direction; left in, it would sound from the front.
        matrix[kLowFrequency] = {};
    }
    for (Gains& row : matrix) {
        row[kLowFrequency] = lowFrequencyGain;
    }
    return matrix;
}

}  // namespace QO::Sound2

using namespace QO::Sound2;

qoSound2Result qoSound2SetOutputModeLayout(int mode, int left, int right, int centre, int rearLeft, int rearRight) {
    if (!IsIndex(mode, kOutputModeMax)) {
        return kBadOutputMode;
    }
    // The working angles stay as they are until they are next set or reset, and a changed fold
    // reaches them only then.
    g_modes[mode].layout = {left, right, centre, 0, rearLeft, rearRight};
    return kOk;
}

qoSound2Result qoSound2GetOutputModeLayout(int mode, qoSound2SpeakerLayout* layout) {
    return IsIndex(mode, kOutputModeMax) ? CopyOut(g_modes[mode].layout, layout) : kBadOutputMode;
}

qoSound2Result qoSound2SetSpeakerAngles(int mode, float left, float right, float centre, float rearLeft,
                                        float rearRight) {
    if (!IsIndex(mode, kOutputModeMax)) {
        return kBadOutputMode;
    }
    g_modes[mode].angles = Wrapped(left, right, centre, rearLeft, rearRight);
    g_modes[mode].Couple();
    return kOk;
}

qoSound2Result qoSound2SetSpeakerAngle(int mode, int speaker, float angle) {
    if (!IsIndex(mode, kOutputModeMax)) {
        return kBadOutputMode;
    }
    if (!IsIndex(speaker, kSpeakerCount)) {
        return kBadSpeaker;
    }
    g_modes[mode].angles[speaker] = WrapAngle(angle);
    // For a folded rear speaker this undoes the assignment above, yet the call still succeeds.
    g_modes[mode].Couple();
    return kOk;
}

qoSound2Result qoSound2ResetSpeakerAngles(int mode) {
    qoSound2SpeakerLayout layout = {};
    // A bad mode leaves the zeros here, and the setter below then reports the error.
    qoSound2GetOutputModeLayout(mode, &layout);
    return qoSound2SetSpeakerAngles(mode, layout[kFrontLeft], layout[kFrontRight], layout[kCentre], layout[kRearLeft],
                                    layout[kRearRight]);
}

qoSound2Result qoSound2GetSpeakerAngles(int mode, qoSound2SpeakerAngles* angles) {
    return IsIndex(mode, kOutputModeMax) ? CopyOut(g_modes[mode].angles, angles) : kBadOutputMode;
}

qoSound2Result qoSound2GetSpeakerAngle(int mode, int speaker, float* angle) {
    if (!IsIndex(mode, kOutputModeMax)) {
        return kBadOutputMode;
    }
    if (!IsIndex(speaker, kSpeakerCount)) {
        return kBadSpeaker;
    }
    if (!angle) {
        return kNullAngleOutput;
    }
    *angle = g_modes[mode].angles[speaker];
    return kOk;
}

// Sets the angles in use without touching any mode or coupling rear to front; the next
// SelectSpeakerLayout replaces them.
qoSound2Result qoSound2SetCurrentSpeakerAngles(float left, float right, float centre, float rearLeft, float rearRight) {
    return CopyOut(Wrapped(left, right, centre, rearLeft, rearRight), &g_currentAngles);
}

qoSound2Result qoSound2GetCurrentSpeakerAngles(qoSound2SpeakerAngles* angles) {
    return CopyOut(g_currentAngles, angles);
}
