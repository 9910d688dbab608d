/*
 * Answers from the game, shader and scene state at the moment of the call and stores nothing
 * itself. An answer that a caller keeps, such as the variant, therefore does not follow a later
 * change of that state.
 */
#include "APP/Game/Car/Display/Object/CarScene.h"

#include "APP/Game/Car/Display/Object/CarMath.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/EnvmapManager.h"
#include "APP/Shader/Shader.h"

namespace CarScene {

bool IsNight() {
    return Mode::GameInfo::GetInstance().IsNight();
}

std::uint32_t GetTimeOfDayVariant() {
    return IsNight() ? Sys::Shader::kVariantNight : 0;
}

bool DrawsNeonLate() {
    // At night the answer is false on the mountain map too.
    return !IsNight() && Mode::GameInfo::GetInstance().GetMapIndex() == Mode::kMapHakone;
}

bool IsCarViewer() {
    return Mode::GameInfo::GetInstance().GetModeIds().current == Mode::kModeDebugCarDisplay;
}

bool IsLitByCamera() {
    return Sys::Shader::GetGrpIdx() == Sys::Shader::kGroupEdit;
}

Sys::Shader::LightBlock GetCameraLight() {
    Sys::Shader::LightBlock light = Game::SceneManager::GetCamera(Game::kSceneRace).light;
    // Only the local copy is normalized; the camera keeps its own direction. The w of 0 is also
    // what OtherCarDisp::update() gives its light.
    light.direction = CarMath::WithW(Game::Normalized(light.direction.Xyz()), 0.0f);
    return light;
}

Sys::Shader::CarParam MakeMaterial(std::uint32_t envMap, const Sys::Shader::LightBlock& light) {
    Sys::Shader::CarParam material;
    material.envTexture = envMap != 0 ? envMap : Game::SceneManager::GetCamera(Game::kSceneReflection).texture;
    material.light = light;
    material.offset = EnvmapManager::GetLightParam();
    return material;
}

}  // namespace CarScene
