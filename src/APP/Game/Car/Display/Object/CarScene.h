// What the car displays ask about the scene that they are drawn in.
#pragma once

#include "APP/Shader/Params.h"

namespace CarScene {

bool IsNight();
/// Of the car programs.
std::uint32_t GetTimeOfDayVariant();

/// By day on the mountain map the neon is drawn after the course.
bool DrawsNeonLate();

bool IsCarViewer();

/// With the menus' and viewers' shaders the light is the camera's, not the course's.
bool IsLitByCamera();
Sys::Shader::LightBlock GetCameraLight();

/// With the default blocks. An `envMap` of 0 is the scene's reflection picture.
Sys::Shader::CarParam MakeMaterial(std::uint32_t envMap, const Sys::Shader::LightBlock& light);

}  // namespace CarScene
