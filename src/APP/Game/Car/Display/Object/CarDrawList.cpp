#include "APP/Game/Car/Display/Object/CarDrawList.h"

#include <algorithm>

#include "APP/Shader/Shader.h"
#include "APP/System/Render/Render.h"
#include "engine/Math/Matrix.h"
#include "engine/Model/Model.h"
#include "engine/Texture/Texture.h"

template <class Callback>
void CarDrawList::Submit(Callback callback) const {
    if (m_scene) {
        Sys::Render::PushDrawCallback(*m_scene, callback);
    } else {
        callback();
    }
}

void CarDrawList::ApplyMaterial(const Sys::Shader::CarParam& material) const {
    Submit([copy = material]() mutable { Sys::Shader::ApplyCarParam(copy); });
}

void CarDrawList::DrawModel(int model, const qoMatrix& matrix) const {
    if (model == -1) {
        return;
    }
    Submit([model, matrix, variant = m_uiVariant, textureBase = m_uiTextureBase] {
        const qoMatrixScope scope;
        qoMatrixSet(&matrix);
        qoTextureSetIndexBase(textureBase);
        Sys::Shader::SetCurrent(variant);
        qoModelDraw(model);
        Sys::Shader::ResetCurrent();
        qoTextureSetIndexBase(0);
    });
}

void CarDrawList::DrawCastShadow(int model, const qoMatrix& matrix, const CarShadow& shadow) const {
    if (model == -1 || shadow.getMatrices().empty()) {
        return;
    }
    std::array<qoMatrix, CarShadow::kNodeCount> nodes;
    std::ranges::copy(shadow.getMatrices(), nodes.begin());
    Submit([model, matrix, nodes, strength = shadow.getStrength()] {
        const qoMatrixScope scope;
        Sys::Shader::SendCarCarShadow(strength);
        qoMatrixSet(&matrix);
        qoModelDrawEx(model, nodes);
    });
}
