/*
 * Plays an event scene through the race view: its events, its cars and its camera, driven by a
 * loaded movie or else by the keyed timeline. Each frame Update moves the clock and steps the
 * events with the new frame, then ApplyCamera turns that frame into car data and a view, so Update
 * has to run first. The event list and the movie load in the background and are taken over by
 * their own polling calls. The camera control shares one view slot, kSceneRace, with the scene and
 * the movie, so the last writer of a frame decides the picture.
 */
#include "APP/Game/Event/Scene/EventSceneData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "APP/Game/Event/Movie/SceneMovieData.h"
#include "APP/Game/Event/Scene/CameraKeys.h"
#include "APP/Game/Event/Scene/EventSceneManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/System/Log/Log.h"
#include "engine/Camera/Camera.h"
#include "engine/Draw/Primitives.h"
#include "engine/Input/Input.h"
#include "engine/Math/Matrix.h"
#include "engine/Math/MatrixHelpers.h"

namespace {

constexpr int kEventCamera = 1;
constexpr float kMovieNearClip = 3.0f;
constexpr float kMovieTargetReach = 5.0f;
constexpr float kChaseBehind = 60.0f;
constexpr float kChaseAbove = 15.0f;

// Update and ApplyCamera both test this, so in another camera mode the scene clock stands still
// and neither writes the race view.
bool IsEventCamera() {
    return Game::SceneManager::GetCameraMode() == kEventCamera;
}

}  // namespace

// ---- Events -------------------------------------------------------------------------------------------------------

ES2E_EED_EventDataController::~ES2E_EED_EventDataController() {
    Sys::File::FreeData(m_handle);
}

// Rebuild runs here on the emptied records, which leaves the player without events and the type
// keys reset before a list is loaded.
void ES2E_EED_EventDataController::Init() {
    m_records.clear();
    m_player.Clear();
    Sys::File::FreeData(m_handle);
    Sys::File::InitHandle(m_handle);
    m_niType = 0;
    m_bLoading = false;
    m_bPlaying = true;
    Rebuild();
    RebuildTypeKeys();
}

void ES2E_EED_EventDataController::Term() {
    Sys::File::FreeData(m_handle);
    m_player.Clear();
    m_records.clear();
}

// A scene path set in the manager wins over the scene number: path "abc" gives
// "sim:abc/Event.xmlt". The text "NULL" stands for no path, and then the folder is looked up from
// the number. Names that exceed the buffer are cut at 255 characters.
std::string ES2E_EED_EventDataController::EventListPath(const EventSceneInfo& info) {
    char path[256];
    EventSceneManager* manager = EventSceneManager::GetInstance();
    if (manager != nullptr && manager->GetScenePath() != "NULL") {
        std::snprintf(path, sizeof path, "sim:%s/Event.xmlt", manager->GetScenePath().c_str());
        return path;
    }
    const char* folder = manager != nullptr ? manager->GetSceneDirName(info.sceneNumber) : "GetESeriesName_Err";
    std::snprintf(path, sizeof path, "%s%s/Event.xmlt", EventSceneManager::kDataRoot, folder);
    return path;
}

// The records and events of the previous list stay in use until UpdateLoad sees the load finish. A
// load still pending in the handle is given up first.
void ES2E_EED_EventDataController::StartLoad(const EventSceneInfo& info) {
    Sys::File::FreeData(m_handle);
    Sys::File::InitHandle(m_handle);
    Sys::File::Load(EventListPath(info), m_handle);
    m_bLoading = true;
}

// To be polled until the load ends; a call with nothing pending returns at once. A failed load
// logs and keeps the previous records and events.
void ES2E_EED_EventDataController::UpdateLoad() {
    if (!m_bLoading || Sys::File::IsLoading(m_handle)) {
        return;
    }
    if (m_handle.result != Sys::File::Handle::kSucceeded || m_handle.data == nullptr) {
        Sys::Printf(Sys::kLogInfo, "Error: ES2E_EED_CarDataController::LoadUpdate faild qod load...by \n");
    } else {
        parseEventList(m_handle.GetBytes(), m_records);
        RebuildTypeKeys();
        Rebuild();
    }
    // Success and failure both end here: the bytes are needed for the parse and no longer, and
    // clearing the flag stops the polling.
    Sys::File::FreeData(m_handle);
    m_bLoading = false;
}

// Loads without polling. Unlike UpdateLoad, a failure here empties the list, so the scene goes on
// without events.
void ES2E_EED_EventDataController::LoadSync(const EventSceneInfo& info) {
    if (!loadEventList(EventListPath(info), m_records)) {
        m_records.clear();
    }
    RebuildTypeKeys();
    Rebuild();
}

void ES2E_EED_EventDataController::Rebuild() {
    m_player.Build(m_records);
    // The type keys are read from the player's events, not from the records, so they have to be
    // taken after Build.
    RebuildTypeKeys();
}

// Mirrors the events of the selected type, m_niType, as start and length keys. Events past
// kCameraKeyCount get no key, though the player still holds them.
void ES2E_EED_EventDataController::RebuildTypeKeys() {
    m_typeKeys.Reset();
    const int count = std::min(m_player.GetCount(m_niType), kCameraKeyCount);
    for (int i = 0; i < count; ++i) {
        const EventScene2EventDataBase& event = m_player.GetEvent(m_niType, i);
        m_typeKeys.start[0][i] = static_cast<float>(event.m_Data.startFrame);
        m_typeKeys.length[0][i] = event.m_Data.length;
        m_typeKeys.wait[0][i] = 0;
    }
}

void ES2E_EED_EventDataController::Update(float frame) {
    if (m_bPlaying) {
        m_player.Step(frame);
    }
}

// Wraps round: from type 0 it goes to kEventTypeCount - 1. The keys show one type at a time, so
// they are refilled on each change.
void ES2E_EED_EventDataController::PrevType() {
    m_niType = m_niType <= 0 ? kEventTypeCount - 1 : m_niType - 1;
    RebuildTypeKeys();
}

void ES2E_EED_EventDataController::NextType() {
    m_niType = m_niType >= kEventTypeCount - 1 ? 0 : m_niType + 1;
    RebuildTypeKeys();
}

// ---- Camera -------------------------------------------------------------------------------------------------------

void ES2E_EED_CameraControl::Init() {
    *this = ES2E_EED_CameraControl{};
}

// Takes a matrix whose row 3 is the eye, row 1 the up direction and row 2 the direction away from
// the target.
void ES2E_EED_CameraControl::ApplyEvaluated(const qoMatrix& matrix) {
    // Starting from the current view keeps the fields not set below, such as the field of view.
    Game::SceneView view = Game::SceneManager::GetCamera(Game::kSceneRace);
    view.matrix = matrix;
    view.eye = matrix.Row(3);
    view.target = view.eye - matrix.Row(2);
    view.up = matrix.Row(1);
    view.isTransform = true;
    Game::SceneManager::SetCamera(Game::kSceneRace, view);
    m_matrix = matrix;
    m_eye = view.eye;
}

// Fallback view when no camera key gives one. For a car at the origin facing (0, 0, 1) the eye
// lands at (0, 15, -60), looking at the car.
void ES2E_EED_CameraControl::PlaceBehindCar(int slot) {
    qoMatrix transform;
    qoVector3 target;
    GetSceneCarBase(slot, transform, target);
    const qoVector3 forward = transform.Row(2);
    const qoVector3 eye = target - forward * kChaseBehind + qoVector3{0.0f, kChaseAbove, 0.0f};
    Game::SceneView view = Game::SceneManager::GetCamera(Game::kSceneRace);
    view.LookAt(eye, target, {0.0f, 1.0f, 0.0f});
    Game::SceneManager::SetCamera(Game::kSceneRace, view);
    m_eye = eye;
    // m_matrix follows the view here too, since AdjustRoll and DrawAxes work from it.
    m_matrix = CameraLookAtMatrix(eye, target, {0.0f, 1.0f, 0.0f});
}

void ES2E_EED_CameraControl::SetClip() {
    Game::SceneView view = Game::SceneManager::GetCamera(Game::kSceneRace);
    view.nearClip = kNearClip;
    Game::SceneManager::SetCamera(Game::kSceneRace, view);
}

namespace {

// Held buttons of the development pad.
constexpr std::uint32_t kSlow = 0x40;
constexpr std::uint32_t kHalf = 0x80;
constexpr std::uint32_t kReset = 0x800;
constexpr std::uint32_t kUp = 0x1000;
constexpr std::uint32_t kDown = 0x4000;
constexpr std::uint32_t kForward = 0x100000;
constexpr std::uint32_t kBack = 0x200000;
constexpr std::uint32_t kLeft = 0x400000;
constexpr std::uint32_t kRight = 0x800000;
constexpr std::uint32_t kTurnXUp = 0x2000000;
constexpr std::uint32_t kTurnXDown = 0x1000000;
constexpr std::uint32_t kTurnYUp = 0x4000000;
constexpr std::uint32_t kTurnYDown = 0x8000000;
constexpr float kTurnStep = 0.01714f;  ///< About a degree.
constexpr float kMoveStep = 5.0f;
constexpr float kHalfMoveStep = 2.5f;
constexpr float kFovStep = 0.1f;
constexpr float kOffsetStep = 2.5f;
constexpr float kSlowOffsetStep = 0.25f;
constexpr float kDefaultFov = 48.0f;
constexpr float kDefaultDistance = 50.0f;
// Half a turn in radians, added to the yaw that atan2 gives towards a point, because row 2 of a
// camera matrix points away from what it looks at.
constexpr float kFacing = 3.141f;
constexpr float kReach = 5.0f;
constexpr float kAxisLength = 100.0f;

// The angles go in as Z, then Y, then X. The order matters as soon as two of them are non-zero, so
// angles stored for this function do not fit another order.
qoMatrix Rotation(const qoVector3& angles) {
    qoMatrix matrix;
    qoMatrixScope scope;
    qoMatrixIdentity();
    qoMatrixRotateZ(CameraAngle(angles.z));
    qoMatrixRotateY(CameraAngle(angles.y));
    qoMatrixRotateX(CameraAngle(angles.x));
    qoMatrixGet(&matrix);
    return matrix;
}

// Turns a vector by the three axis rows and ignores row 3, so offsets are rotated without being
// moved.
qoVector3 Turn(const qoMatrix& m, const qoVector3& v) {
    return m.Row(0) * v.x + m.Row(1) * v.y + m.Row(2) * v.z;
}

}  // namespace

// The override replaces the pad altogether and is read afresh on each call, so what it points to
// has to outlive its use. A pad that cannot be read counts as no button held.
std::uint32_t ES2E_EED_CameraControl::Held() const {
    if (m_pHeldOverride != nullptr) {
        return *m_pHeldOverride;
    }
    qoInputPadState pad;
    return qoInputGetState(QO::Input::kFirstPadSlot, &pad) ? pad.held : 0;
}

// kHalf is tested first, so holding both buttons gives 0.5 and not 0.05.
float ES2E_EED_CameraControl::Factor(std::uint32_t held) const {
    if ((held & kHalf) != 0) {
        return 0.5f;
    }
    return (held & kSlow) != 0 ? 0.1f : 1.0f;
}

// Writes the view from m_up and m_fFov, and keeps the matrix for later calls. It does not store
// the eye: callers set m_eye themselves.
void ES2E_EED_CameraControl::PutCamera(const qoVector3& eye, const qoVector3& target, const qoMatrix& matrix) {
    Game::SceneView view = Game::SceneManager::GetCamera(Game::kSceneRace);
    view.eye = eye;
    view.target = target;
    view.up = m_up;
    view.fov = m_fFov;
    view.matrix = matrix;
    view.isTransform = true;
    Game::SceneManager::SetCamera(Game::kSceneRace, view);
    m_matrix = matrix;
}

void ES2E_EED_CameraControl::Update() {
    if (m_niLocked == 0) {
        UpdateMode(true);
    }
}

// Without controls the camera is placed again from the stored values and the buttons move nothing.
// Modes other than these two leave the view as it is.
void ES2E_EED_CameraControl::UpdateMode(bool controls) {
    if (m_niMode == kFreeFly) {
        FreeFly(controls);
    } else if (m_niMode == kOrbitCar) {
        OrbitCar(controls);
    }
}

void ES2E_EED_CameraControl::FreeFly(bool controls) {
    const std::uint32_t held = Held();
    const float factor = Factor(held);
    if (controls) {
        // The reset comes before the turn, because it replaces both m_freeAngles and m_eye; turn
        // and move of this step then start from the reset pose.
        CheckReset();
        const float turn = kTurnStep * factor;
        m_freeAngles.x += ((held & kTurnXUp) != 0 ? turn : 0.0f) - ((held & kTurnXDown) != 0 ? turn : 0.0f);
        m_freeAngles.y += ((held & kTurnYUp) != 0 ? turn : 0.0f) - ((held & kTurnYDown) != 0 ? turn : 0.0f);
    }
    m_angles = m_freeAngles;
    qoMatrix rotation = Rotation(m_angles);
    if (controls) {
        const float step = (held & kHalf) != 0 ? kHalfMoveStep : kMoveStep * factor;
        // Moves the eye along one row of the rotation, so directions follow the camera and not the
        // world. Opposite buttons held together cancel out.
        auto along = [&](std::uint32_t plus, std::uint32_t minus, int row) {
            const float amount = ((held & plus) != 0 ? step : 0.0f) - ((held & minus) != 0 ? step : 0.0f);
            m_eye = m_eye + rotation.Row(row) * amount;
        };
        along(kUp, kDown, 1);
        along(kForward, kBack, 2);
        along(kRight, kLeft, 0);
    }
    const qoVector3 moved = Turn(rotation, m_targetOffset);
    m_eye = {m_eye.x + moved.x, m_eye.y - moved.y, m_eye.z + moved.z};
    // The offset has now gone into the eye. Left in place, it would push the eye on by the same
    // amount at each update.
    m_targetOffset = {};
    rotation.SetRow(3, m_eye);
    PutCamera(m_eye, m_eye + rotation.Row(2) * kReach, rotation);
}

// Places the eye on an orbit round the car m_niCar, from the distance, the orbit angles and the
// target offset. The car's position is fetched each time, so the camera follows it.
void ES2E_EED_CameraControl::Orbit(bool controls) {
    const std::uint32_t held = Held();
    if (controls) {
        const float factor = Factor(held);
        m_fDistance += ((held & kForward) != 0 ? factor : 0.0f) - ((held & kBack) != 0 ? factor : 0.0f);
        const float turn = kTurnStep * factor;
        m_orbitAngles.x += ((held & kTurnXUp) != 0 ? turn : 0.0f) - ((held & kTurnXDown) != 0 ? turn : 0.0f);
        // The yaw buttons work the other way round than in FreeFly: here kTurnYDown adds.
        m_orbitAngles.y += ((held & kTurnYDown) != 0 ? turn : 0.0f) - ((held & kTurnYUp) != 0 ? turn : 0.0f);
        // Checked after the input, so a held reset also discards what this step has just added.
        CheckReset();
    }
    qoMatrix base;
    qoVector3 position;
    GetSceneCarBase(m_niCar, base, position);
    // The position is passed on separately as part of the target, so the car matrix is cut down to
    // its rotation.
    base.SetRow(3, {0, 0, 0});
    // When fixed, offset and angles are measured on world axes: the camera still travels with the
    // car but no longer swings round when the car turns.
    if (m_niFixed != 0) {
        base = qoMatrix::Identity();
    }
    m_orbitTarget = position + Turn(base, m_targetOffset);
    m_eye = OrbitEyePosition(base, m_orbitTarget, m_fDistance, m_orbitAngles.x, m_orbitAngles.y, m_orbitAngles.z);
    m_up = {0.0f, 1.0f, 0.0f};
    PutCamera(m_eye, m_orbitTarget, CameraLookAtMatrix(m_eye, m_orbitTarget, m_up));
}

void ES2E_EED_CameraControl::OrbitCar(bool controls) {
    Orbit(controls);
}

// Changes the stored value and not the view, which receives it at the next PutCamera. The reset
// comes last and so overrides the step. The held buttons are returned for the caller's use.
std::uint32_t ES2E_EED_CameraControl::AdjustFov() {
    const std::uint32_t held = Held();
    m_fFov += ((held & kForward) != 0 ? kFovStep : 0.0f) - ((held & kBack) != 0 ? kFovStep : 0.0f);
    if ((held & kReset) != 0) {
        m_fFov = kDefaultFov;
    }
    return held;
}

void ES2E_EED_CameraControl::AdjustTargetOffset() {
    const std::uint32_t held = Held();
    float step = (held & kSlow) != 0 ? kSlowOffsetStep : kOffsetStep;
    // Here the two buttons combine, unlike in Factor: kSlow gives 0.25, and kHalf on top of it
    // 0.125.
    if ((held & kHalf) != 0) {
        step *= 0.5f;
    }
    auto adjust = [&](float& value, std::uint32_t minus, std::uint32_t plus) {
        value += ((held & plus) != 0 ? step : 0.0f) - ((held & minus) != 0 ? step : 0.0f);
    };
    adjust(m_targetOffset.x, kForward, kBack);
    adjust(m_targetOffset.z, kRight, kLeft);
    adjust(m_targetOffset.y, kTurnXDown, kTurnXUp);
    if ((held & kReset) != 0) {
        m_targetOffset = {};
    }
}

void ES2E_EED_CameraControl::AdjustRoll(const qoMatrix* matrix) {
    const std::uint32_t held = Held();
    m_fRoll += ((held & kLeft) != 0 ? kTurnStep : 0.0f) - ((held & kRight) != 0 ? kTurnStep : 0.0f);
    if ((held & kReset) != 0) {
        m_fRoll = 0.0f;
    }
    // m_fRoll is the whole roll so far, and the result goes to the view and not into m_matrix.
    // Storing it there would add the full roll again on the next call.
    const qoMatrix rolled = RollCameraMatrix(matrix != nullptr ? *matrix : m_matrix, m_fRoll);
    Game::SceneView view = Game::SceneManager::GetCamera(Game::kSceneRace);
    view.matrix = rolled;
    view.isTransform = true;
    Game::SceneManager::SetCamera(Game::kSceneRace, view);
}

void ES2E_EED_CameraControl::CheckReset() {
    if ((Held() & kReset) != 0) {
        ResetOrbit();
    }
}

void ES2E_EED_CameraControl::ResetOrbit() {
    m_up = {0.0f, 1.0f, 0.0f};
    m_fFov = kDefaultFov;
    m_fDistance = kDefaultDistance;
    m_orbitAngles = {};
    m_angles = {};
    m_orbitTarget = {};
    m_targetOffset = {};
    // Passing false skips the input and with it CheckReset, which would otherwise call back into
    // this method without end while the button is held. It also computes m_eye, which the yaw
    // below needs.
    Orbit(false);
    qoMatrix base;
    qoVector3 car;
    GetSceneCarBase(m_niCar, base, car);
    const qoVector3 toCar = car - m_eye;
    // Free flight starts at the orbit eye, level and facing the car. With the eye at (0, 0, 50)
    // from the car, atan2(0, -50) is 3.142, and adding kFacing gives about a full turn, the same
    // as yaw 0.
    m_freeAngles = {0.0f, std::atan2(toCar.x, toCar.z) + kFacing, 0.0f};
}

// Fills both camera modes from the timeline, so that either can take over from the keyed view. A
// value of 1 for `which` picks the start pose of a key, other values its end pose.
void ES2E_EED_CameraControl::SetFromCameraData(const ES2E_EED_CamDataController& timeline, float offset, int which) {
    // An offset that reaches before the start is held at 0: camera frame 3 with offset -5 gives
    // frame 0.
    const float frame = std::max(timeline.GetCameraFrame() + offset, 0.0f);
    qoMatrix camera;
    evaluateSceneCamera(camera, timeline.GetCurrentSet(), timeline, frame, true);
    const Game::SceneView& view = Game::SceneManager::GetCamera(Game::kSceneRace);
    m_eye = view.GetEye();
    m_up = view.up;
    m_fFov = view.fov;
    const EventSceneCamData& set = timeline.GetCurrentSet();
    const int key = findCameraKey(set, frame);
    if (key >= 0) {
        const EventScene2InfoCamera& record = set.keys[key];
        m_angles =
            which == 1
                ? qoVector3{record.m_LookAtStartCamRotX, record.m_LookAtStartCamRotY, record.m_LookAtStartCamRotZ}
                : qoVector3{record.m_LookAtEndCamRotX, record.m_LookAtEndCamRotY, record.m_LookAtEndCamRotZ};
    }
    m_freeAngles = m_angles;
    FreeFly(false);
    qoMatrix base;
    qoVector3 car;
    GetSceneCarBase(m_niCar, base, car);
    // A look-at key already holds orbit values, so they are taken over directly and the free
    // angles are derived from them.
    if (const std::optional<int> orbit = findLookAtCameraKey(set, frame)) {
        Sys::Printf(Sys::kLogInfo, "prDATA LookAtCamera　＝＝＝＝＝＝＝＝＝＝＝＝＝ \n");
        const EventScene2InfoCamera& record = set.keys[*orbit];
        const bool start = which == 1;
        m_fDistance = start ? record.m_LookAtStartRenge : record.m_LookAtEndRenge;
        m_orbitAngles =
            start ? qoVector3{record.m_LookAtStartCamRotX, record.m_LookAtStartCamRotY, record.m_LookAtStartCamRotZ}
                  : qoVector3{record.m_LookAtEndCamRotX, record.m_LookAtEndCamRotY, record.m_LookAtEndCamRotZ};
        m_targetOffset =
            start
                ? qoVector3{record.m_LookAtStartOfsetPosX, record.m_LookAtStartOfsetPosY, record.m_LookAtStartOfsetPosZ}
                : qoVector3{record.m_LookAtEndOfsetPosX, record.m_LookAtEndOfsetPosY, record.m_LookAtEndOfsetPosZ};
        base.SetRow(3, {0, 0, 0});
        const qoVector3 target = car + Turn(base, m_targetOffset);
        m_eye = OrbitEyePosition(base, target, m_fDistance, m_orbitAngles.x, m_orbitAngles.y, m_orbitAngles.z);
        m_up = {0.0f, 1.0f, 0.0f};
        const qoVector3 look = target - m_eye;
        m_freeAngles = {-m_orbitAngles.x, std::atan2(look.x, look.z) + kFacing + m_orbitAngles.y, 0.0f};
        // The orbit values are only stored here; the view receives them at the next update in
        // orbit mode.
        return;
    }
    m_orbitAngles = {};
    m_targetOffset = {};
    // Without a look-at key the orbit is worked out from where the eye is. An eye 30 along x and
    // 40 along z from the car gives distance 50 and yaw atan2(30, 40), about 0.64.
    const qoVector3 away = m_eye - car;
    m_fDistance = std::sqrt(away.x * away.x + away.y * away.y + away.z * away.z);
    m_orbitAngles.y = std::atan2(away.x, away.z);
    m_orbitAngles.x = -m_angles.x;
}

// Draws the world axes from the origin: x red, y green, z blue. The camera matrix places the
// camera in the world, so its inverse is what serves as the view.
void ES2E_EED_CameraControl::DrawAxes() const {
    qoMatrix view;
    MtxInverseAffine(&view, &m_matrix);
    qoCameraSetView(&view);
    const qoVector3 ends[3] = {{kAxisLength, 0, 0}, {0, kAxisLength, 0}, {0, 0, kAxisLength}};
    const qoColor colours[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int axis = 0; axis < 3; ++axis) {
        const qoLinePoint points[2] = {{{}, 0.0f, colours[axis]}, {ends[axis], 0.0f, colours[axis]}};
        qoDrawLines(points, 2, 0);
    }
}

// ---- Movie --------------------------------------------------------------------------------------------------------

EventScene2Movie::EventScene2Movie() {
    Sys::File::InitHandle(m_handle);
}

EventScene2Movie::~EventScene2Movie() {
    Sys::File::FreeData(m_handle);
    Release();
}

void EventScene2Movie::Release() {
    releaseMovieCameraMatrices(m_cameras);
    for (EventSceneCarData& cars : m_cars) {
        releaseEventSceneCarData(cars);
    }
    releaseMovieData(m_movie);
    m_bLoaded = false;
}

void EventScene2Movie::LoadScene(int sceneNumber) {
    EventSceneManager* manager = EventSceneManager::GetInstance();
    char path[256];
    std::snprintf(path, sizeof path, "%s%s/movie.MED", EventSceneManager::kDataRoot,
                  manager != nullptr ? manager->GetSceneDirName(sceneNumber) : "GetESeriesName_Err");
    LoadFile(path);
    // Set after LoadFile, which resets the number to -1 for movies loaded by path.
    m_niSceneNumber = sceneNumber;
}

void EventScene2Movie::LoadFile(const std::string& path) {
    m_bFinished = false;
    // The old movie stops playing at once, although its data is kept until Update has the new
    // bytes.
    m_bLoaded = false;
    m_bLoading = true;
    m_niSceneNumber = -1;
    Sys::File::FreeData(m_handle);
    Sys::File::InitHandle(m_handle);
    Sys::File::Load(path, m_handle);
}

void EventScene2Movie::Update() {
    if (!m_bLoading || Sys::File::IsLoading(m_handle)) {
        return;
    }
    m_bLoading = false;
    if (m_handle.result != Sys::File::Handle::kSucceeded || m_handle.data == nullptr) {
        Sys::File::FreeData(m_handle);
        return;
    }
    // The old movie's data is given up before the new one is built into the same members. This
    // also clears m_bLoaded, which is set again once all parts are built.
    Release();
    // A movie without a frame has no previous frame to take the wheels' spin from.
    if (loadMovieData(m_movie, m_handle.GetBytes()) && m_movie.frameCount >= 1) {
        buildMovieCameraMatrices(m_cameras, m_movie);
        for (int car = 0; car < kSceneCarCount; ++car) {
            setEventCarDataFromMovie(m_cars[car], m_movie, car);
        }
        m_bLoaded = true;
        m_fEndFrame = static_cast<float>(m_cars[0].frameCount);
        m_fFrame = 0.0f;
    } else {
        releaseMovieData(m_movie);
    }
    Sys::File::FreeData(m_handle);
}

// Frames at or past the end are ignored, and the current frame stays.
void EventScene2Movie::SetFrame(float frame) {
    if (frame < m_fEndFrame) {
        m_fFrame = frame;
    }
}

void EventScene2Movie::Rewind() {
    m_fFrame = 0.0f;
    m_bFinished = false;
}

// The last frame is held: with 100 frames the position stops at 99, and the next call sets the
// finished flag instead of moving.
void EventScene2Movie::Advance() {
    if (m_fEndFrame > m_fFrame + 1.0f) {
        m_fFrame += 1.0f;
    } else {
        m_bFinished = true;
    }
}

void EventScene2Movie::ApplyCamera() {
    if (!m_bLoaded || m_cameras.frames.empty()) {
        return;
    }
    // One stored sample covers m_niStep frames: with a step of 2, frame 7 uses sample 3. The clamp
    // keeps the index inside the list.
    const int k = std::clamp(static_cast<int>(m_fFrame) / m_niStep, 0, static_cast<int>(m_cameras.frames.size()) - 1);
    const SceneMovieCameraFrame& frame = m_cameras.frames[k];
    Game::SceneView view = Game::SceneManager::GetCamera(Game::kSceneRace);
    view.matrix = frame.matrix;
    view.isTransform = true;
    view.eye = frame.matrix.Row(3);
    view.target = view.eye + frame.matrix.Row(2) * kMovieTargetReach;
    // A focal length of 0 in a frame means none is stored, so the movie's default is used. If no
    // field of view results, the view keeps the one it has.
    const float focal = frame.focalLength != 0.0f ? frame.focalLength : m_cameras.GetDefaultFocalLength();
    if (const std::optional<float> fov = GetMovieFieldOfView(focal, m_cameras.GetFilmAperture())) {
        view.fov = *fov;
    }
    view.nearClip = kMovieNearClip;
    Game::SceneManager::SetCamera(Game::kSceneRace, view);
}

void EventScene2Movie::ApplyCars(ES2E_EED_CarDataController& cars) {
    if (!m_bLoaded) {
        return;
    }
    const int whole = static_cast<int>(m_fFrame);
    for (int car = 0; car < kSceneCarCount; ++car) {
        const EventSceneCarData& data = m_cars[car];
        const std::vector<SceneMovieFile::TrackFrame>& track = m_movie.tracks[car];
        if (data.disp.empty() || track.empty()) {
            // A car without data or track gets its source cleared, so nothing from an earlier
            // movie stays in force.
            cars.SetSource(car, nullptr, nullptr);
            continue;
        }
        const int last = static_cast<int>(track.size()) - 1;
        const int k = std::clamp(whole / m_niStep, 0, last);
        int p = (whole - 1) / m_niStep;
        // The wheel rate compares a sample with the one before it. With a step of 1, frame 10
        // compares samples 10 and 9; frame 0 has none before it and takes sample 1 instead.
        if (p < 0) {
            p = (whole + 1) / m_niStep;
        }
        p = std::clamp(p, 0, last);
        rk::SInfoCarDisp& disp = m_applied[car];
        // Works on a copy in m_applied, because the wheel rates are filled in below and the loaded
        // data is to stay as built. The list can be shorter than the track, hence the limit on the
        // index.
        disp = data.disp[std::min<std::size_t>(k, data.disp.size() - 1)];
        for (int group = 0; group < SceneMovieFile::kWheelCount; ++group) {
            disp.afWheelRate[group] = std::fabs(track[k].wheels[group].spin) - std::fabs(track[p].wheels[group].spin);
        }
        const rk::SInfoCarEffect* effect =
            data.effect.empty() ? nullptr : &data.effect[std::min<std::size_t>(k, data.effect.size() - 1)];
        cars.SetSource(car, &disp, effect);
    }
}

// ---- The scene ----------------------------------------------------------------------------------------------------

EventSceneData::EventSceneData() {
    m_timeline.Init();
    m_cars.Init();
    m_events.Init();
    m_camera.Init();
}

// Ends the parts in the reverse of the order in which the constructor starts them.
EventSceneData::~EventSceneData() {
    m_events.Term();
    m_cars.Term();
    m_timeline.Term();
}

bool EventSceneData::GetCarFrame(int car, rk::SInfoCarDisp& disp, rk::SInfoCarEffect& effect) {
    return m_cars.GetCarFrame(car, disp, effect);
}

// A timeline scene ends on reaching its last frame, with fractions cut off: with last frame 100,
// 99.9 still runs. Frame -1 counts as ended too.
bool EventSceneData::IsEnd() const {
    if (m_movie.IsLoaded()) {
        return m_movie.IsEnd();
    }
    const int frame = static_cast<int>(m_timeline.GetFrame());
    return frame >= m_timeline.GetLastFrame() || frame == -1;
}

void EventSceneData::Update() {
    if (!IsEventCamera()) {
        // The events are still stepped outside the event camera, with -1 in place of a scene
        // frame.
        m_events.Update(-1.0f);
        return;
    }
    float frame = 0.0f;
    if (m_movie.IsLoaded()) {
        m_movie.Advance();
        frame = m_movie.GetFrame();
    } else {
        // At the end the clock stays put and this step of the events is left out.
        if (static_cast<float>(m_timeline.GetLastFrame()) <= m_timeline.GetFrame()) {
            return;
        }
        // The timeline moves by the time scale, so slow motion slows it, while a movie advances
        // one frame per call. The step has to be set before StepForward.
        m_timeline.SetStep(Game::SceneManager::GetTimeScale());
        m_timeline.StepForward();
        m_timeline.UpdateShake();
        frame = m_timeline.GetFrame();
    }
    m_events.Update(frame);
}

void EventSceneData::ApplyCamera() {
    if (!IsEventCamera()) {
        return;
    }
    if (m_movie.IsLoaded()) {
        m_movie.ApplyCars(m_cars);
        m_movie.ApplyCamera();
        return;
    }
    m_cars.SetFrame(m_timeline.GetCameraFrame());
    // This also reaches the events once the timeline is at its end, where Update returns before
    // stepping them.
    m_events.Update(m_timeline.GetFrame());
    qoMatrix camera;
    // A result of 0 means that no camera applies at this frame, and the view falls back to a place
    // behind a car: car 0 on the play channel, otherwise the car with the channel's number.
    if (evaluateSceneCamera(camera, m_timeline.GetCurrentSet(), m_timeline, m_timeline.GetCameraFrame(), true) != 0) {
        m_camera.ApplyEvaluated(camera);
    } else {
        const int channel = m_timeline.GetChannel();
        m_camera.PlaceBehindCar(channel == kPlayChannel ? 0 : channel);
    }
    // Comes last, so the near clip holds whichever of the two branches wrote the view. Movies set
    // their own in the branch above.
    m_camera.SetClip();
}

// The player keeps its own copy of the index, so a change goes through here to keep the two equal.
void EventSceneData::SetIndex(int index) {
    m_niIndex = index;
    m_events.GetPlayer().SetSceneIndex(index);
}
