// The materials and the surrounding light with which cars are drawn, by day or by night. Main thread only. Outside
// Initialize and Finalize it still keeps what it is given.
#pragma once

#include <array>

#include "APP/Game/Scene/SceneManager.h"

namespace EnvmapManager {

enum Block : int { kBodyBlock = 1, kPhongBlock, kVtxPhongBlock, kVtxPhongRefBlock };

inline constexpr int kMapParamCount = 4;
using Preset = std::array<float, 48>;

/// Sets the defaults of the play state's time of day, and places the scene manager's reflection camera.
void Initialize();
void Finalize();

// A block or a number that does not exist reads as a default, and is not written.

Sys::Shader::CarBlock GetBlock(int block);
void SetBlock(int block, const Sys::Shader::CarBlock& values);

qoVector4 GetLightParam();
void SetLightParam(const qoVector4& param);

/// The keys of the scenery that cars mirror: two for what is near, two for the background.
float GetMapParam(int number);
void SetMapParam(int number, float value);

Sys::Shader::LightBlock GetColorParam();
void SetColorParam(const Sys::Shader::LightBlock& light);

/// A copy: setting it does not move the camera.
Game::ReflectionParam GetSceneParam();
void SetSceneParam(const Game::ReflectionParam& param);

const Preset& GetPreset(bool night);

/// The offset and scale that leave the mirrored picture as it is.
inline constexpr qoVector4 kPlainOffset = {0, 0, 1, 1};

}  // namespace EnvmapManager
