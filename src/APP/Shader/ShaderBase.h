// What the shader families are made of: uniform handles, the objects that hold those of one program, and their owner.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math/Types.h"

class qoShaderParamBinder;

namespace Sys {

/// Low words of QO::Shader::SamplerState. All filter linearly unless they say otherwise.
enum ShaderSampler : std::uint32_t {
    kSampleRepeat = 0x200000,
    kSampleClampFlat = 0x200022,
    kSampleClamp = 0x200222,
    kSampleClampToEdge = 0x200033,  ///< As a sprite reads its own texture.
    kSampleShadowMap = 0x211033,
    kSampleNearestRepeat = 0x222000,
    kSampleNearestClamp = 0x222222,
    kSampleNearestBorder = 0x222666,
};

/// False for a texture that is not loaded, which logs the owner's failure text: its whole error line, whose one
/// directive is a %x for the texture.
bool CheckTexture(std::uint32_t texture, const char* failureText);

/// One uniform of one program. Setting it does nothing before Bind, or when the program lacks it.
class ShaderUniform {
public:
    void Bind(std::uint32_t program, std::string_view name);
    bool IsBound() const { return m_pParam != nullptr; }

    void Set(float value) const { Set(qoVector4{value}); }
    void Set(const qoVector4& value) const;
    void Set(const qoMatrix& value) const;

    /// A texture that is not loaded logs the failure text (as CheckTexture does), and is set all the same. Without a
    /// failure text nothing is logged.
    void SetTexture(std::uint32_t texture, ShaderSampler sampler, const char* failureText) const;

private:
    qoShaderParamBinder* m_pParam = nullptr;
};

/// The uniforms of one program.
class ShaderBase {
public:
    ShaderBase(const ShaderBase&) = delete;
    ShaderBase& operator=(const ShaderBase&) = delete;
    virtual ~ShaderBase() = default;

    /// Looks the uniforms up in the program of that global index.
    virtual void Bind(std::uint32_t program) = 0;

    std::uint32_t GetBaseIndex() const { return m_uiBaseIndex; }

    /// Has the next send write its values to the developer's list, by way of data/Shader/outputFixParameter.lua.
    void RequestCapture() { m_bCaptureRequested = true; }

    static void SaveFloat(const std::string& name, float value) { SaveFloat4(name, {value}); }
    static void SaveFloat4(const std::string& name, const qoVector4& value);
    static void SaveFloat4x4(const std::string& name, const qoMatrix& value);
    static void SaveName(const std::string& name);

protected:
    explicit ShaderBase(std::uint32_t baseIndex) : m_uiBaseIndex(baseIndex) {}

    bool TakeCaptureRequest() { return std::exchange(m_bCaptureRequested, false); }

private:
    std::uint32_t m_uiBaseIndex;
    bool m_bCaptureRequested = false;
};

/// The objects of one family in one group.
class ShaderFamily {
public:
    ShaderFamily() = default;
    ShaderFamily(const ShaderFamily&) = delete;
    ShaderFamily& operator=(const ShaderFamily&) = delete;
    virtual ~ShaderFamily() = default;

    void Add(ShaderBase& member) { m_members.push_back(&member); }

    /// Binds every member to its program of the group.
    void Bind(std::uint32_t groupOffset);

    /// Of every member; those with nothing to tune write nothing.
    void RequestCapture();

private:
    std::vector<ShaderBase*> m_members;
};

}  // namespace Sys
