/*
 * Packs each draw into a callback that holds copies of what it needs, because a callback pushed
 * into a scene runs after the caller has moved on. Submit alone decides between pushing and
 * running at once, so both ways share the same drawing code. A model draw sets its matrix, texture
 * base, variant and form, and resets the last three afterwards so that they don't reach the next
 * draw.
 */
#include "APP/Game/Car/Display/Object/CarDrawList.h"

#include <algorithm>
#include <cmath>

#include "APP/Shader/Shader.h"
#include "APP/System/Render/Render.h"
#include "engine/Math/Matrix.h"
#include "engine/Math/Vector.h"
#include "engine/Model/Model.h"
#include "engine/Texture/Texture.h"

namespace {

/// The thread's current matrix places the model's sphere in the world.
void BeginFormFor(std::uint32_t model) {
    QO::Model::Sphere sphere;
    if (qoModelGetSphere(model, &sphere) == 0) {
        // With no sphere to go by, the radius is infinite, so no part of the model lies outside
        // it.
        Sys::Shader::BeginCarForm({}, INFINITY);
        return;
    }
    const qoMatrix& world = qoMatrixCurrent();
    qoVector3 centre = {sphere.x, sphere.y, sphere.z};
    qoVectorTransformPoint(&centre, &centre);
    // The longest axis row scales the radius, so the sphere still encloses a model stretched along
    // one axis: lengths of 1, 1 and 2 double it.
    float scale = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const qoVector3 row = world.Row(axis);
        scale = std::max(scale, std::sqrt(qoVectorLengthSq(&row)));
    }
    Sys::Shader::BeginCarForm(centre, sphere.radius * scale);
}

}  // namespace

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
    // The variant and base are those of this moment; a later SetTextureBase changes only later
    // draws.
    Submit([model, matrix, variant = m_uiVariant, textureBase = m_uiTextureBase] {
        const qoMatrixScope scope;
        qoMatrixSet(&matrix);
        qoTextureSetIndexBase(textureBase);
        Sys::Shader::SetCurrent(variant);
        // Reads the current matrix, so it must come after qoMatrixSet.
        BeginFormFor(model);
        qoModelDraw(model);
        Sys::Shader::EndCarForm();
        Sys::Shader::ResetCurrent();
        qoTextureSetIndexBase(0);
    });
}

void CarDrawList::DrawCastShadow(int model, const qoMatrix& matrix, const CarShadow& shadow) const {
    if (model == -1 || shadow.getMatrices().empty()) {
        return;
    }
    // Copied because the shadow may be updated before the callback runs. It must not hold more
    // than kNodeCount matrices.
    std::array<qoMatrix, CarShadow::kNodeCount> nodes;
    std::ranges::copy(shadow.getMatrices(), nodes.begin());
    Submit([model, matrix, nodes, strength = shadow.getStrength()] {
        const qoMatrixScope scope;
        Sys::Shader::SendCarCarShadow(strength);
        qoMatrixSet(&matrix);
        qoModelDrawEx(model, nodes);
    });
}
