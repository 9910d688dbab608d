/*
 * Turns the camera key that covers a frame into the race view's camera. evaluateSceneCamera picks
 * the key, takes the time spent in it from the timeline, eases the parameters over the key's
 * length and builds either a blend of two stored placements or an orbit around a target, with
 * shake and roll applied. The result goes both to the caller and to the scene manager's race
 * camera. The rotation helpers work on a shared current matrix and hold a scope while they use it.
 * ApplyCameraTemplate stands apart and fills a key from a table of presets.
 */
#include "APP/Game/Event/Scene/CameraKeys.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Event/Scene/CamDataController.h"
#include "APP/Game/Scene/SceneManager.h"
#include "engine/Math/Matrix.h"
#include "engine/Math/MatrixHelpers.h"
#include "engine/Math/Quaternion.h"

namespace {

constexpr float kHalfTurn = 3.14f;  ///< The files' own rounding of a half and a whole turn.
constexpr float kTurn = 6.28f;
// Uses the exact turn, unlike kTurn: 6.28 radians come to 65503 units, not 65536.
constexpr float kAngleUnits = 65536.0f / 6.2831855f;
constexpr float kRaisedTarget = 10.0f;
constexpr int kRaisedLookAt = 3;  ///< Ids above this look 10 units higher at the same four cars.
constexpr int kCarSlotMask = 3;

qoVector3 Lerp(const qoVector3& a, const qoVector3& b, float s) {
    return a + (b - a) * s;
}

// Rotates by the upper three rows and leaves the translation out, so it suits directions and
// offsets, not points.
qoVector3 Turned(const qoMatrix& m, const qoVector3& v) {
    return m.Row(0) * v.x + m.Row(1) * v.y + m.Row(2) * v.z;
}

qoMatrix RotationOnly(qoMatrix m) {
    m.SetRow(3, {0, 0, 0});
    return m;
}

// The conversion reads the current matrix, hence the set before it. The translation is cleared
// first so that the rotation alone goes in.
qoQuaternion ToQuaternion(const qoMatrix& matrix) {
    qoMatrixScope scope;
    const qoMatrix rotation = RotationOnly(matrix);
    qoMatrixSet(&rotation);
    qoQuaternion q;
    qoQuaternionFromMatrix(&q);
    return q;
}

float Dot(const qoVector3& a, const qoVector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

// Frames are compared as whole numbers and both ends of a range count. With a key at 100 for 50
// frames followed by one at 150 for 30, frame 150.9 becomes 150, both cover it, and the later
// index wins, so the new key shows at once.
int findCameraKey(const EventSceneCamData& set, float frame) {
    const int f = static_cast<int>(frame);
    int found = -1;
    for (int i = 0; i < set.GetKeyCount(); ++i) {
        const EventScene2InfoCamera& key = set.keys[i];
        // An empty key is a wait key at frame -1; it must not be found there.
        if (key.IsEmpty()) {
            continue;
        }
        const bool covers =
            key.m_WiatMode != 0
                ? f == key.m_StratFrame
                : key.m_StratFrame <= f && f <= static_cast<int>(key.m_ActFrame + static_cast<float>(key.m_StratFrame));
        if (covers) {
            found = i;
        }
    }
    return found;
}

std::optional<int> findLookAtCameraKey(const EventSceneCamData& set, float frame) {
    const int key = findCameraKey(set, frame);
    if (key < 0) {
        return std::nullopt;
    }
    const std::int32_t type = set.keys[key].m_CamType;
    if (type != EventScene2InfoCamera::kOrbit && type != EventScene2InfoCamera::kOrbitToo) {
        return std::nullopt;
    }
    return key;
}

// The index must be valid; findCameraKey's -1 has to be sorted out before. The camera frame stands
// still on a wait key, so its distance from the start would stay 0 and nothing would ease; the
// waited time takes its place. A range key from 100 gives 30 at camera frame 130.
float cameraKeyLocalTime(int key, const EventSceneCamData& set, const ES2E_EED_CamDataController& timeline) {
    const EventScene2InfoCamera& record = set.keys[key];
    if (record.m_WiatMode != 0) {
        return timeline.GetWaited();
    }
    return timeline.GetCameraFrame() - static_cast<float>(record.m_StratFrame);
}

// t is used unclamped: past d, Linear and In run beyond b. From 0 to 10 over 20 frames, t 10 gives
// 2.5 for In, 7.5 for Out and 5 for Linear.
float easeCameraValue(int kind, float a, float b, float t, float d) {
    if (d == 0.0f) {
        return a;
    }
    switch (static_cast<CameraEase>(kind)) {
    case CameraEase::In:
        return a + (b - a) * t * t / (d * d);
    case CameraEase::Out:
        return a + (b - a) * t * (2.0f * d - t) / (d * d);
    case CameraEase::InOut:
    case CameraEase::OutIn: {
        // The half is cut to whole frames. A length of 1 gives h 0, and the break leads to the
        // straight line below instead of a division by h * h.
        const float h = static_cast<float>(static_cast<int>(d / 2.0f));
        if (h == 0.0f) {
            break;
        }
        // The straight line's value at h, where the two halves meet. From 0 to 10 over 20 frames h
        // is 10 and m is 5; InOut gives 1.25 at t 5 and 8.75 at t 15, OutIn gives 3.75 and 6.25.
        const float m = a + (b - a) / d * h;
        const bool inFirst = static_cast<CameraEase>(kind) == CameraEase::InOut;
        if (t < h) {
            return inFirst ? a + (m - a) * t * t / (h * h) : a + (m - a) * t * (2.0f * h - t) / (h * h);
        }
        const float u = t - h;
        return inFirst ? m + (b - m) * u * (2.0f * h - u) / (h * h) : m + (b - m) * u * u / (h * h);
    }
    case CameraEase::Linear:
        break;
    }
    return a + t * (b - a) / d;
}

// n counts the turns to take off beyond the first: for 10, (10 - 3.14) / 6.28 is 1.09, so n is 1
// and the result 10 - 12.56 = -2.56. The negative side mirrors this. The bound itself moves too,
// 3.14 becoming -3.14.
float wrapCameraAngle(float x) {
    if (x >= kHalfTurn) {
        const float n = std::fabs(static_cast<float>(static_cast<int>((x - kHalfTurn) / kTurn)));
        return x - (n + 1.0f) * kTurn;
    }
    if (x <= -kHalfTurn) {
        const float n = std::fabs(static_cast<float>(static_cast<int>((x + kHalfTurn) / kTurn)));
        return x + (n + 1.0f) * kTurn;
    }
    return x;
}

qoAngle CameraAngle(float radians) {
    return static_cast<qoAngle>(std::lround(radians * kAngleUnits));
}

// LookAt yields the matrix from world to camera; its inverse places the camera in the world, with
// the eye in row 3.
qoMatrix CameraLookAtMatrix(const qoVector3& eye, const qoVector3& target, const qoVector3& up) {
    Game::SceneView view;
    view.LookAt(eye, target, up);
    qoMatrix placement;
    MtxInverseAffine(&placement, &view.matrix);
    return placement;
}

// With no rotation, a target at the origin and a distance of 50, the eye lands at (0, 0, -50). The
// base's translation plays no part, since Turned ignores it.
qoVector3 OrbitEyePosition(const qoMatrix& base, const qoVector3& target, float distance, float x, float y, float z) {
    qoMatrix r;
    {
        qoMatrixScope scope;
        qoMatrixIdentity();
        qoMatrixRotateZ(CameraAngle(z));
        qoMatrixRotateY(CameraAngle(y));
        qoMatrixRotateX(CameraAngle(x));
        // Copied out while the scope still holds the working matrix.
        qoMatrixGet(&r);
    }
    const qoVector3 local = Turned(r, {0.0f, 0.0f, -1.0f});
    return target + Turned(base, local) * distance;
}

// Gives 0 to pi radians. A zero vector has no direction and yields 0 instead of a division by
// zero. The clamp is needed because rounding can push the cosine of parallel vectors just past 1,
// where acos returns NaN.
float AngleBetween(const qoVector3& a, const qoVector3& b) {
    const float lengths = std::sqrt(Dot(a, a)) * std::sqrt(Dot(b, b));
    if (lengths == 0.0f) {
        return 0.0f;
    }
    return std::acos(std::clamp(Dot(a, b) / lengths, -1.0f, 1.0f));
}

qoMatrix RollCameraMatrix(const qoMatrix& matrix, float roll) {
    qoMatrix rolled;
    {
        qoMatrixScope scope;
        const qoMatrix rotation = RotationOnly(matrix);
        qoMatrixSet(&rotation);
        qoMatrixRotateZ(CameraAngle(roll));
        qoMatrixGet(&rolled);
    }
    // The roll ran without the translation; putting the old row back keeps the eye where it was.
    rolled.SetRow(3, matrix.Row(3));
    rolled.m[3][3] = 1.0f;
    return rolled;
}

bool GetSceneCarBase(int slot, qoMatrix& transform, qoVector3& position) {
    // Both outputs are set before the lookup because evaluateSceneCamera ignores the return value
    // and goes on with them: a missing car gives an orbit around the origin.
    transform = qoMatrix::Identity();
    position = {};
    rk::SInfoCarDisp disp;
    rk::SInfoCarEffect effect;
    if (!Game::SceneManager::GetCarDisp(slot, &disp, &effect)) {
        return false;
    }
    transform = std::bit_cast<qoMatrix>(disp.body);
    // The model is the one the race's car display holds in that slot; without the display there is none.
    qoVector3 aim;
    const CarDispManager* display = CarDispManager::GetInstance();
    CarDispManager::GetCarTargetOffset(aim, display != nullptr ? display->GetCarID(slot) : CAR_ID_NON);
    // The offset is added along the world's axes, so a tilted car does not swing the point
    // sideways.
    position = transform.Row(3) + aim;
    return true;
}

// The frame argument picks the key, but the time inside it comes from the timeline's camera frame,
// so both must stand for the same frame.
int evaluateSceneCamera(qoMatrix& out, const EventSceneCamData& set, const ES2E_EED_CamDataController& timeline,
                        float frame, bool applyRoll) {
    const int index = findCameraKey(set, frame);
    if (index < 0) {
        out = qoMatrix::Identity();
        return 0;
    }
    const EventScene2InfoCamera& key = set.keys[index];
    const float t = cameraKeyLocalTime(index, set, timeline);
    const float d = key.m_ActFrame;
    const float fov = easeCameraValue(key.m_FieldAngleCalcId, key.m_StratFieldAngle, key.m_EndFieldAngle, t, d);
    // Both ends are wrapped before the easing, so the roll runs between the wrapped values: an end
    // of 4 is approached as -2.28.
    const float roll = applyRoll ? easeCameraValue(key.m_OpRotZCalcId, wrapCameraAngle(key.m_StratOpRotZ),
                                                   wrapCameraAngle(key.m_EndOpRotZ), t, d)
                                 : 0.0f;
    const qoVector3 up = {0.0f, 1.0f, 0.0f};
    // Read but not advanced here, so evaluating the same frame again does not move the spring.
    const qoVector3 shake = timeline.GetShake().GetOffset();
    qoVector3 eye;
    qoVector3 target;
    qoMatrix camera;
    if (key.m_CamType == EventScene2InfoCamera::kBlend) {
        // Kinds 5 to 9 are the easing kinds 0 to 4 with a spin added: 7 eases as Out and turns the
        // camera once around the vertical axis.
        const bool turns = key.m_RotCalcId > static_cast<int>(CameraEase::OutIn);
        const int kind = turns ? key.m_RotCalcId - 5 : key.m_RotCalcId;
        const float s = easeCameraValue(kind, 0.0f, 1.0f, t, d);
        const qoQuaternion a = ToQuaternion(key.startMatrix);
        const qoQuaternion b = ToQuaternion(key.endMatrix);
        qoQuaternion blended;
        qoQuaternionSlerpShortest(&blended, &a, &b, s);
        // Rounding may leave the blend slightly off unit length, which would scale the camera's
        // axes.
        qoQuaternionNormalize(&blended, &blended);
        const qoMatrix identity = qoMatrix::Identity();
        MtxFromQuaternion(&camera, &identity, &blended);
        if (turns) {
            const qoVector3 axis = {0.0f, 1.0f, 0.0f};
            // The spin follows the same eased s as the blend, so it starts at nothing and has come
            // round to about the end rotation when s reaches 1.
            MtxRotateAxis(&camera, &camera, &axis, CameraAngle(s * kTurn));
        }
        const float moved = easeCameraValue(key.m_TransCalcId, 0.0f, 1.0f, t, d);
        eye = Lerp(key.startMatrix.Row(3), key.endMatrix.Row(3), moved);
        // The camera looks along its negative z axis; this puts the target one unit ahead of the
        // eye.
        target = eye - camera.Row(2);
        // Eye and target move by the same amount, so the shake shifts the view without turning it.
        eye = eye + shake;
        target = target + shake;
        camera.SetRow(3, eye);
        camera.m[3][3] = 1.0f;
        camera = RollCameraMatrix(camera, roll);
    } else {
        // Keys of any type other than kBlend come here, not just the two that findLookAtCameraKey
        // accepts.
        const float distance = easeCameraValue(key.m_TransCalcId, key.m_LookAtStartRenge, key.m_LookAtEndRenge, t, d);
        // The orbit angles are eased as stored, without wrapping. Template 1 takes y from 2.63956
        // to 3.20517, a short swing; a wrapped end of -3.07483 would send the camera almost a
        // whole turn the other way.
        const float x = easeCameraValue(key.m_RotCalcId, key.m_LookAtStartCamRotX, key.m_LookAtEndCamRotX, t, d);
        const float y = easeCameraValue(key.m_RotCalcId, key.m_LookAtStartCamRotY, key.m_LookAtEndCamRotY, t, d);
        const float z = easeCameraValue(key.m_RotCalcId, key.m_LookAtStartCamRotZ, key.m_LookAtEndCamRotZ, t, d);
        const qoVector3 offset = {
            easeCameraValue(key.m_OfsetCalcId, key.m_LookAtStartOfsetPosX, key.m_LookAtEndOfsetPosX, t, d),
            easeCameraValue(key.m_OfsetCalcId, key.m_LookAtStartOfsetPosY, key.m_LookAtEndOfsetPosY, t, d),
            easeCameraValue(key.m_OfsetCalcId, key.m_LookAtStartOfsetPosZ, key.m_LookAtEndOfsetPosZ, t, d)};
        qoMatrix base = qoMatrix::Identity();
        qoVector3 position;
        if (key.m_LookAtId != -1) {
            // The low two bits choose the car: id 5 is car 1 with its look-at point raised by 10.
            GetSceneCarBase(key.m_LookAtId & kCarSlotMask, base, position);
            if (key.m_LookAtId > kRaisedLookAt) {
                position.y += kRaisedTarget;
            }
        }
        // Drops the car's rotation once its position is taken: the orbit still follows the car,
        // but offset and angles keep to the world's axes.
        if (key.m_GlobalLookAt != 0) {
            base = qoMatrix::Identity();
        }
        base = RotationOnly(base);
        target = position + Turned(base, offset);
        eye = OrbitEyePosition(base, target, distance, x, y, z);
        // Added after the eye is derived from the target; done earlier, the eye would receive the
        // shake twice.
        target = target + shake;
        eye = eye + shake;
        camera = RollCameraMatrix(CameraLookAtMatrix(eye, target, up), roll);
    }
    out = camera;
    // Starts from the current record so that the fields not set below keep their values.
    Game::SceneView view = Game::SceneManager::GetCamera(Game::kSceneRace);
    view.eye = eye;
    view.target = target;
    // Stays vertical even with a roll, which the matrix alone carries.
    view.up = up;
    view.fov = fov;
    view.matrix = camera;
    view.isTransform = true;
    Game::SceneManager::SetCamera(Game::kSceneRace, view);
    return 1;
}

namespace {

// In each pair, the first value is the key's start and the second its end. Template 10 takes y
// from 3.141 to 4.7115, a quarter turn at a constant distance of 50.
struct CameraTemplate {
    float fov[2];
    float distance[2];
    float x[2];
    float y[2];
    float roll[2];
    qoVector3 offsetStart;
    qoVector3 offsetEnd;
};

// clang-format off
constexpr CameraTemplate kTemplates[kCameraTemplateCount] = {
    {{48, 48}, {66, 66}, {0.39422f, 0.39422f}, {-0.3428f, -0.3428f}, {0, 0}, {-8.375f, -17, 51.75f}, {-8.375f, -17, 51.75f}},
    {{48, 48}, {41, 117}, {0.15426f, 0.23996f}, {2.63956f, 3.20517f}, {0, 0}, {12.5f, 0, 0}, {-2.5f, 0, 0}},
    {{48, 48}, {37, 37}, {0.1714f, 0.1714f}, {-1.6283f, -1.6283f}, {0, 0}, {0, 0, -55}, {0, 0, 105}},
    {{48, 48}, {168, 31}, {0.13712f, 0.03428f}, {-0.22282f, -0.47992f}, {0, 0}, {0, 0, 0}, {0, 0, 72.5f}},
    {{48, 48}, {47, 86}, {0.20568f, 0.13712f}, {-3.90791f, -3.47941f}, {0, 0}, {22.5f, 0, 0}, {22.5f, 0, 0}},
    {{48, 48}, {60, 60}, {0.22282f, 0.22282f}, {-2.89666f, -0.874139f}, {0, 0}, {0, 0, 0}, {0, 0, 0}},
    {{48, 48}, {31, 126}, {0.27424f, 0.35994f}, {0, -0.20568f}, {0, 0}, {0, 0, 0}, {0, 0, 0}},
    {{48, 48}, {30, 30}, {0.11998f, 0.11998f}, {3.35943f, 3.35943f}, {0, 0}, {-20, 0, 0}, {7.5f, 0, 0}},
    {{48, 48}, {592, 42}, {0.01714f, 0.22282f}, {3.15375f, 2.86238f}, {0, 0}, {0, 0, 0}, {30, 0, -52.5f}},
    {{48, 48}, {34, 34}, {0.18854f, 0.18854f}, {0, 0}, {0, 0}, {17.5f, 0, 0}, {-15, 0, 0}},
    {{48, 48}, {50, 50}, {0.349f, 0.349f}, {3.141f, 4.7115f}, {0, 0}, {0, 0, 0}, {0, 0, 0}},
    {{48, 48}, {50, 50}, {0.349f, 0.349f}, {3.141f, 1.5705f}, {0, 0}, {0, 0, 0}, {0, 0, 0}},
    {{48, 48}, {50, 50}, {0.349f, 0.349f}, {3.141f, 6.282f}, {0, 0}, {0, 0, 0}, {0, 0, 0}},
    {{48, 48}, {50, 50}, {0.349f, 0.349f}, {3.141f, 0}, {0, 0}, {0, 0, 0}, {0, 0, 0}},
    {{48, 48}, {60, 120}, {0.46278f, 0.29138f}, {2.6567f, 0.06856f}, {0, 0.377f}, {0, 0, 0}, {0, 0, 0}},
    {{48, 43}, {65, 35}, {0.10284f, 0.20568f}, {3.06805f, 0.5142f}, {0, 0}, {0, 0, 0}, {0, 0, 0}},
    {{35, 30}, {20, 65}, {0.32566f, 0.78844f}, {-0.5999f, -0.5142f}, {0.27424f, -0.0857f}, {0, 0, 0}, {0, 0, 0}},
    {{10, 10}, {154, 130}, {0.47992f, 0.1714f}, {18.4941f, 21.4764f}, {0, 0.22282f}, {0, 0, 0}, {0, 0, 0}},
    {{48, 48}, {50, 50}, {0.349f, 0.349f}, {0, 0}, {0, 0}, {0, 0, 0}, {0, 0, 0}},
    {{48, 48}, {50, 50}, {0.349f, 0.349f}, {0, 0}, {0, 0}, {0, 0, 0}, {0, 0, 0}},
};
// clang-format on

constexpr int kDefaultTemplate = 19;
constexpr int kPlacingTemplates = 10;  ///< Templates below this also place the key.
// The one placing template that sets m_EndConnection; the others clear it.
constexpr int kConnectedTemplate = 8;
constexpr float kTemplateLength = 120.0f;

}  // namespace

// The stored matrices are left alone. Templates 10-19 also keep the key's type, start, length,
// wait mode, look-at id, roll easing and connections, so it stays where it is on the timeline.
void ApplyCameraTemplate(EventScene2InfoCamera& key, int number) {
    if (number < 0 || number >= kCameraTemplateCount) {
        number = kDefaultTemplate;
    }
    const CameraTemplate& t = kTemplates[number];
    key.m_StratFieldAngle = t.fov[0];
    key.m_EndFieldAngle = t.fov[1];
    key.m_LookAtStartRenge = t.distance[0];
    key.m_LookAtEndRenge = t.distance[1];
    key.m_LookAtStartCamRotX = t.x[0];
    key.m_LookAtEndCamRotX = t.x[1];
    key.m_LookAtStartCamRotY = t.y[0];
    key.m_LookAtEndCamRotY = t.y[1];
    // The table has no z angles, so old ones are cleared here.
    key.m_LookAtStartCamRotZ = 0.0f;
    key.m_LookAtEndCamRotZ = 0.0f;
    key.m_StratOpRotZ = t.roll[0];
    key.m_EndOpRotZ = t.roll[1];
    key.m_LookAtStartOfsetPosX = t.offsetStart.x;
    key.m_LookAtStartOfsetPosY = t.offsetStart.y;
    key.m_LookAtStartOfsetPosZ = t.offsetStart.z;
    key.m_LookAtEndOfsetPosX = t.offsetEnd.x;
    key.m_LookAtEndOfsetPosY = t.offsetEnd.y;
    key.m_LookAtEndOfsetPosZ = t.offsetEnd.z;
    key.m_FieldAngleCalcId = 0;
    std::memset(key.unused0, 0, sizeof key.unused0);
    key.m_GlobalLookAt = 0;
    key.m_TransCalcId = 0;
    key.m_RotCalcId = 0;
    key.m_OfsetCalcId = 0;
    // These make a complete orbit key on car 0, from frame 0 for 120 frames. Whatever start the
    // key had is lost, so a caller that wants it elsewhere must set the start afterwards.
    if (number < kPlacingTemplates) {
        key.m_CamType = EventScene2InfoCamera::kOrbitToo;
        key.m_StratFrame = 0;
        key.m_ActFrame = kTemplateLength;
        key.m_WiatMode = 0;
        key.m_LookAtId = 0;
        key.m_OpRotZCalcId = 0;
        key.m_StartConnection = 0;
        key.m_EndConnection = number == kConnectedTemplate ? 1 : 0;
    }
}
