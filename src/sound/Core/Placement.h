// Works out how an emitter sounds to a listener.
#pragma once

#include "sound/Api/Sound3D.h"
#include "sound/Core/Panning.h"
#include "sound/Format/BankFormat.h"

namespace QO::Sound2 {

struct Scene3D {
    qoSound2Listener listener;
    qoSound2Emitter emitter;
};

/// The defaults are those of a sound that cannot be heard.
struct Placement {
    Matrix matrix = {};  ///< Its low-frequency column does not yet hold the voice's own level.
    float decibel = kSilentDecibel;
    float sendDecibel = kSilentDecibel;
    float aux1Limit = 0;
    float aux2Limit = 0;
    float priorityFactor = 0;
    float dopplerRatio = 1;
    float angle = 0;  ///< Degrees clockwise from the listener's front.
    int angleCurve = -1;
};

/// How loud an emitter is to a listener. The decibels stop at the minimum; the amplitude goes on below it.
struct Level3D {
    float decibel = kSilentDecibel;
    float amplitude = 0;
};

struct Context3D {
    Context3D();

    float dopplerLimit = 2;    ///< Ratio, up and down.
    float soundSpeed = 340;    ///< Curve units a second.
    float distanceFactor = 1;  ///< World units to a curve unit.
    float rolloff = 1;         ///< The share that remains of a level above a type's limit.
    int intervalMs = 16;       ///< The time in which the velocities are covered.
    std::array<qoSound2_3DType, k3DTypeMax> types;

    Level3D LevelOf(const Scene3D& scene, const qoSound2_3DType& type) const;
    qoSound2Result Place(const Scene3D& scene, const Tone& tone, float focus, Placement& placement) const;

private:
    float CurveDistance(const Scene3D& scene) const;
    float DopplerRatio(const Scene3D& scene) const;
};

/// A type's curve stores its sends raised by this.
inline constexpr float kStoredSendOffset = 90;

/// Converts a type whose volume, send and low-frequency columns are in dB.
qoSound2_3DType TypeFromDecibels(qoSound2_3DType type);

/// Null before qoSound2_3DInit.
Context3D* GetContext3D();

}  // namespace QO::Sound2
