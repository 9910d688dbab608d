/*
 * Hands out a pose and an effect per car and frame, taken from a source pointer when SetSource has
 * given one and otherwise sampled from the recording at m_fFrame. Loading comes in two stages:
 * InitLoad2 starts four reads, and UpdateLoad, polled until IsLoading turns false, parses them
 * together; LoadSync does both in one call. The recorder writes into the same m_cars that playback
 * samples and SaveCar saves, so a fresh run needs no reload. Recording and playback also share
 * m_fFrame, where -1 means that there is no frame to show.
 */
#include "APP/Game/Event/Scene/CarDataController.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Tables/DressUp.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/System/Log/Log.h"
#include "engine/Math/MatrixHelpers.h"

namespace {

constexpr int kFirstTiredCar = 86;  ///< Only these models have tire positions that the scenes use.
constexpr int kLastTiredCar = 163;
constexpr int kRecordedCarId = 23;
constexpr float kContactDrop = 2.5f;
constexpr float kVelocityScale = 10.0f;

/// Below the data root, in the scene's folder: one file a scene car.
constexpr const char* kCarFiles[] = {"%s%s/CarData0.EES", "%s%s/CarData1.EES", "%s%s/CarData2.EES",
                                     "%s%s/CarData3.EES"};

// Nothing is put between root and folder, so one of them must bring the slash: "data/", "Scene/a"
// and slot 2 give "data/Scene/a/CarData2.EES". The clamp keeps the table index valid, so slot 7
// names CarData3. Longer paths are cut at 255 characters.
std::string CarPath(const char* root, const char* folder, int slot) {
    char path[256];
    std::snprintf(path, sizeof path, kCarFiles[static_cast<size_t>(std::clamp(slot, 0, 3))], root, folder);
    return path;
}

/// A single car's file as it is saved.
std::string SavePath(const char* root, const char* folder, int slot) {
    char path[256];
    // The slot goes into the name as it is, without a clamp, so SaveCar checks its range before it
    // calls this.
    std::snprintf(path, sizeof path, "%s%s/CarData%d.EES", root, folder, slot);
    return path;
}

}  // namespace

// Frees the file buffers only; the recorded runs are given up in Term.
ES2E_EED_CarDataController::~ES2E_EED_CarDataController() {
    for (Sys::File::Handle& handle : m_handles) {
        Sys::File::FreeData(handle);
    }
}

void ES2E_EED_CarDataController::Init() {
    for (Sys::File::Handle& handle : m_handles) {
        // Freeing comes before the reset, so that a second Init does not lose a buffer that a
        // handle still holds.
        Sys::File::FreeData(handle);
        Sys::File::InitHandle(handle);
    }
    for (EventSceneCarData& cars : m_cars) {
        InitEventSceneCarData(cars, kEventSceneCarFrames);
    }
    InitEventSceneCarData(m_backup, kEventSceneCarFrames);
    m_visible.fill(1);
    m_bRecording = false;
    m_fFrame = 0.0f;
    // With -1 RecordFrame writes nothing, until SetRecordSlot names a car.
    m_niRecordSlot = -1;
    m_bLoading = false;
    m_sourceDisp.fill(nullptr);
    m_sourceEffect.fill(nullptr);
    m_carIds.fill(0);
    m_frontTires.fill({});
    m_rearTires.fill({});
    m_tiresFound.fill(0);
    m_effectA.fill(0);
    m_effectB.fill(0);
}

void ES2E_EED_CarDataController::Term() {
    for (EventSceneCarData& cars : m_cars) {
        DeleteEventSceneCarData(cars);
    }
    DeleteEventSceneCarData(m_backup);
}

// Works in two lookups: the slot's dress-up gives the aero part, and that part together with the
// car id gives the tire positions. The results are stored even when the lookup fails, so the
// positions of an earlier id do not linger; m_tiresFound tells the two cases apart.
void ES2E_EED_CarDataController::RefreshTires(int slot) {
    CarTirePos tires;
    bool found = false;
    if (CarDispManager* display = CarDispManager::GetInstance()) {
        DressUpRecord dressUp;
        display->GetCarDressUp(dressUp, slot);
        found = display->GetCarPartsPos(tires, m_carIds[slot], dressUp.aero, false);
    }
    m_frontTires[slot] = {tires.front.x, tires.front.y, tires.front.z};
    m_rearTires[slot] = {tires.rear.x, tires.rear.y, tires.rear.z};
    m_tiresFound[slot] = found ? 1 : 0;
}

void ES2E_EED_CarDataController::InitLoad2(const char* root, const char* folder,
                                           const std::array<int, kSceneCarCount>& carIds) {
    if (m_bLoading) {
        Sys::Printf(Sys::kLogInfo, "Error: ES2E_EED_CarDataController::InitLoad2 faild qod load...by \n");
    }
    for (int slot = 0; slot < kSceneCarCount; ++slot) {
        // The id has to be stored first, because RefreshTires reads it from m_carIds.
        m_carIds[slot] = carIds[slot];
        RefreshTires(slot);
        Sys::File::FreeData(m_handles[slot]);
        Sys::File::InitHandle(m_handles[slot]);
        Sys::File::Load(CarPath(root, folder, slot), m_handles[slot]);
    }
    m_bLoading = true;
}

// Uses neither the handles nor m_bLoading, so these runs need no UpdateLoad afterwards.
void ES2E_EED_CarDataController::LoadSync(const char* root, const char* folder,
                                          const std::array<int, kSceneCarCount>& carIds) {
    for (int slot = 0; slot < kSceneCarCount; ++slot) {
        m_carIds[slot] = carIds[slot];
        RefreshTires(slot);
        loadEventSceneCarData(CarPath(root, folder, slot), m_cars[slot]);
    }
}

bool ES2E_EED_CarDataController::SaveCar(const char* root, const char* folder, int slot) const {
    // The range tests stand first in the chain, so a bad slot neither builds a path nor indexes
    // m_cars.
    return slot >= 0 && slot < kSceneCarCount && saveEventSceneCarData(SavePath(root, folder, slot), m_cars[slot]);
}

void ES2E_EED_CarDataController::UpdateLoad() {
    if (!m_bLoading) {
        return;
    }
    // One unfinished read holds back all four cars, so the runs change together in a single call
    // and not car by car.
    if (std::ranges::any_of(m_handles, [](const Sys::File::Handle& handle) { return Sys::File::IsLoading(handle); })) {
        return;
    }
    for (int slot = 0; slot < kSceneCarCount; ++slot) {
        Sys::File::Handle& handle = m_handles[slot];
        // A car whose read failed or brought no data keeps the run it had before.
        if (handle.result == Sys::File::Handle::kSucceeded && handle.data != nullptr) {
            readEventSceneCarData(handle.GetBytes(), m_cars[slot]);
        }
        Sys::File::FreeData(handle);
    }
    m_bLoading = false;
}

int ES2E_EED_CarDataController::GetMaxFrame() const {
    // The recorder's last frame, bounded by the frames really held.
    auto lastOf = [](const EventSceneCarData& cars) {
        const int held = static_cast<int>(cars.disp.size());
        // A header frame of 120 with 100 frames held gives 99. The inner max keeps the upper bound
        // at 0 for an empty run; -1 would lie below the lower bound, which std::clamp does not
        // allow.
        return std::clamp(static_cast<int>(cars.header.m_Frame), 0, std::max(held - 1, 0));
    };
    int best = lastOf(m_cars[0]);
    int bestSlot = 0;
    for (int slot = 1; slot < kSceneCarCount; ++slot) {
        const int frames = lastOf(m_cars[slot]);
        // The strict comparison lets the lower slot win a tie, and with four empty runs slot 0 and
        // frame 0 come out.
        if (frames > best) {
            best = frames;
            bestSlot = slot;
        }
    }
    Sys::Printf(Sys::kLogInfo, "CAR FRAMEMAX ID [%d] \n", bestSlot);
    return best;
}

EventSceneCarSlot ES2E_EED_CarDataController::SlotOf(int slot) const {
    return {&m_cars[slot], m_carIds[slot], m_frontTires[slot], m_rearTires[slot]};
}

// Both outputs stay untouched when the slot is out of range, or when there is neither a source nor
// a frame. A hidden car still gets its full pose; just its draw flag and the answer differ.
bool ES2E_EED_CarDataController::GetCarFrame(int slot, rk::SInfoCarDisp& disp, rk::SInfoCarEffect& effect) {
    if (slot < 0 || slot >= kSceneCarCount) {
        return false;
    }
    if (m_sourceDisp[slot] != nullptr) {
        ApplySource(slot, disp, effect);
    } else if (m_fFrame != -1.0f) {
        RefreshTires(slot);
        sampleEventSceneCarData(SlotOf(slot), m_fFrame, disp, effect);
    } else {
        return false;
    }
    if (m_visible[slot] == 1) {
        return true;
    }
    disp.bDraw = false;
    return false;
}

void ES2E_EED_CarDataController::ApplySource(int slot, rk::SInfoCarDisp& disp, rk::SInfoCarEffect& effect) {
    // disp is input as well as output: the caller's car type and draw flag must be saved before
    // the source overwrites the whole record, and are put back below.
    const std::int32_t carId = disp.eCarType;
    const bool draw = disp.bDraw;
    disp = *m_sourceDisp[slot];
    effect = m_sourceEffect[slot] != nullptr ? *m_sourceEffect[slot] : rk::SInfoCarEffect{};
    RefreshTires(slot);
    disp.eCarType = carId;
    disp.bDraw = draw;
    disp.bBrakeLamp = false;
    disp.bSpare = false;
    disp.bHeadLamp = true;
    qoMatrix body = std::bit_cast<qoMatrix>(disp.body);
    const qoVector3 translation = body.Row(3);
    // The wheels come relative to the body. With the translation row cleared the product applies
    // the body's axes alone, and its position is added afterwards: for an unturned body at (100,
    // 0, 50), a wheel at (1, 0, 2) lands at (101, 0, 52).
    body.SetRow(3, {0, 0, 0});
    for (int wheel = rk::kWheelNum - 1; wheel >= 0; --wheel) {
        qoMatrix matrix = std::bit_cast<qoMatrix>(disp.wheel[wheel]);
        MtxMulTransform(&matrix, &body, &matrix);
        matrix.SetRow(3, matrix.Row(3) + translation);
        disp.wheel[wheel] = std::bit_cast<rk::Mtx>(matrix);
    }
    // Has to follow the loop above, since it needs the wheel positions with the body's place
    // added. A wheel at height 3.0 gets its contact point at 0.5.
    for (int wheel = 0; wheel < rk::kWheelNum; ++wheel) {
        const rk::Vec3& at = disp.wheel[wheel].t;
        effect.avContact[wheel] = {at.x, at.y - kContactDrop, at.z};
    }
    const rk::Vec3& rearward = disp.body.z;
    // The velocity is the body's z axis times ten and not a measured movement, so an axis of
    // length 1 gives 10 even for a car that stands still.
    effect.vVelocity = {rearward.x * kVelocityScale, rearward.y * kVelocityScale, rearward.z * kVelocityScale};
    // Words 16 to 23 of the effect record: the slip and smoke of the four wheels carry the two values.
    const float a = std::bit_cast<float>(m_effectA[slot]);
    // Both stored integers are float bit patterns, so they are reinterpreted and not converted:
    // 0x3F800000 becomes 1.0.
    const float b = std::bit_cast<float>(m_effectB[slot]);
    effect.afSlip.fill(a);
    effect.afSmoke.fill(b);
}

// Keeps the pointers and copies nothing, so the records must live until they are replaced or
// RecordFrame drops them. The effect may be null by itself; ApplySource then uses a default one.
void ES2E_EED_CarDataController::SetSource(int slot, const rk::SInfoCarDisp* disp, const rk::SInfoCarEffect* effect) {
    if (slot >= 0 && slot < kSceneCarCount) {
        m_sourceDisp[slot] = disp;
        m_sourceEffect[slot] = effect;
    }
}

void ES2E_EED_CarDataController::SetVisible(int slot, bool visible) {
    if (slot >= 0 && slot < kSceneCarCount) {
        m_visible[slot] = visible ? 1 : 0;
    }
}

// The answer has two meanings. Id 50 is refused and comes back as 50, while id 100 is taken and
// gives 1 or 0 for tires found or not. Ids that arrive through InitLoad2 or LoadSync do not pass
// this range test.
int ES2E_EED_CarDataController::SetCarId(int slot, int id) {
    if (slot < 0 || slot >= kSceneCarCount || id < kFirstTiredCar || id > kLastTiredCar) {
        return id;
    }
    m_carIds[slot] = id;
    RefreshTires(slot);
    return m_tiresFound[slot];
}

void ES2E_EED_CarDataController::SetEffectValueA(int slot, std::int32_t value) {
    if (slot >= 0 && slot < kSceneCarCount) {
        m_effectA[slot] = value;
    }
}

void ES2E_EED_CarDataController::SetEffectValueB(int slot, std::int32_t value) {
    if (slot >= 0 && slot < kSceneCarCount) {
        m_effectB[slot] = value;
    }
}

// SetRecordSlot has to come first: the chosen car's old run is emptied here, before the first
// frame is written.
void ES2E_EED_CarDataController::StartRecording() {
    m_bRecording = true;
    m_fFrame = 0.0f;
    if (m_niRecordSlot >= 0 && m_niRecordSlot < kSceneCarCount) {
        DeleteEventSceneCarData(m_cars[m_niRecordSlot]);
        InitEventSceneCarData(m_cars[m_niRecordSlot], kEventSceneCarFrames);
        Sys::Printf(Sys::kLogInfo, "==SaveModeStart　%d \n", m_niRecordSlot);
    }
}

void ES2E_EED_CarDataController::RecordFrame() {
    // Sources are dropped on each call, even when nothing is recorded, so a movie has to set them
    // again for the next frame.
    m_sourceDisp.fill(nullptr);
    m_sourceEffect.fill(nullptr);
    if (m_fFrame == -1.0f || !m_bRecording || m_fFrame >= static_cast<float>(kEventSceneCarFrames) ||
        m_niRecordSlot < 0 || m_niRecordSlot >= kSceneCarCount) {
        return;
    }
    EventSceneCarData& cars = m_cars[m_niRecordSlot];
    const int frame = static_cast<int>(m_fFrame);
    if (frame >= static_cast<int>(cars.disp.size())) {
        return;
    }
    // Holds the index of the last written frame and not a count: after three frames it is 2, which
    // is how GetMaxFrame reads it.
    cars.header.m_Frame = static_cast<float>(frame);
    rk::SInfoCarDisp disp;
    rk::SInfoCarEffect effect;
    Game::SceneManager::GetCarDisp(m_niRecordSlot, &disp, &effect);
    disp.eCarType = kRecordedCarId;
    cars.disp[frame] = disp;
    // The effect list may be shorter than the pose list; frames beyond its end overwrite its last
    // entry.
    cars.effect[std::min<std::size_t>(frame, cars.effect.size() - 1)] = ToCarEffect(ToCarEffectCopy(effect));
    cars.info[frame] = EventScene2CarInfo{};
    std::fill(std::begin(cars.info[frame].rest), std::end(cars.info[frame].rest), std::uint8_t{0});
    cars.info[frame].first = 0;
    // The recorder moves the shared frame on by itself, one per call, until kEventSceneCarFrames
    // stops it.
    m_fFrame += 1.0f;
}

EventSceneCarData* ES2E_EED_CarDataController::GetCarData(int slot) {
    if (slot == -1) {
        slot = m_niRecordSlot;
    }
    return slot >= 0 && slot < kSceneCarCount ? &m_cars[slot] : nullptr;
}
