/*
 * Turns a car's pose and lamp positions into the projection, view and combined matrices of two
 * projectors. The lights' state and the kind of view pick a row of the beam table; its tilt is
 * then carried through the car's rotation, and an eye is placed for each lamp. The sums run on the
 * engine's current matrix, so scopes bracket them.
 */
#include "APP/Game/Car/Lighting/CarHeadlight.h"

#include <bit>

#include "APP/System/Log/Log.h"
#include "Vorna/Interface/rkCarRecords.h"
#include "engine/Camera/Camera.h"
#include "engine/Math/Math.h"

namespace {

// A quarter turn is 16384 units, so a tilt of 4005 is about 22 degrees and a field of view of
// 17294 about 95.
struct Beam {
    qoAngle tilt;
    qoAngle fieldOfView;
    float eyeOffset;  ///< How far behind the lamp the projector stands.
};

/// By mode.
constexpr Beam kBeams[] = {{4005, 17294, 2.0f}, {3823, 16020, -8.0f}, {3641, 19115, 0.0f}, {3641, 19661, 0.0f}};
constexpr float kNear = 1.0f;
constexpr float kFar = 1000.0f;
constexpr qoVector3 kUp = {0, 1, 0};

qoMatrix MakeParkedProjector() {
    constexpr qoAngle kQuarterTurn = 16384;
    constexpr float kOutOfReach = 100000.0f;
    const qoMatrixScope scope;
    qoMatrixIdentity();
    qoMatrixRotateX(kQuarterTurn);
    qoMatrixTranslate(0.0f, kOutOfReach, 0.0f);
    return qoMatrixCurrent();
}

}  // namespace

void CarHeadlight::update(const rk::SInfoCarDisp* car, bool isFirstPerson) {
    if (car == nullptr) {
        Sys::Printf(Sys::kLogWarning, "CarHeadlight::update() : SInfoCarDisp car is NULL err\n");
        return;
    }
    // The bits form the table's index, so the row order matters: lights off in first person gives
    // 1 | 2 = 3, the last row.
    m_niMode = (car->bHeadLamp ? 0 : kLightsOff) | (isFirstPerson ? kFirstPerson : 0);
    const Beam& beam = kBeams[m_niMode];

    const qoMatrixScope scope;
    qoCameraSetPerspective(beam.fieldOfView, 1.0f, kNear, kFar);
    qoCameraGetProjection(&m_projection);

    qoVector3 direction = {0, 0, 1};
    qoMatrixIdentity();
    qoMatrixRotateX(beam.tilt);
    qoVectorTransformDirection(&direction, &direction);
    const auto world = std::bit_cast<qoMatrix>(car->body);
    qoMatrixSet(&world);
    qoVectorTransformDirection(&direction, &direction);

    for (int lamp = 0; lamp < kLampCount; ++lamp) {
        qoVector3 position;
        qoVectorTransformPoint(&position, &m_lamps.position[lamp + (isFirstPerson ? kLampCount : 0)]);
        // A negative offset puts the eye in front of the lamp: -8 moves it 8 units forward along
        // the beam.
        const qoVector3 eye = position - direction * beam.eyeOffset;
        const qoVector3 target = eye + direction;
        // The next lamp's position needs the car's matrix to be current again, so the camera work
        // is confined to this scope.
        const qoMatrixScope lampScope;
        qoCameraLookAt(&eye, &target, &kUp);
        qoCameraGetView(&m_views[lamp]);
        m_viewProjections[lamp] = car->bHeadLamp ? m_views[lamp] * m_projection : MakeParkedProjector();
    }
}
