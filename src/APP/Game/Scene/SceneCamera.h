// How a render scene looks at the world.
#pragma once

#include "APP/Game/Scene/SceneTable.h"
#include "APP/Shader/Params.h"

namespace Game {

struct SceneView {
    qoVector3 GetEye() const { return isTransform ? matrix.Row(3) : eye; }
    qoVector3 GetDirection() const { return isTransform ? -matrix.Row(2) : target - eye; }

    /// Each sets the eye, the target, up and the view matrix, so that they agree.
    void LookAt(const qoVector3& from, const qoVector3& to, const qoVector3& upwards = {0, 1, 0});
    void SetViewMatrix(const qoMatrix& view);

    /// Makes it the engine's camera.
    void Apply() const;
    /// Its view matrix times its projection, for points as rows; the engine's camera is left as it was.
    qoMatrix GetViewProjection() const;

    qoVector3 eye;
    qoVector3 target = {0, 0, 1};
    qoVector3 up = {0, 1, 0};
    float fov = 58.0f;  ///< Vertical, in degrees.
    float aspect = 1.0f;
    float nearClip = 5.0f;
    float farClip = 35000.0f;
    qoMatrix matrix = qoMatrix::Identity();
    bool isTransform = false;  ///< The matrix places the camera in the world; otherwise it is the view matrix.
};

struct SceneCamera : SceneView {
    Sys::Shader::LightBlock light;
    int width = 0;  ///< Of the scene, in pixels.
    int height = 0;
    int section = 0;  ///< The environment's section index at the eye; kept for the race view only.
    std::uint32_t texture = kNoSceneTexture;
    std::uint32_t depthTexture = kNoSceneTexture;
};

}  // namespace Game
