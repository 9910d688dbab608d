// Makes the scene table's scenes and render textures in the renderer, and removes them.
#pragma once

#include <span>

#include "APP/Game/Scene/SceneCamera.h"

namespace Game {

/// Also gives each camera its scene's size, aspect and textures.
void CreateSceneTargets(std::span<SceneCamera, kSceneCount> cameras);
void ReleaseSceneTargets();

}  // namespace Game
