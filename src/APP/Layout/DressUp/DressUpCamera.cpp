/*
 * Keeps one slot for each flight file, numbered by the file's place in the list given to Load, so
 * the lists built here fix the slot numbers that callers pass later. Load only starts the reads;
 * IsLoading has to be polled, because it also parses the files once none is pending. Until then a
 * slot has no frames, and the frame check shared by the getters and Apply turns calls for it away.
 * Apply then hands one frame's matrix, field of view and car pose to the menu scene, lowering the
 * car for some display models.
 */
#include "APP/Layout/DressUp/DressUpCamera.h"

#include <algorithm>

#include "APP/Game/Menu/MenuManager.h"
#include "APP/System/Log/Log.h"

namespace dressup {
namespace {

constexpr int kLightPreset = 0;
constexpr int kCarSlot = 0;
constexpr int kLowCar = 39;
constexpr int kVans[] = {59, 60};

/// The dress-up screen's close-ups (wheel, aero-mirror-neon, trunk-wing, bonnet, vinyl), its fitting motions and its
/// end view.
constexpr const char* kDressUpFiles[] = {
    "sim:/data/Flash/MOTION/ca_wheel.MED",
    "sim:/data/Flash/MOTION/ca_aeromirrorneon.MED",
    "sim:/data/Flash/MOTION/ca_trunkwing.MED",
    "sim:/data/Flash/MOTION/ca_bonnet.MED",
    "sim:/data/Flash/MOTION/ca_bynal.MED",
    "sim:/data/Flash/MOTION/ca_mot_wheel.MED",
    "sim:/data/Flash/MOTION/ca_mot_bonnet.MED",
    "sim:/data/Flash/MOTION/ca_mot_number.MED",
    "sim:/data/Flash/MOTION/ca_mot_wing.MED",
    "sim:/data/Flash/MOTION/ca_mot_etc.MED",
    "sim:/data/Flash/MOTION/TuningRotationHeight02.MED",
};
/// A van's close-ups; its other flights are the ordinary car's.
constexpr const char* kVanCloseUps[] = {
    "sim:/data/Flash/MOTION/ca_hiace_wheel.MED",     "sim:/data/Flash/MOTION/ca_hiace_aeromirrorneon.MED",
    "sim:/data/Flash/MOTION/ca_hiace_trunkwing.MED", "sim:/data/Flash/MOTION/ca_hiace_bonnet.MED",
    "sim:/data/Flash/MOTION/ca_hiace_bynal.MED",
};

}  // namespace

bool IsVan(int visualModel) {
    return std::ranges::find(kVans, visualModel) != std::end(kVans);
}

// Vans get a list of the same length and order as other cars, so a slot number means the same shot
// for both.
std::vector<std::string> GetDressUpCameraFiles(int visualModel) {
    std::vector<std::string> files(std::begin(kDressUpFiles), std::end(kDressUpFiles));
    if (IsVan(visualModel)) {
        // Overwrites entries 0 to 4 and leaves 5 to 10, the fitting motions and the end view,
        // alone. The five van files must therefore stay in the order of the first five entries of
        // kDressUpFiles.
        std::copy(std::begin(kVanCloseUps), std::end(kVanCloseUps), files.begin());
    }
    return files;
}

std::vector<std::string> GetPlateCameraFiles() {
    return {"sim:/data/Flash/MOTION/ca_number.MED", "sim:/data/Flash/MOTION/ca_mot_number.MED"};
}

std::vector<std::string> GetWholeStickerCameraFiles(int visualModel) {
    // Slot 0 is the close-up, which differs for vans; slot 1 is the fitting motion, the same for
    // both.
    return {IsVan(visualModel) ? "sim:/data/Flash/MOTION/ca_hiace_aeromirrorneon.MED"
                               : "sim:/data/Flash/MOTION/ca_aeromirrorneon.MED",
            "sim:/data/Flash/MOTION/ca_mot_bonnet.MED"};
}

// With the default drops, model 39 gives 1.5, models 59 and 60 give 5.0 and other models give 0.
float DressUpPose::GetDrop(int visualModel) const {
    if (visualModel == kLowCar) {
        return lowCarDrop;
    }
    return IsVan(visualModel) ? vanDrop : 0.0f;
}

float GetPoseDrop(int visualModel) {
    // Reads a default pose, so drops that a screen has set through SetPose do not show here.
    return DressUpPose{}.GetDrop(visualModel);
}

// Owns a file's bytes and what was parsed from them; destroying the slot releases both.
struct DressUpCamera::Slot {
    Sys::File::Handle file;
    SceneMovieData movie;
    SceneMovieCameraSet cameras;
    EventSceneCarData car;

    Slot() { Sys::File::InitHandle(file); }
    ~Slot() { Clear(); }

    void Clear() {
        Sys::File::FreeData(file);
        releaseMovieCameraMatrices(cameras);
        releaseEventSceneCarData(car);
        releaseMovieData(movie);
    }
};

DressUpCamera::DressUpCamera() = default;
DressUpCamera::~DressUpCamera() = default;

void DressUpCamera::Release() {
    m_slots.clear();
}

void DressUpCamera::Load(const std::vector<std::string>& files) {
    Release();
    for (const std::string& file : files) {
        auto slot = std::make_unique<Slot>();
        // The loader is given the handle inside the slot. The slot lives on the heap, so its
        // address holds while m_slots grows in the following rounds.
        Sys::File::Load(file, slot->file, nullptr, Sys::File::kDefaultAlignment);
        m_slots.push_back(std::move(slot));
    }
}

// Parsing waits until no file is pending, so one slow file holds back all the slots. Later calls
// find no bytes left to parse and just answer false.
bool DressUpCamera::IsLoading() {
    for (const auto& slot : m_slots) {
        if (Sys::File::IsLoading(slot->file)) {
            return true;
        }
    }
    for (std::size_t index = 0; index < m_slots.size(); ++index) {
        Slot& slot = *m_slots[index];
        if (slot.file.data == nullptr) {
            continue;  // Not read, or parsed already.
        }
        // If parsing fails, no cameras are built for the slot, and its bytes are still freed
        // below.
        if (loadMovieData(slot.movie, slot.file.GetBytes())) {
            buildMovieCameraMatrices(slot.cameras, slot.movie);
            setEventCarDataFromMovie(slot.car, slot.movie, 0);
        }
        Sys::Printf(Sys::kLogInfoT, "SetMovieCamData m_CamH%d.frame %d  \n", static_cast<int>(index),
                    slot.cameras.frameCount);
        Sys::File::FreeData(slot.file);
    }
    return false;
}

int DressUpCamera::GetFrameCount(int slot) const {
    // The other methods lean on this check: a bad slot answers 0, no frame number is below 0
    // frames, and so m_slots is not indexed with it.
    if (slot < 0 || slot >= static_cast<int>(m_slots.size())) {
        return 0;
    }
    return static_cast<int>(m_slots[slot]->cameras.frames.size());
}

float DressUpCamera::GetFov(int slot, int frame) const {
    if (frame < 0 || frame >= GetFrameCount(slot)) {
        return kDefaultFov;
    }
    const SceneMovieCameraSet& cameras = m_slots[slot]->cameras;
    float focal = cameras.frames[frame].focalLength;
    // A frame without a focal length of its own takes the flight's. If no angle can be worked out
    // from that either, the result is 48 degrees.
    if (focal == 0.0f) {
        focal = cameras.GetDefaultFocalLength();
    }
    return GetMovieFieldOfView(focal, cameras.GetFilmAperture()).value_or(kDefaultFov);
}

void DressUpCamera::Apply(int slot, int frame, int render, int visualModel) const {
    Game::MenuManager::MenuManager* const scene =
        Game::MenuManager::Exists() ? Game::MenuManager::GetInstance() : nullptr;
    if (scene == nullptr || frame < 0 || frame >= GetFrameCount(slot)) {
        return;
    }
    const Slot& data = *m_slots[slot];
    Game::MenuManager::SetLightPreset(*scene, render, kLightPreset);
    Game::MenuManager::SetCamera(*scene, render, data.cameras.frames[frame].matrix);
    Game::MenuManager::SetFov(*scene, render, GetFov(slot, frame));
    ApplyCarPose(slot, frame, render, visualModel);
}

void DressUpCamera::ApplyCarPose(int slot, int frame, int render, int visualModel) const {
    Game::MenuManager::MenuManager* const scene =
        Game::MenuManager::Exists() ? Game::MenuManager::GetInstance() : nullptr;
    // Checked again here because this method can also be called without Apply.
    if (scene == nullptr || frame < 0 || frame >= GetFrameCount(slot)) {
        return;
    }
    const Slot& data = *m_slots[slot];
    // The car's track may be shorter than the camera's. Past its end the camera still moves while
    // the car keeps the pose it was last given.
    if (frame >= data.car.frameCount) {
        return;
    }
    // A copy, so that the recorded flight stays as read; lowering the stored pose would sink the
    // car further on each call.
    rk::SInfoCarDisp pose = data.car.disp[frame];
    pose.body.t.y -= m_pose.GetDrop(visualModel);
    if (m_pose.stillWheels) {
        pose.afWheelRate.fill(0.0f);
    }
    Game::MenuManager::SetCarPose(*scene, render, kCarSlot, m_pose.menuCar, &pose, &data.car.effect[frame]);
}

const qoMatrix* DressUpCamera::GetCameraMatrix(int slot, int frame) const {
    if (frame < 0 || frame >= GetFrameCount(slot)) {
        return nullptr;
    }
    // Points into the slot, so it must not be kept across Load or Release.
    return &m_slots[slot]->cameras.frames[frame].matrix;
}

void FittingMotion::Step(int frameCount) {
    ++frame;
    // With 3 frames the calls after Restart give 1, 2, then 2 again with ended set. With 0 frames
    // the first call sets ended and frame stays 0, never -1.
    if (frame >= frameCount) {
        ended = true;
        frame = std::max(frameCount - 1, 0);
    }
}

}  // namespace dressup
