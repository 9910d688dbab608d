/*
 * Builds the course's program objects from the tables kStems and kSingles and sends them the
 * record. Create sorts each object by when it can be sent: at once with the record, at the first
 * mirror draw, or singly with values of its own. All three ways read the record from m_shared,
 * where the head-light matrices are already adjusted, so it has to be sent before SendHeld or a
 * single send. The part bits of an object decide which uniforms Bind looks up and what is logged
 * and captured.
 */
#include "APP/Shader/Families/ShaderMap.h"

#include <algorithm>

#include "APP/Shader/Families/MapStems.h"
#include "engine/Program/Shader.h"

namespace Sys {
namespace {

using namespace Shader;
using namespace Shader::MapStems;

/// From clip space to the head-light texture, which the right lamp sees mirrored.
constexpr qoMatrix kLeftBias = {{{0.5f, 0, 0, 0}, {0, -0.5f, 0, 0}, {0, 0, 1, 0}, {0.5f, 0.5f, 0, 1}}};
// The fourth row holds the offset, as points multiply from the left. The clip point (1, 1, z, 1)
// lands at (1, 0) through the left matrix and at (0, 0) through this one; both flip y and leave
// depth alone.
constexpr qoMatrix kRightBias = {{{-0.5f, 0, 0, 0}, {0, -0.5f, 0, 0}, {0, 0, 1, 0}, {0.5f, 0.5f, 0, 1}}};

/// The four signboards share their capture paths, so the first speaks for them.
bool IsCaptured(const Stem& stem) {
    return stem.kind != kMapKanban1 && stem.kind != kMapKanban2 && stem.kind != kMapKanban3;
}

}  // namespace

ShaderMap::ShaderMap() {
    for (const Stem& stem : kStems) {
        const std::string name = stem.name;
        // Additions come last and win over removals: parts 0110, lacks 0010 and adds 1000 give
        // 1100.
        const unsigned brightParts = (stem.parts & ~stem.brightLacks) | stem.brightAdds;
        const bool captured = IsCaptured(stem);
        Create(MakeIndex(kMapPlain, stem.kind), name, stem.parts, captured ? stem.capturePath : nullptr);
        Create(MakeIndex(kMapBright, stem.kind), name + "Bright", brightParts,
               captured ? stem.brightCapturePath : nullptr);
        if (stem.sendsMirror) {
            Create(MakeIndex(kMapMirror, stem.kind), name + "Mirror", stem.parts, nullptr, true);
            Create(MakeIndex(kMapMirrorBright, stem.kind), name + "MirrorBright", brightParts, nullptr, true);
        }
    }
    for (const Single& single : kSingles) {
        Create(single.baseIndex, single.name, single.parts);
    }
}

void ShaderMap::Create(std::uint32_t baseIndex, const std::string& name, unsigned parts, const char* capturePath,
                       bool isHeld) {
    // kKeyValue wins over isHeld: an object with a key of its own is sent singly even if it is a
    // mirror one, since the record alone does not complete it.
    std::deque<Object>& objects = (parts & kKeyValue) != 0 ? m_drawObjects : isHeld ? m_heldObjects : m_frameObjects;
    Add(objects.emplace_back(baseIndex, name, parts, capturePath));
}

void ShaderMap::SendToShader(const MapParam& param, std::uint32_t groupOffset) {
    m_shared = param;
    // The bias is multiplied in once, on the copy, and not for each object. A projection passed
    // through DrawValues gets none here, so it must already lead into the texture.
    m_shared.projection.left = param.projection.left * kLeftBias;
    m_shared.projection.right = param.projection.right * kRightBias;
    qoShaderSetIndexBase(groupOffset);
    for (Object& object : m_frameObjects) {
        object.SendToShader(m_shared, {});
    }
    // Only the course's mirror draws reach the mirror variants, through SetCurrent; until one does they need not hold
    // the record. What a send would log is logged now all the same.
    for (const Object& object : m_heldObjects) {
        object.TellMissingTextures(m_shared.projection);
    }
    m_bHeldStale = true;
}

void ShaderMap::SendHeld(std::uint32_t variant) {
    // The variant is tested first, so a draw with another variant leaves the flag set. The
    // exchange then clears it, and one call serves all held objects.
    if (variant >> kCategoryShift != kMapMirror - kMapPlain || !std::exchange(m_bHeldStale, false)) {
        return;
    }
    for (Object& object : m_heldObjects) {
        object.SendToShader(m_shared, {}, false);
    }
}

// Searches m_drawObjects alone. For an index that is not among them nothing is sent, though the
// index base has been set by then.
void ShaderMap::SendToShader(std::uint32_t baseIndex, const DrawValues& values, std::uint32_t groupOffset) {
    qoShaderSetIndexBase(groupOffset);
    const auto object = std::ranges::find(m_drawObjects, baseIndex, &Object::GetBaseIndex);
    if (object != m_drawObjects.end()) {
        object->SendToShader(m_shared, values);
    }
}

ShaderMap::Object::Object(std::uint32_t baseIndex, const std::string& name, unsigned parts, const char* capturePath)
    : ShaderBase(baseIndex),
      m_failureText("ShaderMap::" + name + "::SendToShader()\tget texture size faild...[ 0x%x ]"),
      m_uiParts(parts),
      m_pCapturePath(capturePath) {}

void ShaderMap::Object::Bind(std::uint32_t program) {
    // Has is true when at least one of the given bits is set, so either mirror key binds the same
    // uniform. The names are a pack because the mix-ins' Bind takes none.
    const auto bind = [&](unsigned parts, auto& member, auto... name) {
        if (Has(parts)) {
            member.Bind(program, name...);
        }
    };
    bind(kFog, m_fog);
    bind(kOverRange, m_overRange);
    bind(kEye, m_eye);
    bind(kRef, m_ref);
    bind(kReflectMap, m_reflectMap, "uPSReflectMap");
    bind(kHeadLight, m_headLightMap, "uPSHeadLightMap");
    bind(kHeadLight, m_leftLight, "uVSMatLightProjL");
    bind(kHeadLight, m_rightLight, "uVSMatLightProjR");
    bind(kKeyValue, m_keyValue, "uVSKeyValue");
    bind(kReflectivity, m_reflectivity, "uPSReflectivity");
    bind(kLamp, m_lampDepth, "uVSLampDepth");
    bind(kLamp, m_lampBright, "uPSLampBright");
    bind(kMirrorKey | kMirrorBackgroundKey, m_mirrorKey, "uPSKeyValue");
}

void ShaderMap::Object::SendToShader(const MapParam& shared, const DrawValues& values, bool tell) {
    // The caller's projection counts only where the reflection map is bound; other objects keep
    // the family's.
    const Projection& projection =
        values.projection != nullptr && m_reflectMap.IsBound() ? *values.projection : shared.projection;
    if (tell) {
        // The report is made here and SendProjection passes null texts, so a missing texture is
        // not logged twice.
        TellMissingTextures(projection);
    }
    SendProjection(projection);
    m_keyValue.Set(values.keyValue);
    m_reflectivity.Set(values.reflectivity);
    m_lampDepth.Set(shared.lampDepth);
    m_lampBright.Set(shared.lampBright);
    // The two keys share one uniform, and kMirrorKey decides which is sent. Either one fills x and
    // y.
    const auto& mirrorKey = Has(kMirrorKey) ? shared.mirrorKey : shared.mirrorBackgroundKey;
    m_mirrorKey.Set(qoVector4{mirrorKey[0], mirrorKey[1]});

    m_fog.SendToShader(shared.fog);
    m_overRange.SendToShader(shared.course);
    m_eye.SendToShader(shared.eye);
    m_ref.SendToShader(shared.course);

    if (TakeCaptureRequest() && m_pCapturePath != nullptr) {
        Capture(shared, values);
    }
}

// The order of the tests is the order of the log lines. An object with kHeadLightSizeFirst that
// does not bind the head-light map still has it checked, ahead of the reflection map. The first
// and last tests exclude each other, so that map is checked at most once.
void ShaderMap::Object::TellMissingTextures(const Projection& projection) const {
    if (Has(kHeadLightSizeFirst) && !m_headLightMap.IsBound()) {
        CheckTexture(projection.headLightMap, m_failureText.c_str());
    }
    if (m_reflectMap.IsBound()) {
        CheckTexture(projection.reflectMap, m_failureText.c_str());
    }
    if (m_headLightMap.IsBound()) {
        CheckTexture(projection.headLightMap, m_failureText.c_str());
    }
}

void ShaderMap::Object::SendProjection(const Projection& projection) const {
    m_reflectMap.SetTexture(projection.reflectMap, kSampleRepeat, nullptr);
    // Clamped, unlike the reflection map: projected coordinates can leave the range 0 to 1, where
    // repeating would show the lamp's image again.
    m_headLightMap.SetTexture(projection.headLightMap, kSampleClamp, nullptr);
    m_leftLight.Set(projection.left);
    m_rightLight.Set(projection.right);
}

// Needs a capture path, which the caller has tested. The lamp and reflectivity values go to fixed
// names, while the other two start from the object's path.
void ShaderMap::Object::Capture(const MapParam& shared, const DrawValues& values) const {
    if (Has(kLamp)) {
        SaveFloat4("map/MapLamp/uVSLampDepth", shared.lampDepth);
        SaveFloat4("map/MapLamp/uPSLampBright", shared.lampBright);
    }
    if (Has(kReflectivity)) {
        SaveFloat("map/RefCubeNormalMap/uPSReflectivity", values.reflectivity.x);
    }
    if (Has(kOverRange)) {
        ShaderOverRange::SaveNames(m_pCapturePath);
    }
    if (Has(kRef)) {
        ShaderRef::SaveNames(m_pCapturePath);
    }
}

}  // namespace Sys
