// What every post effect is: one sprite that draws a scene's picture into a later scene through a program.
#pragma once

#include <algorithm>
#include <initializer_list>

#include "APP/Game/Scene/SceneManager.h"
#include "APP/Shader/Shader.h"
#include "APP/Shader/ShaderBase.h"
#include "APP/System/Render/Render.h"
#include "engine/Draw/Primitives.h"
#include "engine/Math/Matrix.h"

namespace Game {

inline std::uint32_t GetSceneTexture(int scene) {
    return SceneManager::GetCamera(scene).texture;
}

/// As the post programs take a size.
inline qoVector4 GetSceneSize(int scene) {
    const SceneCamera& camera = SceneManager::GetCamera(scene);
    return {static_cast<float>(camera.width), static_cast<float>(camera.height)};
}

/// The bloom's and the streaks' steps reach as far as they would over a picture of half the race view's size, which
/// their sources stand for at a quarter of its pixels.
inline qoVector4 GetStepSize() {
    const qoVector4 race = GetSceneSize(kSceneRace);
    return {race.x / 2.0f, race.y / 2.0f};
}

/// A step that a joined pass draws as one of its further outputs has its program's class send its values as usual, and
/// the drawn program take them under names of its own.
template <class Value>
void SendToJoined(Sys::Shader::Program drawn, const char* name, const Value& value) {
    Sys::ShaderUniform uniform;
    uniform.Bind(Sys::Shader::GetGlobalIdx(drawn), name);
    uniform.Set(value);
}

inline void SendTextureToJoined(Sys::Shader::Program drawn, const char* name, std::uint32_t texture,
                                Sys::ShaderSampler sampler) {
    Sys::ShaderUniform uniform;
    uniform.Bind(Sys::Shader::GetGlobalIdx(drawn), name);
    uniform.SetTexture(texture, sampler, "PostEffect: no texture 0x%x\n");
}

struct PostPass {
    /// Queues the sprite, and ahead of it the sending of the values. False when the source has no picture.
    template <class Param>
    bool Queue(void (*send)(const Param&), const Param& param) const {
        if (GetSceneTexture(source) == kNoSceneTexture) {
            return false;
        }
        Sys::Render::PushDrawCallback(destination, [sprite = MakeSprite(), send, param] {
            send(param);
            const qoMatrixScope scope;
            qoDrawSprite(&sprite);
        });
        return true;
    }

    /// The same for a sprite that also draws into the further scenes, through its program's outputs 1 and up, so
    /// that steps which read the same pictures take one pass: `send` sends the values of them all.
    template <class Send>
    bool QueueJoined(std::initializer_list<int> further, const Send& send) const {
        if (GetSceneTexture(source) == kNoSceneTexture) {
            return false;
        }
        qoSprite sprite = MakeSprite();
        std::ranges::transform(further, sprite.moreTargets, GetSceneTexture);
        Sys::Render::PushDrawCallback(destination, [sprite, send] {
            send();
            const qoMatrixScope scope;
            qoDrawSprite(&sprite);
        });
        return true;
    }

    qoSprite MakeSprite() const {
        constexpr float kDistance = 10.0f;  // Between the clip planes of every scene's camera.
        const qoVector4 size = GetSceneSize(source);
        return {.position = {0.0f, 0.0f, kDistance},
                .width = size.x,
                .height = size.y,
                .flags = flags | qoSpriteOwnProgram | qoSpriteWholeTarget,
                .texture = texture != kNoSceneTexture ? texture : GetSceneTexture(source),
                .program = Sys::Shader::GetGlobalIdx(program)};
    }

    int source;
    int destination;
    Sys::Shader::Program program;
    std::uint32_t flags = 0;                  ///< The sprite's.
    std::uint32_t texture = kNoSceneTexture;  ///< In place of the source's.
};

}  // namespace Game
