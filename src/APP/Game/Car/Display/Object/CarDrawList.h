// Where a car's draws go: into a render scene, to be run at the end of the frame, or straight to the engine.
#pragma once

#include <cstdint>
#include <optional>

#include "APP/Game/Car/Lighting/CarShadow.h"
#include "APP/Shader/Params.h"

class CarDrawList {
public:
    static constexpr std::nullopt_t kAtOnce = std::nullopt;

    /// `variant` chooses the programs of the models, as for Sys::Shader::SetCurrent.
    CarDrawList(std::optional<int> scene, std::uint32_t variant) : m_scene(scene), m_uiVariant(variant) {}

    void ApplyMaterial(const Sys::Shader::CarParam& material) const;

    /// What the models' local texture indices count from.
    void SetTextureBase(std::uint32_t base) { m_uiTextureBase = base; }

    /// Both pass over model -1.
    void DrawModel(int model, const qoMatrix& matrix) const;
    void DrawCastShadow(int model, const qoMatrix& matrix, const CarShadow& shadow) const;

private:
    template <class Callback>
    void Submit(Callback callback) const;

    std::optional<int> m_scene;
    std::uint32_t m_uiVariant;
    std::uint32_t m_uiTextureBase = 0;
};
