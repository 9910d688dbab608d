/*
 * Puts values into the engine's uniforms and, on request, writes them out through a Lua script.
 * Binding a family looks up each member's handles for one group; later sets go through those
 * handles, so Bind has to come first. The Save functions all end in Capture and differ in the
 * script function they name and the numbers they pass.
 */
#include "APP/Shader/ShaderBase.h"

#include <span>

#include "APP/System/Log/Log.h"
#include "APP/System/Lua/LuaObject.h"
#include "engine/Program/Shader.h"
#include "engine/Texture/Texture.h"

namespace Sys {
namespace {

constexpr const char* kCaptureScript = "data/Shader/outputFixParameter.lua";
constexpr const char* kCaptureList = "data/Shader/fixParameter.lst";

// Opens the script anew for each value. The arguments go in the order list path, name, numbers; a
// script without the function ends the call before anything is pushed.
void Capture(const char* function, const std::string& name, std::span<const float> numbers) {
    LuaObject lua(kCaptureScript);
    if (!lua.selectFunction(function)) {
        return;
    }
    lua.pushString(kCaptureList);
    lua.pushString(name.c_str());
    for (const float number : numbers) {
        lua.pushNumber(number);
    }
    lua.call();
    lua.endFunction();
}

}  // namespace

void ShaderUniform::Bind(std::uint32_t program, std::string_view name) {
    m_pParam = qoShaderGetParam(program, name);
}

void ShaderUniform::Set(const qoVector4& value) const {
    // The bank decides how many floats are read, and it may declare a matrix where a vector is sent.
    Set(qoMatrix{{{value.x, value.y, value.z, value.w}}});
}

void ShaderUniform::Set(const qoMatrix& value) const {
    qoShaderParamSet(m_pParam, &value.m[0][0]);
}

// Only the returned size matters, hence the null outputs; 0 counts as not loaded.
bool CheckTexture(std::uint32_t texture, const char* failureText) {
    if (qoTextureGetSize(texture, nullptr, nullptr) == 0) {
        Printf(kLogError, failureText, texture);
        return false;
    }
    return true;
}

void ShaderUniform::SetTexture(std::uint32_t texture, ShaderSampler sampler, const char* failureText) const {
    // Tested first, so a program that lacks the uniform does not log a missing texture.
    if (IsBound()) {
        if (failureText != nullptr) {
            CheckTexture(texture, failureText);
        }
        qoShaderParamSet4(m_pParam, texture, sampler);
    }
}

void ShaderBase::SaveFloat4(const std::string& name, const qoVector4& value) {
    const float numbers[] = {value.x, value.y, value.z, value.w};
    Capture("SaveFloat4", name, numbers);
}

void ShaderBase::SaveFloat4x4(const std::string& name, const qoMatrix& value) {
    // The element count comes from the type: 64 bytes of floats give 16 numbers.
    Capture("SaveFloat4x4", name, {&value.m[0][0], sizeof value / sizeof(float)});
}

void ShaderBase::SaveName(const std::string& name) {
    Capture("SaveName", name, {});
}

void ShaderFamily::Bind(std::uint32_t groupOffset) {
    for (ShaderBase* member : m_members) {
        // The same sum as in GetGlobalIdx. Binding again replaces the handles of the earlier
        // group.
        member->Bind(member->GetBaseIndex() + groupOffset);
    }
}

void ShaderFamily::RequestCapture() {
    for (ShaderBase* member : m_members) {
        member->RequestCapture();
    }
}

}  // namespace Sys
