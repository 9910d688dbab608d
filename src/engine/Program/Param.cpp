/*
 * Moves parameter values from the game to GL by way of a byte cursor. WriteValue puts a
 * parameter's current value at the cursor and SendValue takes the same bytes back out, so the two
 * must agree in type and order, and SendValue moves the cursor on even when it sends nothing.
 * Vectors and matrices remember what they last sent and skip a repeat; a sampler looks its texture
 * up by index and binds it at each send.
 */
#include "engine/Program/Param.h"

#include <cstring>

#include "engine/Camera/CameraState.h"
#include "engine/Math/Matrix.h"
#include "engine/Texture/TexturePool.h"

void qoShaderParamBinder::BindParam(const platform::Uniform& uniform, std::string_view name,
                                    std::string_view semantic) {
    m_uniform = uniform;
    m_name = name;
    m_semantic = semantic;
}

// Samplers and automatic matrices keep this version, so setting floats on one changes nothing.
qoResult qoShaderParamBinder::SetValue(const float*) {
    return QO::kNotSupported;
}

qoResult qoShaderParamBinder::SetValue4(std::uint32_t, std::uint32_t, std::uint32_t, float) {
    return QO::kNotSupported;
}

namespace QO::Shader {
namespace {

/// By SamplerState's codes.
constexpr GLenum kWraps[] = {GL_REPEAT,          GL_MIRRORED_REPEAT,           GL_CLAMP,
                             GL_CLAMP_TO_EDGE,   GL_MIRROR_CLAMP_EXT,          GL_MIRROR_CLAMP_TO_EDGE_EXT,
                             GL_CLAMP_TO_BORDER, GL_MIRROR_CLAMP_TO_BORDER_EXT};
// Indexed by the sampler state's anisotropy code, which must stay below 16: code 3 gives a limit
// of 4, code 15 gives 16.
constexpr int kAnisotropyLimits[] = {1, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 12, 12, 16};

/// By mip filter and filter.
constexpr GLenum kFilters[3][2] = {
    {GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST_MIPMAP_LINEAR},
    {GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_NEAREST},
    {GL_LINEAR, GL_NEAREST},
};

// The enums' numeric values index the table, so a change to their order must be made in both
// places.
GLenum ToGl(SamplerState::Filter filter, SamplerState::MipFilter mip) {
    return kFilters[static_cast<int>(mip)][static_cast<int>(filter)];
}

template <typename T>
void Put(std::byte*& cursor, const T& value) {
    std::memcpy(cursor, &value, sizeof(T));
    cursor += sizeof(T);
}

template <typename T>
T Take(const std::byte*& cursor) {
    T value;
    std::memcpy(&value, cursor, sizeof(T));
    cursor += sizeof(T);
    return value;
}

// View, Projection and ViewProjection come from the camera alone; the other kinds start from the
// current matrix, so they depend on what the queueing thread has set up at that moment.
qoMatrix Compute(AutoMatrix kind) {
    const qoMatrixScope scope;
    switch (kind) {
    case AutoMatrix::WorldViewProjection:
        Camera::MultiplyViewProjection();
        break;
    case AutoMatrix::LocalWorld:
        break;
    case AutoMatrix::WorldView:
        Camera::MultiplyView();
        break;
    case AutoMatrix::View:
        return Camera::GetView();
    case AutoMatrix::Projection:
        return Camera::GetProjection();
    case AutoMatrix::ViewProjection:
        return Camera::GetView() * Camera::GetProjection();
    case AutoMatrix::NormalWorld:
        qoMatrixInverseTranspose();
        break;
    }
    return qoMatrixCurrent();
}

}  // namespace

GLenum WrapToGl(SamplerState::Wrap wrap) {
    return kWraps[static_cast<int>(wrap)];
}

qoResult VectorParam::SetValue(const float* value) {
    std::copy_n(value, GetFloatCount(), m_value.begin());
    return kOk;
}

void VectorParam::WriteValue(std::byte*& cursor) const {
    Put(cursor, m_value);
}

// Without the flag, a first value of all zeros would match the zeroed m_sent and never reach GL.
bool VectorParam::SendValue(const std::byte*& cursor) {
    const auto value = Take<decltype(m_value)>(cursor);
    if (m_bSentIsCurrent && value == m_sent) {
        return false;
    }
    m_bSentIsCurrent = true;
    m_sent = value;
    m_uniform.Send(value.data());
    return true;
}

bool MatrixSender::SendValue(const std::byte*& cursor) {
    const auto value = Take<decltype(m_sent)>(cursor);
    if (m_bSentIsCurrent && value == m_sent) {
        return false;
    }
    m_bSentIsCurrent = true;
    m_sent = value;
    m_uniform.Send(value.data());
    return true;
}

qoResult MatrixParam::SetValue(const float* value) {
    std::copy_n(value, GetFloatCount(), m_value.begin());
    return kOk;
}

void MatrixParam::WriteValue(std::byte*& cursor) const {
    Put(cursor, m_value);
}

// Packs the rows without gaps: for a 3 by 3 uniform, row 1 lands in floats 3 to 5. The floats left
// over stay 0, so comparing the whole array with the last one sent is still exact.
void AutoMatrixParam::WriteValue(std::byte*& cursor) const {
    const qoMatrix matrix = Compute(m_kind);
    std::array<float, kMatrixFloats> rows{};
    for (int row = 0; row < m_uniform.rows; ++row) {
        std::copy_n(matrix.m[row], m_uniform.columns, &rows[row * m_uniform.columns]);
    }
    Put(cursor, rows);
}

qoResult SamplerParam::SetValue4(std::uint32_t textureIndex, std::uint32_t stateLow, std::uint32_t stateHigh,
                                 float lodBias) {
    m_value = {stateLow, stateHigh, textureIndex, lodBias};
    return kOk;
}

void SamplerParam::WriteValue(std::byte*& cursor) const {
    Put(cursor, m_value);
}

bool SamplerParam::SendValue(const std::byte*& cursor) {
    const auto value = Take<Value>(cursor);
    // The snapshot holds only an index, so the texture is found when the draw is sent, not when it
    // is queued.
    Texture::Object* texture = Texture::FindForFrame(value.textureIndex);
    if (texture == nullptr || m_uniform.location < 0) {
        return false;
    }
    const SamplerState state = SamplerState::FromWords(value.stateLow, value.stateHigh);
    // GL takes no mipmap filter for magnification, hence None.
    const Texture::Sampling sampling = {.magFilter = ToGl(state.magnify, SamplerState::MipFilter::None),
                                        .minFilter = ToGl(state.minify, state.mip),
                                        .maxAnisotropy = kAnisotropyLimits[state.anisotropy],
                                        .lodBias = value.lodBias};
    // When the fine copy is bound, the texture's own binding, wraps and compare function are left
    // alone.
    if (texture->BindFineCopy(m_uniform.textureUnit, sampling, WrapToGl(state.wrapS), WrapToGl(state.wrapT))) {
        return true;
    }
    texture->BindToUnit(m_uniform.textureUnit, sampling);
    texture->SetWrap(WrapToGl(state.wrapS), WrapToGl(state.wrapT), WrapToGl(state.wrapR));
    // GL numbers its compare functions in a row from GL_NEVER, so code 0 is GL_NEVER and code 3 is
    // GL_LEQUAL.
    texture->SetCompareFunction(GL_NEVER + state.compare);
    return true;
}

}  // namespace QO::Shader
