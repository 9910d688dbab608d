// The uniforms of a shader program. A value takes three steps: the game sets it, queueing a draw writes it into that
// draw's snapshot, and the draw thread sends it from there. So a later change never reaches an earlier draw.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Core/Result.h"
#include "engine/Program/SamplerState.h"
#include "engine/Program/ShaderFormat.h"
#include "engine/Resource/Resource.h"
#include "platform/Gl/Gl.h"
#include "platform/Shader/ShaderProgram.h"

/// A pointer to one is a parameter handle; it is valid while its program lives. Stored values are not locked.
class qoShaderParamBinder {
public:
    /// The texts must outlive the parameter.
    void BindParam(const platform::Uniform& uniform, std::string_view name, std::string_view semantic);

    /// Vectors and matrices: reads `GetFloatCount` floats, a matrix row by row.
    virtual qoResult SetValue(const float* value);

    /// Samplers.
    virtual qoResult SetValue4(std::uint32_t textureIndex, std::uint32_t stateLow, std::uint32_t stateHigh,
                               float lodBias);

    /// Both advance the cursor by `GetValueSize`. `SendValue` answers whether GL had to be called.
    virtual void WriteValue(std::byte*& cursor) const = 0;
    virtual bool SendValue(const std::byte*& cursor) = 0;
    virtual std::size_t GetValueSize() const = 0;

    /// Has the next `SendValue` call GL, whatever was sent before.
    void ForgetSent() { m_bSentIsCurrent = false; }
    /// Draw thread: where `SendValue` sends to, for a program that is bound instead of the one it was made for.
    /// -1 sends nowhere.
    int GetLocation() const { return m_uniform.location; }
    void SetLocation(int location) { m_uniform.location = location; }

    /// Whether a uniform of another program takes this one's values as it would: the same type and, for a sampler,
    /// the same texture unit.
    bool Fits(const platform::Uniform& other) const {
        return other.kind == m_uniform.kind && other.rows == m_uniform.rows && other.columns == m_uniform.columns &&
               other.textureUnit == m_uniform.textureUnit;
    }

    std::size_t GetFloatCount() const { return m_uniform.FloatCount(); }
    std::string_view GetName() const { return m_name; }
    std::string_view GetSemantic() const { return m_semantic; }

    qoShaderParamBinder* next = nullptr;  ///< In its stage's list.

protected:
    /// Parameters vanish with their program's block.
    ~qoShaderParamBinder() = default;

    platform::Uniform m_uniform;
    bool m_bSentIsCurrent = false;

private:
    std::string_view m_name;
    std::string_view m_semantic;
};

namespace QO::Shader {

/// A float or a vector, sent when it has changed: GL keeps a program's uniforms with the program.
class VectorParam final : public qoShaderParamBinder {
public:
    qoResult SetValue(const float* value) override;
    void WriteValue(std::byte*& cursor) const override;
    bool SendValue(const std::byte*& cursor) override;
    std::size_t GetValueSize() const override { return sizeof(m_value); }

private:
    std::array<float, kVectorFloats> m_value{};
    std::array<float, kVectorFloats> m_sent{};
};

/// What the two kinds of matrix share: they are sent when they have changed.
class MatrixSender : public qoShaderParamBinder {
public:
    bool SendValue(const std::byte*& cursor) final;
    std::size_t GetValueSize() const final { return sizeof(m_sent); }

private:
    std::array<float, kMatrixFloats> m_sent{};
};

class MatrixParam final : public MatrixSender {
public:
    qoResult SetValue(const float* value) override;
    void WriteValue(std::byte*& cursor) const override;

private:
    std::array<float, kMatrixFloats> m_value{};
};

/// Computed from the queueing thread's current matrix and the camera. A smaller type takes the upper left part.
class AutoMatrixParam final : public MatrixSender {
public:
    explicit AutoMatrixParam(AutoMatrix kind) : m_kind(kind) {}

    void WriteValue(std::byte*& cursor) const override;

private:
    AutoMatrix m_kind;
};

/// Starts without a texture, and then leaves its unit to whatever the draw binds there.
class SamplerParam final : public qoShaderParamBinder {
public:
    qoResult SetValue4(std::uint32_t textureIndex, std::uint32_t stateLow, std::uint32_t stateHigh,
                       float lodBias) override;
    void WriteValue(std::byte*& cursor) const override;
    bool SendValue(const std::byte*& cursor) override;
    std::size_t GetValueSize() const override { return sizeof(m_value); }

private:
    struct Value {
        std::uint32_t stateLow = 0;
        std::uint32_t stateHigh = 0;
        std::uint32_t textureIndex = Resource::kNoIndex;
        float lodBias = 0.0f;
    };

    Value m_value;
};

/// The sampler words of polygons use the same codes.
GLenum WrapToGl(SamplerState::Wrap wrap);

}  // namespace QO::Shader
