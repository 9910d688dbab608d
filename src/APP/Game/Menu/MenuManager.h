// The menus' scene: fifty texture renders, each with a camera of its own and up to eight cars, under one light. The
// menus show a render's texture as a picture once it has been drawn. It also brings up what menu cars need: the scene
// manager, the shader banks, the car display, the effects and the cube map that the cars mirror.
//
// A mode:   Initialize; IsLoading until 0; each frame Update; SetPause(1) before it leaves; Finalize.
// A user:   CreateTextureRender once; each frame SetLightPreset, SetCamera, SetFov and SetCarPose for each car; show
//           the texture once the render's state is Drawn; at the end stop posing, wait until the car display no longer
//           draws the cars, then RemoveTextureRender.
//
// Main thread only. Without an instance every call logs an error and answers 0, -1 or null.
#pragma once

#include <cstdint>

#include "APP/Game/Scene/Texture/TextureRender.h"
#include "Vorna/Interface/rkCarRecords.h"
#include "engine/Math/Types.h"

namespace Game::MenuManager {

inline constexpr int kRenderCount = 50;
inline constexpr int kCarSlotCount = 8;   ///< Per render.
inline constexpr int kMenuCarCount = 16;  ///< Of the car display.
inline constexpr int kPresetCount = 4;
inline constexpr int kNoRender = -1;
inline constexpr std::uint32_t kCubeTexture = 0x70000000;  ///< What every menu car mirrors.
inline constexpr int kLightScene = 6;                      ///< The scene manager's scene that takes the light.

/// What a render's car is lit by.
struct Light {
    qoVector4 direction;  ///< Towards the light; w unused.
    qoVector4 color;
    qoVector4 ambient;
    qoVector4 extra;  ///< Kept, and read by nobody.
};

/// direction (0.4, 1.6, -0.4), colour 0.9, ambient 0.55 with alpha 0.2.
Light DefaultLight();

class MenuManager;

/// 1, or 0 when the object could not be made. A second call while one exists starts afresh.
int Initialize();
void Finalize();
/// Null, with a log line, outside those two.
MenuManager* GetInstance();
/// Without a log line.
bool Exists();

/// 1 while the shaders, the cube map, the car display or the effects load; each call carries their loads on.
int IsLoading();
/// Once a frame: releases the renders that were asked to go, and queues those that have cars to draw.
void Update();
/// Non-zero stops the drawing; releases go on. 1, or 0 without a manager.
int SetPause(int pause);
void DispInfo();

/// The lowest free index, whose render texture is made from the record; -1 when all fifty are in use.
int CreateTextureRender(const TextureRender::Param& param);
/// Null outside 0 to 49.
TextureRender* GetTextureRender(int index);
/// The render goes once no frame in flight draws into it any more.
void RemoveTextureRender(int index);
/// Whether this frame's Update queued the render for drawing.
int IsRenderQueued(int index);
/// A held render that has been drawn keeps its picture: Update still places its cars and counts it as queued, but
/// draws neither them nor its effects again. For an owner that knows that nothing in the picture moves; creating or
/// removing the render lets it go.
void HoldRender(int index, bool held);

// Setters of one render. Each ignores a render outside 0 to 49, and the others as they say.

void SetCamera(MenuManager& manager, int index, const qoMatrix& camera);  ///< The camera's placement in the scene.
void SetFov(MenuManager& manager, int index, float degrees);
/// Takes the direction and the ambient colour into the light that every render shares.
void SetLight(MenuManager& manager, int index, const Light& light);
void GetLight(const MenuManager& manager, Light& light);
/// Records a light of 0 to 3 for the render, which the drawing does not read: all renders share the scene light.
void SetLightPreset(MenuManager& manager, int index, int preset);
/// Has menu car 0 to 15 drawn in slot 0 to 7 once, by the next Update. A null pose or block keeps the slot's last one.
void SetCarPose(MenuManager& manager, int index, int slot, int menuCar, const rk::SInfoCarDisp* pose,
                const rk::SInfoCarEffect* motion);

/// The record that the car display draws the menu car from: the pose's body and wheel turns, with the wheels set at
/// the model's own tyre positions.
void BuildCarDispInfo(rk::SInfoCarDisp& record, int menuCar, const rk::SInfoCarDisp& pose);

}  // namespace Game::MenuManager
