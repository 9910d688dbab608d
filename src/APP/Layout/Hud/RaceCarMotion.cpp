/*
 * Turns a recorded movie file into poses for the race cars, the race camera and the cars' auras.
 * LoadMotion starts the read, and IsLoading, which has to be polled, parses the data and builds
 * the tracks once the read is over. Start and Stop only switch the race's drawing mode and the
 * aura; Update plays one frame per call as long as a motion is loaded, until Release. Slots index
 * the tracks, car ids and auras, while race cars are numbered in player order, and
 * GetSlotOfRaceCar translates between the two.
 */
#include "APP/Layout/Hud/RaceCarMotion.h"

#include <algorithm>
#include <cstdio>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Effect/Manager/EffectManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Layout/MenuUtil/Aura/MenuAuraEffect.h"
#include "APP/System/Log/Log.h"
#include "ostrel/Content.h"

namespace {

constexpr float kTargetDistance = 5.0f;  ///< How far ahead of the camera its target stands.
constexpr float kNearClip = 3.0f;
constexpr float kAuraFadeStep = 0.01f;  ///< Of the aura's alpha, a frame.
/// The race cars while they follow the flight: drawn in the forced mode, without lamps, lit, off the road.
constexpr int kFlightDrawMode = 2;

qoMatrix ToMatrix(const rk::Mtx& m) {
    qoMatrix matrix = qoMatrix::Identity();
    matrix.SetRow(0, {m.x.x, m.x.y, m.x.z});
    matrix.SetRow(1, {m.y.x, m.y.y, m.y.z});
    matrix.SetRow(2, {m.z.x, m.z.y, m.z.z});
    matrix.SetRow(3, {m.t.x, m.t.y, m.t.z});
    return matrix;
}

}  // namespace

void RaceIntroductionAuraEffect::Setup(int slot, int carId, std::uint32_t aura) {
    if (slot < 0 || slot >= kSlotCount) {
        return;
    }
    EffectManager* effects = EffectManager::GetInstance();
    if (effects != nullptr) {
        effects->GetAuraModel().ResetWork(slot);
        effects->GetCarEffectWork().ResetAura(slot);
    }
    Slot& state = m_slots[slot];
    // An empty slot has carId and power -1, which Step reads as no aura, so a car without one
    // stays hidden whatever the slot held before.
    state = Slot();
    const int power = MenuAuraEffect::GetAuraPower(aura);
    if (power < 0) {
        return;
    }
    state.carId = carId;
    for (int type = 0; type < 3; ++type) {
        state.colors[type] = MenuAuraEffect::GetAuraColor(aura, type);
    }
    state.colors[0].a = 0.0f;
    state.power = power;
    if (effects != nullptr) {
        effects->GetAuraModel().SetAura(slot, carId, 0, qoMatrix::Identity(), state.colors[1], power, nullptr, 0);
        effects->GetAuraModel().SetDisp(slot, 0);
        effects->SetCarEffect(static_cast<unsigned>(slot), carId, Mode::GameInfo::GetInstance().IsNight());
        effects->GetCarEffectWork().SetAuraColor(slot, state.colors[2]);
        effects->GetCarEffectWork().SetAuraValue(slot, power);
        effects->GetCarEffectWork().SetAuraDisp(slot, false);
    }
}

void RaceIntroductionAuraEffect::Step(int slot, const rk::SInfoCarDisp& pose, int frame, ostrel::Content* content) {
    if (slot < 0 || slot >= kSlotCount || content == nullptr) {
        return;
    }
    EffectManager* effects = EffectManager::GetInstance();
    const qoMatrix matrix = ToMatrix(pose.body);
    if (effects != nullptr) {
        effects->GetCarEffectWork().SetAuraMatrix(slot, matrix);
    }
    Slot& state = m_slots[slot];
    const bool shown = frame > kFirstAuraFrame && state.carId >= 0 && state.power >= 0;
    if (shown) {
        // Frame 201 is the first to get here. Alpha is 0.01 on that call and reaches 1 after about
        // 100 calls. It counts calls, not frames, so a flight held past frame 200 keeps
        // brightening.
        const float alpha = std::min(state.colors[0].a + kAuraFadeStep, 1.0f);
        for (qoColor& color : state.colors) {
            color.a = alpha;
        }
        char name[24];
        std::snprintf(name, sizeof name, "aura_display%02d", slot);
        content->set_variable(name, ostrel::Value(ostrel::si32{0}));
    }
    if (effects != nullptr) {
        CarAuraModel& model = effects->GetAuraModel();
        if (shown) {
            model.SetAura(slot, state.carId, 0, matrix, state.colors[1], state.power, nullptr, 0);
            effects->GetCarEffectWork().SetAuraColor(slot, state.colors[2]);
        }
        model.SetDisp(slot, shown ? 1 : 0);
        effects->GetCarEffectWork().SetAuraDisp(slot, shown);
    }
}

RaceCarMotion::RaceCarMotion() {
    Sys::File::InitHandle(m_file);
}

RaceCarMotion::~RaceCarMotion() {
    Release();
    m_phase.Clear();
}

// Clears the player-to-slot table along with the old motion, so SetCar has to follow this call,
// not precede it. The car ids and auras of an earlier SetCar remain.
void RaceCarMotion::LoadMotion(const std::string& path) {
    Sys::Printf(Sys::kLogInfo, "Create CarMotionFile:%s\n", path.c_str());
    Release();
    m_bHold = false;
    m_slotOfPlayer.fill(kNoSlot);
    m_bLoading = Sys::File::Load(path, m_file, nullptr, 16);
}

bool RaceCarMotion::IsLoading() {
    if (!m_bLoading) {
        return false;
    }
    if (Sys::File::IsLoading(m_file)) {
        return true;
    }
    m_bLoading = false;
    if (m_file.data == nullptr || !loadMovieData(m_movie, m_file.GetBytes())) {
        // A motion that cannot be read plays nothing: the cars and the camera stay where the race puts them.
        Sys::Printf(Sys::kLogError, "RaceCarMotion : the motion file cannot be read\n");
        Sys::File::FreeData(m_file);
        return false;
    }
    buildMovieCameraMatrices(m_cameras, m_movie);
    for (int car = 0; car < kCarCount; ++car) {
        setEventCarDataFromMovie(m_cars[car], m_movie, car);
    }
    Sys::File::FreeData(m_file);
    // Track 0 sets the length of the whole flight. A longer track of another car is cut off there,
    // and a shorter one makes GetCarPose fail for the frames it lacks.
    m_fFrameCount = static_cast<float>(m_cars[0].frameCount);
    m_fFrame = 0.0f;
    m_bLoaded = true;
    return false;
}

void RaceCarMotion::Release() {
    Sys::File::FreeData(m_file);
    m_bLoading = false;
    m_bLoaded = false;
    releaseMovieData(m_movie);
    releaseMovieCameraMatrices(m_cameras);
    for (EventSceneCarData& cars : m_cars) {
        releaseEventSceneCarData(cars);
    }
    m_fFrameCount = 0.0f;
}

void RaceCarMotion::SetCarNum(int count) {
    if (count >= 1 && count <= kCarCount) {
        m_niCarNum = count;
    }
}

void RaceCarMotion::SetCar(int slot, int player, int carId, std::uint32_t aura, int value, int tireIncrement,
                           ostrel::Content* content) {
    if (slot < 0 || slot >= kCarCount || player < 0 || player >= kCarCount) {
        return;
    }
    m_carIds[slot] = carId;
    m_tireIncrements[slot] = tireIncrement;
    m_values[slot] = value;
    m_auras[slot] = aura;
    m_slotOfPlayer[player] = slot;
    m_pContent = content;
    Sys::Printf(Sys::kLogInfo, "CarID[%d]:%d PlayerNo[%d]:%d TireInc = %d\n", slot, carId, slot, player, tireIncrement);
}

// SetCar and SetCarNum come first, because the ids, auras and car count are read here. The flight
// is not rewound; a finished load is what sets the frame to 0.
void RaceCarMotion::Start() {
    Game::RaceManager::SetSceneColor(0.0f, 0.0f, 0.0f, 0.0f);
    Game::RaceManager::SetDrawFlags(::RaceManager::kDrawCars);
    // Slots 0 and 1 are switched even for a single car. Stop computes its number the same way, so
    // a count lowered from 4 to 2 in between would leave slots 2 and 3 in flight mode.
    const int slots = std::max(m_niCarNum, 2);
    if (CarDispManager* cars = CarDispManager::GetInstance()) {
        for (int slot = 0; slot < slots; ++slot) {
            cars->SetCarDrawMode(slot, kFlightDrawMode);
            cars->SetCarLampFlag(slot, false);
            cars->SwitchCarKind(slot, true);
        }
        cars->SetCarsLightFlag(false);
    }
    m_bAura = true;
    for (int slot = 0; slot < kCarCount; ++slot) {
        m_aura.Setup(slot, m_carIds[slot], m_auras[slot]);
    }
}

void RaceCarMotion::Stop() {
    Game::RaceManager::SetSceneColor(0.0f, 0.0f, 0.0f, 1.0f);
    Game::RaceManager::SetDrawFlags(::RaceManager::kDrawAll);
    const int slots = std::max(m_niCarNum, 2);
    if (CarDispManager* cars = CarDispManager::GetInstance()) {
        for (int slot = 0; slot < slots; ++slot) {
            cars->SetCarDrawMode(slot, 0);
            cars->SetCarLampFlag(slot, true);
            cars->SwitchCarKind(slot, false);
        }
        cars->SetCarsLightFlag(true);
    }
    m_bAura = false;
}

bool RaceCarMotion::GetCarPose(int slot, int frame, rk::SInfoCarDisp& pose) const {
    if (slot < 0 || slot >= kCarCount) {
        return false;
    }
    const EventSceneCarData& track = m_cars[slot];
    // Two frames are the minimum because the wheel spin below is a difference between neighbours,
    // and frame 0 takes it from frame 1.
    if (frame < 0 || frame >= track.frameCount || frame >= static_cast<int>(track.disp.size()) ||
        track.frameCount < 2) {
        return false;
    }
    pose = track.disp[frame];
    const rk::Mtx& body = pose.body;
    CarTirePos tires;
    const CarDispManager* cars = CarDispManager::GetInstance();
    if (cars != nullptr && cars->GetCarPartsPos(tires, m_carIds[slot], 0, false)) {
        // The wheels stand where this car's model has them, at the heights that were recorded.
        const float halfTrack[rk::kWheelNum] = {-tires.front.x, tires.front.x, -tires.rear.x, tires.rear.x};
        const float axle[rk::kWheelNum] = {tires.front.z, tires.front.z, tires.rear.z, tires.rear.z};
        for (int wheel = 0; wheel < rk::kWheelNum; ++wheel) {
            // Unrotating the wheel's offset by the body gives its position in the car's own axes,
            // of which only the height is kept. With tires.front at x 0.75 and z 1.25 and a
            // recorded height of 0.3, wheel 0 goes to (-0.75, 0.3, 1.25) and wheel 1 to (0.75,
            // 0.3, 1.25) before the body matrix places them in the world.
            const rk::Vec3 recorded = rk::MtxUnrotate(body, pose.wheel[wheel].t - body.t);
            pose.wheel[wheel].t = rk::MtxApply(body, {halfTrack[wheel], recorded.y, axle[wheel]});
        }
    }
    // A wheel's spin is what it turned since the frame before.
    const int before = frame == 0 ? 1 : frame - 1;
    const int now = frame == 0 ? 0 : frame;
    for (int wheel = 0; wheel < rk::kWheelNum; ++wheel) {
        const int turned = track.disp[now].anWheelAngle[wheel] - track.disp[before].anWheelAngle[wheel];
        // Frame 0 has nothing before it and borrows the step to frame 1, with the sign turned
        // back. For recorded angles 100, 130 and 170, frame 0 gives -(100 - 130) = 30 and frame 2
        // gives 170 - 130 = 40.
        pose.anWheelAngle[wheel] = frame == 0 ? -turned : turned;
    }
    return true;
}

void RaceCarMotion::UpdateCamera(int frame) {
    if (frame < 0 || frame >= static_cast<int>(m_cameras.frames.size())) {
        return;
    }
    const SceneMovieCameraFrame& camera = m_cameras.frames[frame];
    Game::SceneView view;
    view.matrix = camera.matrix;
    view.isTransform = true;
    view.eye = camera.matrix.Row(3);
    // The camera looks along the negative of its row 2: with the eye at (0, 1, 10) and that row at
    // (0, 0, 1), the target is (0, 1, 5).
    view.target = view.eye + (-camera.matrix.Row(2)) * kTargetDistance;
    const float focal = camera.focalLength != 0.0f ? camera.focalLength : m_cameras.GetDefaultFocalLength();
    if (const auto fov = GetMovieFieldOfView(focal, m_cameras.GetFilmAperture())) {
        view.fov = *fov;
    }
    view.nearClip = kNearClip;
    Game::SceneManager::SetCamera(Game::kSceneRace, view);
}

int RaceCarMotion::GetSlotOfRaceCar(int car) const {
    int count = 0;
    for (const int slot : m_slotOfPlayer) {
        // Players without a slot are skipped before the count goes up. With m_slotOfPlayer {2, -1,
        // 0, -1}, race car 0 shows slot 2, car 1 shows slot 0 and car 2 gets kNoSlot.
        if (slot != kNoSlot && count++ == car) {
            return slot;
        }
    }
    return kNoSlot;
}

void RaceCarMotion::Update() {
    if (!m_bLoaded) {
        return;
    }
    const int frame = static_cast<int>(m_fFrame);
    UpdateCamera(frame);
    CarDispManager* cars = CarDispManager::GetInstance();
    for (int car = 0; car < kCarCount; ++car) {
        const int slot = GetSlotOfRaceCar(car);
        rk::SInfoCarDisp pose;
        if (slot == kNoSlot || !GetCarPose(slot, frame, pose)) {
            continue;
        }
        if (cars != nullptr) {
            // The car manager is addressed by race car number, the aura below by slot.
            cars->SetCarRecord(car, pose, nullptr);
        }
        if (m_bAura) {
            m_aura.Step(slot, pose, frame, m_pContent);
        }
    }
    // Playback rests on the last frame: with 300 frames, 298 still advances to 299, and there 300
    // > 300 fails, so later calls repeat that pose.
    if (!m_bHold && m_fFrameCount > m_fFrame + 1.0f) {
        m_fFrame += 1.0f;
    }
}
