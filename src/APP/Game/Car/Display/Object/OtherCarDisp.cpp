/*
 * Keeps a pose and an eased light for the car between frames, and turns them into queued draws.
 * setup() assigns the models and part positions, update() takes each new pose and moves the light
 * toward the course's, and draw() builds a material from that light and submits the models with
 * it. The light carries over from frame to frame, so skipped updates delay its changes.
 */
#include "APP/Game/Car/Display/Object/OtherCarDisp.h"

#include "APP/Game/Car/Display/Object/CarDisp.h"
#include "APP/Game/Car/Display/Object/CarDrawList.h"
#include "APP/Game/Car/Display/Object/CarMath.h"
#include "APP/Game/Car/Display/Object/CarScene.h"
#include "APP/Game/Course/Environment/EnvParamManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/EnvmapManager.h"

using namespace CarMath;
using namespace Game;

namespace {

constexpr float kLightEasing = 0.3f;  ///< The share of the way that the light goes in a frame.
constexpr float kShadeBrightness = 0.5f;
constexpr float kAmbientGain = 2.0f;

}  // namespace

// Leaves the pose and the light as they were; only reset() returns those to their defaults. The
// day or night variant is fixed here, so a change of time needs another setup().
void OtherCarDisp::setup(int carId, const OtherCarModelIndices* models, const CarPartsPos& partsPos, bool isVisible,
                         bool hasWheels) {
    m_niCarId = carId;
    m_uiVariant = CarScene::GetTimeOfDayVariant();
    m_bVisible = isVisible;
    m_bWheels = hasWheels;
    m_bReduced = false;
    m_partsPos = partsPos;
    m_models = models != nullptr ? *models : makeUnsetIndices<4>();
}

// In shade the target is the sun's vertical part alone, at half its colour. A colour of 1 then
// goes to 0.85 and 0.745 in the first two frames.
void OtherCarDisp::update(const rk::SInfoCarDisp& pose, bool isVisible) {
    m_pose = pose;
    m_bVisible = isVisible;

    const Sys::Shader::LightBlock sun = EnvParamManager::GetLight();
    const bool isShaded = (EnvParamManager::GetSurfaceFlags(ToEngine(pose.body.t)) & kSurfaceShadow) != 0;
    const qoVector3 direction = isShaded ? qoVector3{0.0f, sun.direction.y, 0.0f} : sun.direction.Xyz();
    const qoVector3 color = sun.color.Xyz() * (isShaded ? kShadeBrightness : 1.0f);
    m_light.direction = WithW(Normalized(Approach(m_light.direction.Xyz(), direction, kLightEasing)), 0.0f);
    m_light.color = WithW(Approach(m_light.color.Xyz(), color, kLightEasing), m_light.color.w);
    // The ambient is not eased: it is twice the race camera's at once.
    m_light.ambient = WithW(SceneManager::GetCamera(kSceneRace).light.ambient.Xyz() * kAmbientGain, m_light.ambient.w);
}

void OtherCarDisp::draw(int scene, std::uint32_t envMap) {
    if (!m_bVisible) {
        return;
    }
    if (CarScene::IsLitByCamera()) {
        // This overwrites the stored light, so a later update() eases on from the camera's.
        m_light = CarScene::GetCameraLight();
    }
    Sys::Shader::CarParam material = CarScene::MakeMaterial(envMap, m_light);
    material.vtxPhongRef = CarDisp::Materials().vtxPhongRef;
    if (Mode::GameInfo::GetInstance().GetModeIds().current == Mode::kModeDebugCourse) {
        // There the developers tune how traffic mirrors its surroundings.
        material.vtxPhong.envColor = EnvmapManager::GetBlock(EnvmapManager::kVtxPhongBlock).envColor;
        material.vtxPhongRef.envColor = EnvmapManager::GetBlock(EnvmapManager::kVtxPhongRefBlock).envColor;
    }

    const CarDrawList list(scene, m_uiVariant);
    const qoMatrix body = ToEngine(m_pose.body);
    // Submitted ahead of the models, which are to be drawn with it.
    list.ApplyMaterial(material);
    list.DrawModel(m_models[m_bReduced ? kFarBody : kBody], body);
    list.DrawModel(m_models[kExtra], body);
    // The extra model above is drawn for a reduced car too; only the axles are left out.
    if (!m_bWheels || m_bReduced) {
        return;
    }
    for (const int axle : {ProCarParam::kFront, ProCarParam::kRear}) {
        qoMatrix matrix = body;
        // The origin is moved to the axle before the spin, so that the model turns about its own
        // side axis and not about the body's. Both axles use the same model.
        matrix.SetRow(kOrigin, Transform(m_partsPos.tirePosition[axle], body));
        list.DrawModel(m_models[kAxle], Spun(matrix, m_pose.anWheelAngle[axle]));
    }
}
