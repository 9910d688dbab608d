// Makes the scene table's scenes and render textures in the renderer, and removes them.
#pragma once

#include <span>

#include "APP/Game/Scene/SceneCamera.h"

namespace Game {

/// Whether a host of that kind draws the scene. The others are switched off and get no render texture.
bool IsSceneUsed(SceneUse use, int scene);

/// Also gives each camera its scene's size, aspect and textures, whether or not the scene is used.
void CreateSceneTargets(std::span<SceneCamera, kSceneCount> cameras, SceneUse use);
/// Releases the render textures that the last CreateSceneTargets made.
void ReleaseSceneTargets();

}  // namespace Game
