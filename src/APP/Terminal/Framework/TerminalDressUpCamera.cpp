/*
 * Runs the preview camera as a small state machine: it waits while the flights load, then holds or
 * turns on one flight, or glides to another view and settles there. Load comes before the
 * per-frame Update, which hands the frame to Steady or Moving according to the state. MoveTo works
 * out the direction and length of a glide and Moving uses them up one step at a time, both through
 * the shared view, target and counters.
 */
#include "APP/Terminal/Framework/TerminalDressUpCamera.h"

#include <cstdlib>

#include "APP/Game/Event/Scene/CameraKeys.h"
#include "APP/Game/Menu/MenuManager.h"

namespace tlayout {
namespace {

constexpr const char* kFlights[TerminalDressUpCamera::kMotionCount] = {
    "sim:/data/Flash/MOTION/DressUpRotationHeight01.MED",
    "sim:/data/Flash/MOTION/DressUpRotationHeight02.MED",
    "sim:/data/Flash/MOTION/DressUpRotationHeight03.MED",
    "sim:/data/Flash/MOTION/DressUpRotationHeight04.MED",
};
/// Where each flight's camera looks, above the car's origin; units of the scene.
constexpr float kLookAtHeights[TerminalDressUpCamera::kMotionCount] = {5.0f, 6.0f, 2.0f, 5.0f};
/// The light of a glide: its side follows the camera's.
constexpr float kLightSide = 0.4004004f;
constexpr float kLightHeight = 1.6f;
constexpr float kLightDepth = -0.4f;
constexpr float kLightLevel = 0.45f;

/// The turntable's car stands; the low car and the vans sit lower than the flights say.
constexpr dressup::DressUpPose kPreviewPose{
    .menuCar = kDressUpPreviewCar, .lowCarDrop = 1.5f, .vanDrop = 3.0f, .stillWheels = true};

// A motion outside the table looks at height 0, so the array is not read beyond its ends.
float HeightOf(int motion) {
    return motion >= 0 && motion < TerminalDressUpCamera::kMotionCount ? kLookAtHeights[motion] : 0.0f;
}

}  // namespace

TerminalDressUpCamera::TerminalDressUpCamera() {
    m_flights.SetPose(kPreviewPose);
}

void TerminalDressUpCamera::Load() {
    m_flights.Load({std::begin(kFlights), std::end(kFlights)});
    // Everything is reset here, so a second Load does not resume a half-done glide or a held
    // rotation.
    m_eState = kBuilding;
    m_view = {};
    m_target = {0, 25};
    m_niRotation = 0;
    m_niRemaining = 0;
    m_niTotal = 0;
    m_niDistance = 0;
    m_niStartFrame = 0;
}

void TerminalDressUpCamera::Release() {
    m_flights.Release();
}

void TerminalDressUpCamera::Update(int render, int visualModel) {
    switch (m_eState) {
    case kBuilding:
        if (!m_flights.IsLoading()) {
            m_eState = kSteady;
        }
        break;
    case kSteady:
        Steady(render, visualModel);
        break;
    case kMoving:
        Moving(render, visualModel);
        break;
    }
}

// Meant for steps of one frame, as it takes no remainder: with 240 frames, 240 gives 0 and -1
// gives 239. A flight without frames returns the number unchanged.
int TerminalDressUpCamera::Wrapped(int frame) const {
    const int count = GetFrameCount(m_view.motion);
    if (count == 0) {
        return frame;
    }
    if (frame >= count) {
        return 0;
    }
    return frame < 0 ? count - 1 : frame;
}

void TerminalDressUpCamera::Steady(int render, int visualModel) {
    if (render < 0 || GetFrameCount(m_view.motion) == 0) {
        return;
    }
    m_view.frame = Wrapped(m_view.frame + m_niRotation);
    // A flight that did not come, or a frame beyond a short one, leaves the camera and the car as they are.
    m_flights.Apply(m_view.motion, m_view.frame, render, visualModel);
}

void TerminalDressUpCamera::MoveTo(const DressUpView& target) {
    m_target = target;
    if (target == m_view || GetFrameCount(target.motion) == 0) {
        return;
    }
    m_niStartFrame = m_view.frame;
    // Positive when the target lies behind. From frame 10 to 230 the difference is -220, which
    // becomes 20: twenty steps back through 0 instead of 220 forward.
    int distance = m_view.frame - target.frame;
    if (distance > kTurnFrames / 2) {
        distance -= kTurnFrames;
    } else if (distance < -kTurnFrames / 2) {
        distance += kTurnFrames;
    }
    m_niDistance = distance;
    // At equal frames only the height changes, and the fixed length keeps the divisor in Moving
    // above zero.
    m_niTotal = distance == 0 ? kHeightChangeFrames : std::abs(distance);
    m_niRemaining = m_niTotal;
    m_eState = kMoving;
}

void TerminalDressUpCamera::Moving(int render, int visualModel) {
    // The glide pauses here, with no step used up.
    if (render < 0 || GetFrameCount(m_view.motion) == 0) {
        return;
    }
    if (m_niDistance < 0) {
        m_view.frame = Wrapped(m_view.frame + 1);
    } else if (m_niDistance > 0) {
        m_view.frame = Wrapped(m_view.frame - 1);
    }
    // Starts at 0 and stops just short of 1: of 30 steps the last has 29/30, and the next steady
    // frame draws the target itself.
    const float weight = 1.0f - static_cast<float>(m_niRemaining) / static_cast<float>(m_niTotal);
    const qoMatrix* from = m_flights.GetCameraMatrix(m_view.motion, m_view.frame);
    // Both flights are read at the same frame, so the blend changes the height while the frame
    // steps make the turn.
    const qoMatrix* to = m_flights.GetCameraMatrix(m_target.motion, m_view.frame);
    if (from != nullptr && to != nullptr && Game::MenuManager::Exists()) {
        Game::MenuManager::MenuManager& scene = *Game::MenuManager::GetInstance();
        const qoVector3 start = from->Row(3);
        const qoVector3 position = start + (to->Row(3) - start) * weight;
        const float height = HeightOf(m_view.motion) + (HeightOf(m_target.motion) - HeightOf(m_view.motion)) * weight;
        qoMatrix camera = CameraLookAtMatrix(position, {0.0f, height, 0.0f}, {0.0f, 1.0f, 0.0f});
        camera.SetRow(3, position);
        Game::MenuManager::SetCamera(scene, render, camera);
        Game::MenuManager::SetFov(scene, render, m_flights.GetFov(m_view.motion, m_view.frame));
        Game::MenuManager::Light light = Game::MenuManager::DefaultLight();
        light.direction = {kLightSide * from->m[2][0], kLightHeight, kLightDepth, 0.0f};
        light.color = {kLightLevel, kLightLevel, kLightLevel, 1.0f};
        light.ambient = light.color;
        Game::MenuManager::SetLight(scene, render, light);
        m_flights.ApplyCarPose(m_view.motion, m_view.frame, render, visualModel);
    }
    // Counted even when nothing was drawn, so a glide still ends without a matrix or the menu
    // scene.
    if (--m_niRemaining <= 0) {
        m_eState = kSteady;
        m_view = m_target;
    }
}

}  // namespace tlayout
