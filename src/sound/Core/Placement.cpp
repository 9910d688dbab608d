/*
 * Works out level, direction, speaker matrix, sends and pitch shift of an emitter from the
 * listener's position and a distance curve. Place validates the tone and scene first, then asks
 * LevelOf whether anything can be heard, and only then fills in the rest. Curves are stored with
 * volume and low frequency as amplitudes and sends raised by an offset, so a type in decibels has
 * to pass through TypeFromDecibels exactly once. The exported functions at the end are plain
 * geometry and use no context.
 */
#include "sound/Core/Placement.h"

#include <cmath>
#include <numbers>

#include "sound/Core/Levels.h"

namespace QO::Sound2 {
namespace {

using Vector = qoSound2Vector;

constexpr float kDegreesPerRadian = 180 / std::numbers::pi_v<float>;

/// Distance, volume dB, send dB, low-frequency dB, the two aux limits, priority factor.
constexpr std::array<qoSound2_3DPoint, k3DCurvePoints> kDefaultCurve = {{
    {0, 0, -90, 0, 1, 1, 1},
    {5, 0, -90, -6, 0.9f, 1, 0.9f},
    {10, -3, -90, -12, 0.8f, 1, 0.8f},
    {20, -6, -70, -20, 0.7f, 1, 0.7f},
    {50, -12, -50, -30, 0.6f, 1, 0.6f},
    {100, -20, -30, -50, 0.5f, 1, 0.5f},
    {300, -30, -20, -90, 0.4f, 1, 0.4f},
    {500, -40, -12, -90, 0.3f, 1, 0.3f},
    {700, -50, -10, -90, 0.2f, 1, 0.2f},
    {900, -70, 0, -90, 0.1f, 1, 0.1f},
}};

Vector operator-(const Vector& a, const Vector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vector operator*(const Vector& v, float factor) {
    return {v.x * factor, v.y * factor, v.z * factor};
}

float Dot(const Vector& a, const Vector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector Cross(const Vector& a, const Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length(const Vector& v) {
    return std::sqrt(Dot(v, v));
}

// A vector of length zero gives components that are not numbers. DopplerRatio tests for that
// beforehand, and CheckScene finds it through AngleOf.
Vector Normalized(const Vector& v) {
    return v * (1 / Length(v));
}

bool AreFinite(std::initializer_list<Vector> vectors) {
    return std::all_of(vectors.begin(), vectors.end(),
                       [](const Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); });
}

// Expects points in ascending distance; outside them the first or last point holds. With the
// default curve, 35 lies halfway between 20 and 50, so a stored send is the mean of 20 and 40, or
// -60 dB once the offset is taken off. Volumes are blended as amplitudes, not decibels.
qoSound2_3DPoint PointAt(const qoSound2_3DType& type, float distance) {
    const auto beyond = std::find_if(type.points.begin(), type.points.end(),
                                     [distance](const qoSound2_3DPoint& point) { return distance < point.distance; });
    if (beyond == type.points.begin() || beyond == type.points.end()) {
        return beyond == type.points.begin() ? type.points.front() : type.points.back();
    }
    const qoSound2_3DPoint& a = beyond[-1];
    const qoSound2_3DPoint& b = *beyond;
    // The search guarantees a.distance <= distance < b.distance, so the divisor is above zero even
    // if other points coincide.
    const float t = (distance - a.distance) / (b.distance - a.distance);
    return {distance,
            std::lerp(a.volume, b.volume, t),
            std::lerp(a.send, b.send, t),
            std::lerp(a.lowFrequency, b.lowFrequency, t),
            std::lerp(a.aux1, b.aux1, t),
            std::lerp(a.aux2, b.aux2, t),
            std::lerp(a.priority, b.priority, t)};
}

// Both angles count by size, so an offset to either side moves the emitter outwards. With an inner
// angle of 60, an outer one of 120 and -12 dB outside, 90 degrees gives -12 * 30 / 60 = -6 dB.
// Equal inner and outer angles never reach the division.
float ConeDecibel(const qoSound2_3DType& type, float emitterAngle) {
    const float angle = std::fabs(SignedAngle(emitterAngle)) + std::fabs(SignedAngle(type.coneOffset));
    if (angle <= type.coneInnerAngle) {
        return 0;
    }
    if (angle >= type.coneOuterAngle) {
        return type.coneOuterDecibel;
    }
    return type.coneOuterDecibel * (angle - type.coneInnerAngle) / (type.coneOuterAngle - type.coneInnerAngle);
}

// A focus distance other than 0 replaces the tone's focus. With 20, a sound 5 away has 0.25 and
// becomes a point at 20; with -20 it starts as a point, has 0.75 at 5 and is all around from 20
// on.
float FocusAt(const qoSound2_3DType& type, float distance, float toneFocus) {
    if (type.focusDistance == 0) {
        return toneFocus;
    }
    return ClampGain(type.focusDistance > 0 ? distance / type.focusDistance : 1 + distance / type.focusDistance);
}

/// Not a number when the listener's front and up span no plane.
float AngleOf(const Scene3D& scene) {
    const Vector front = Normalized(scene.listener.front);
    const Vector right = Normalized(Cross(front, scene.listener.up));
    const Vector offset = scene.emitter.position - scene.listener.position;
    const float across = Dot(offset, right);
    const float ahead = Dot(offset, front);
    // Ahead is 0, right 90 and behind 180. Height along the listener's up does not count, and an
    // emitter on that axis is taken as ahead.
    return across == 0 && ahead == 0 ? 0 : std::atan2(across, ahead) * kDegreesPerRadian;
}

// Trying AngleOf here also catches a zero up vector, or one parallel to the front, which the test
// of the single components lets through.
qoSound2Result CheckScene(const Scene3D& scene) {
    const qoSound2Listener& listener = scene.listener;
    if (listener.front == Vector()) {
        return kZeroFrontVector;
    }
    const bool isFinite = AreFinite({listener.position, listener.velocity, listener.front, listener.up,
                                     scene.emitter.position, scene.emitter.velocity});
    return isFinite && std::isfinite(AngleOf(scene)) ? kOk : kFailed;
}

}  // namespace

// Works on its own copy. The limits and the priority factor are no decibels and stay as they are.
qoSound2_3DType TypeFromDecibels(qoSound2_3DType type) {
    for (qoSound2_3DPoint& point : type.points) {
        point.volume = ToAmplitude(point.volume);
        point.send += kStoredSendOffset;
        point.lowFrequency = ToAmplitude(point.lowFrequency);
    }
    return type;
}

Context3D::Context3D() {
    types.fill(TypeFromDecibels({.points = kDefaultCurve}));
}

float Context3D::CurveDistance(const Scene3D& scene) const {
    // With a distance factor of 100, 500 world units are 5 on the curve.
    return Length(scene.emitter.position - scene.listener.position) / distanceFactor;
}

Level3D Context3D::LevelOf(const Scene3D& scene, const qoSound2_3DType& type) const {
    const float cone = ConeDecibel(type, scene.emitter.angle);
    const float volume = PointAt(type, CurveDistance(scene)).volume;
    if (IsSilent(cone) || volume <= 0) {
        return {qoSound2GetMinDecibel(), 0};
    }
    float decibel = ToDecibel(volume) + cone;
    if (decibel > type.maxDecibel) {
        // A rolloff of 1 leaves the level alone and 0 cuts it at the limit; with a limit of 0 dB
        // and 0.5, 6 dB becomes 3.
        decibel = type.maxDecibel + (decibel - type.maxDecibel) * rolloff;
    }
    // The amplitude is computed directly, so a level under the minimum still counts as above zero
    // and Place goes on to fill in the matrix.
    return {std::max(decibel, qoSound2GetMinDecibel()), std::pow(10.0f, decibel / 20)};
}

float Context3D::DopplerRatio(const Scene3D& scene) const {
    const Vector offset = scene.emitter.position - scene.listener.position;
    if (Length(offset) == 0) {
        return 1;
    }
    // Positive when the two move apart, which lowers the ratio.
    const float receding = Dot(scene.emitter.velocity - scene.listener.velocity, Normalized(offset));
    // The velocities are distances per interval, so the speed of sound is brought to the same
    // measure: 340 * 1 * 16 * 0.001 = 5.44 units. Receding by 1.36 then gives 1 - 0.25 = 0.75.
    const float soundPerInterval = soundSpeed * distanceFactor * intervalMs * 0.001f;
    // The limit has to be at least 1, or the lower bound of the clamp would exceed the upper.
    return std::clamp(1 - receding / soundPerInterval, 1 / dopplerLimit, dopplerLimit);
}

qoSound2Result Context3D::Place(const Scene3D& scene, const Tone& tone, float focus, Placement& placement) const {
    const ToneParameters& parameters = tone.record.parameters;
    const int channels = tone.ChannelCount();
    if (channels != 1 && channels != 2 && channels != 4 && channels != 6 && channels != 8) {
        return kBadChannelLayout;
    }
    if (const qoSound2Result result = CheckScene(scene); result != kOk) {
        return result;
    }
    if (!IsIndex(parameters.type3D, k3DTypeMax)) {
        return kBad3DType;
    }

    const qoSound2_3DType& type = types[parameters.type3D];
    const Level3D level = LevelOf(scene, type);
    // Up to here a failure leaves the caller's placement untouched. From here on it starts from
    // the defaults, so an inaudible emitter gets an empty matrix and still counts as a success.
    placement = {.decibel = level.decibel, .angleCurve = scene.listener.angleCurve};
    if (level.amplitude <= 0) {
        return kOk;
    }
    const float distance = CurveDistance(scene);
    const qoSound2_3DPoint point = PointAt(type, distance);
    placement.angle = AngleOf(scene);
    placement.matrix =
        BuildPanMatrix(channels, {placement.angle, FocusAt(type, distance, focus), parameters.centreShare},
                       parameters.stereoWidth, point.lowFrequency);
    placement.sendDecibel = point.send - kStoredSendOffset;
    placement.aux1Limit = point.aux1;
    placement.aux2Limit = point.aux2;
    placement.priorityFactor = point.priority;
    placement.dopplerRatio = DopplerRatio(scene);
    return kOk;
}

}  // namespace QO::Sound2

using namespace QO::Sound2;

// The direction needs no unit length, as it cancels out of the ratio. The result is 0 to 180
// without a side, and 0 when both positions are the same.
qoSound2Result qoSound2_3DGetAngle(const Vector* a, const Vector* b, const Vector* direction, float* angle) {
    if (!a || !b || !direction || !angle || !AreFinite({*a, *b, *direction})) {
        return kFailed;
    }
    const Vector offset = *a - *b;
    *angle = *a == *b ? 0 : std::atan2(Length(Cross(offset, *direction)), Dot(offset, *direction)) * kDegreesPerRadian;
    return kOk;
}

qoSound2Result qoSound2_3DGetSegmentNearest(const Vector* point, const Vector* start, const Vector* end,
                                            Vector* nearest) {
    if (!start || !end) {
        return kNullPosition;
    }
    if (!point) {
        return kNullListener;
    }
    if (!nearest) {
        return kFailed;
    }
    // For a segment from (0,0,0) to (10,0,0) and the point (3,4,0), the share is 30 / 100 = 0.3
    // and the nearest point (3,0,0). The clamp keeps it between the ends; if they coincide, 0 / 0
    // becomes 0 and the start is the answer.
    const Vector back = *start - *end;
    *nearest = *start - back * ClampGain(Dot(*start - *point, back) / Dot(back, back));
    return kOk;
}

qoSound2Result qoSound2_3DGetSegmentDistance(const Vector* point, const Vector* start, const Vector* end,
                                             float* distance) {
    Vector nearest;
    // This also refuses a null point, which is read again below.
    if (const qoSound2Result result = qoSound2_3DGetSegmentNearest(point, start, end, &nearest); result != kOk) {
        return result;
    }
    if (!distance) {
        return kNullDistanceOutput;
    }
    *distance = Length(*point - nearest);
    return kOk;
}
