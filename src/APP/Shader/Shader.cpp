/*
 * Holds the single manager of the programs and one set of scene values, and forwards the library's
 * calls to them. The setters only store; a value reaches a program when an Apply call copies it
 * into the caller's record and sends that to a family. Initialize has to come first, since without
 * a manager loads and sends are passed over. The engine's index base and its choice of program
 * form are also set here, and both act on later draws.
 */
#include "APP/Shader/Shader.h"

#include <algorithm>

#include "APP/Shader/Manager.h"
#include "APP/System/Log/Log.h"
#include "engine/Program/Shader.h"

namespace Sys::Shader {
namespace {

struct SceneValues {
    FogBlock fog;
    qoVector4 eye = {0, 0, 1, 1};
    LightBlock light = {.direction = {0, 1, 0, 0}, .color = {1, 1, 1, 1}, .ambient = {0.4f, 0.4f, 0.4f, 1}};
    CourseBlock course;
    ShadowParam shadow;
};

/// Not a static owner: without Finalize the engine may be gone by the time of the exit handlers.
Manager* g_pManager = nullptr;
// Outlives each send: a value set once goes out with every later Apply call until it is set again
// or Initialize restores the defaults.
SceneValues g_scene;
qoShaderForm g_headLightForm = qoShaderForm::Full;  ///< The course's, which the cars' choice gives back.
bool g_bCarLeanForms = true;
// Initialize does not clear it, so the count for a stretch of play is the difference of two
// readings.
std::uint64_t g_uiLeanCarForms = 0;

// Guards the arrays of ShadowParam against an index from outside; the setters below do nothing
// when it fails.
bool IsShadowMap(int index) {
    return index >= 0 && index < ShadowParam::kMapCount;
}

// Family appears in no argument, so the caller has to name it; Record is deduced.
template <class Family, class Record>
void SendToFamily(const Record& param) {
    if (g_pManager != nullptr) {
        g_pManager->Get<Family>().SendToShader(param, g_pManager->GetGroupOffset());
    }
}

}  // namespace

Manager* Manager::Find() {
    return g_pManager;
}

// A second call keeps the manager with its loaded programs, but still puts the scene values and
// the head-light share back to their defaults.
void Initialize() {
    if (g_pManager == nullptr) {
        g_pManager = new Manager;
    }
    g_scene = {};
    SetHeadLightShare(HeadLightShare::Most);
}

// The pointer is cleared before the manager is destroyed, so code that runs during the destruction
// already finds none. A second call deletes null, which does nothing.
void Finalize() {
    delete std::exchange(g_pManager, nullptr);
}

void ReleasePrograms() {
    if (g_pManager != nullptr) {
        g_pManager->ReleasePrograms();
    }
}

void Load(int group) {
    if (g_pManager != nullptr) {
        g_pManager->Load(group, Manager::Read::Waiting);
    }
}

void LoadASync(int group) {
    if (g_pManager != nullptr) {
        g_pManager->Load(group, Manager::Read::InBackground);
    }
}

bool IsLoading() {
    return g_pManager != nullptr && g_pManager->IsLoading();
}

void ReleaseLoadBuffer() {
    if (g_pManager != nullptr) {
        g_pManager->ReleaseLoadBuffer();
    }
}

void LinkAhead(Drawn drawn) {
    if (g_pManager != nullptr) {
        g_pManager->LinkAhead(drawn);
    }
}

int GetGrpIdx() {
    if (g_pManager == nullptr) {
        Printf(kLogInfo, "Error: Shader::GetGrpIdx() : not Created Instance...\n");
        return kGroupEdit;
    }
    return g_pManager->GetGroup();
}

// A bad group is logged and replaced by kGroupDay, so the result is an offset of a real group. A
// negative number counts as bad here, whereas GetGlobalIdx takes it to mean the current group.
std::uint32_t GetGroupIndex(int group) {
    if (group < 0 || group >= kGroupCount) {
        Printf(kLogError, "Shader::GetGroupIndex( %d ).Error: shader group faild...\n", group);
        group = kGroupDay;
    }
    return static_cast<std::uint32_t>(group) << kGroupShift;
}

std::uint32_t GetGlobalIdx(int program, int group) {
    constexpr std::uint32_t kNoProgram = 0;
    if (program < 0 || program >= kProgramCount) {
        Printf(kLogError, "Error: shader index[ %d ] is over...by Sys::Shader::GetGlobalIdx()\n", program);
        return kNoProgram;
    }
    // Program 5 in group 2 gives the base index of row 5 plus 2 << kGroupShift.
    return GetProgramRow(program).baseIndex + GetGroupIndex(group < 0 ? GetGrpIdx() : group);
}

// Compares with base indices, which carry no group offset, so the caller has to take off what
// GetGroupIndex added. The result 0 is also the number of the first program; only the log line
// tells a miss from a hit.
int GetShaderIdxFromGlobalIdx(std::uint32_t globalIndex) {
    for (int program = 0; program < kProgramCount; ++program) {
        if (GetProgramRow(program).baseIndex == globalIndex) {
            return program;
        }
    }
    Printf(kLogWarning, "Warning: faild globalIdx [ %d ]...by Sys::Shader::GetShaderIdxFromGlobalIdx()\n", globalIndex);
    return 0;
}

void SetCurrent(std::uint32_t variant) {
    if (g_pManager != nullptr) {
        g_pManager->Get<ShaderCar>().SendHeld(variant);
        g_pManager->Get<ShaderMap>().SendHeld(variant);
    }
    // Comes last so that this base stands, whatever the held sends did to it. Without a manager
    // GetGrpIdx logs and the base is that of kGroupEdit.
    qoShaderSetIndexBase(variant + GetGroupIndex(GetGrpIdx()));
}

void ResetCurrent() {
    SetCurrent(0);
}

void SetHeadLightShare(HeadLightShare share) {
    // Indexed by the value of HeadLightShare, so the order must follow the enum: None is Lean,
    // Small is Gated, Most is Full.
    constexpr qoShaderForm kForms[] = {qoShaderForm::Lean, qoShaderForm::Gated, qoShaderForm::Full};
    g_headLightForm = kForms[static_cast<int>(share)];
    qoShaderChooseForm(g_headLightForm);
}

// Pairs do not nest: EndCarForm returns to the course's form, not to that of an outer call.
// SetHeadLightShare between the two replaces the car's form at once.
void BeginCarForm(const qoVector3& centre, float radius) {
    const bool isLean =
        g_bCarLeanForms && g_pManager != nullptr && g_pManager->Get<ShaderCar>().IsClearOfFog(centre, radius);
    g_uiLeanCarForms += isLean;
    qoShaderChooseForm(isLean ? qoShaderForm::Lean : qoShaderForm::Full);
}

void EndCarForm() {
    qoShaderChooseForm(g_headLightForm);
}

void SetCarLeanForms(bool enabled) {
    g_bCarLeanForms = enabled;
}

std::uint64_t CountLeanCarForms() {
    return g_uiLeanCarForms;
}

void SetEyePosition(const qoVector3& position) {
    g_scene.eye = {position.x, position.y, position.z, 1.0f};
}

void SetLightDirection(const qoVector3& towardsLight) {
    g_scene.light.direction = NormalizeLightDirection({towardsLight.x, towardsLight.y, towardsLight.z, 0.0f});
}

void SetLightColor(const qoVector4& color) {
    g_scene.light.color = color;
}

void SetAmbientColor(const qoVector4& color) {
    g_scene.light.ambient = color;
}

void SetFog(const FogBlock& fog) {
    g_scene.fog = fog;
}

void SetOverBright(float value) {
    g_scene.course.overBright.x = value;
}

void SetRefParam(float y, float w) {
    g_scene.course.refParam = {0.0f, y, 0.0f, w};
}

qoVector4 GetRefParam() {
    return g_scene.course.refParam;
}

// For example, 1.4 and -0.2 are kept as 1 and 0.
void SetVtxColorShadow(float a, float b) {
    g_scene.course.vtxColorShadow = {std::clamp(a, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f)};
}

void SetLightViewProj(int index, const qoMatrix& matrix) {
    if (IsShadowMap(index)) {
        g_scene.shadow.lightViewProj[index] = matrix;
    }
}

void SetLightViewProjBias(int index, const qoMatrix& matrix) {
    if (IsShadowMap(index)) {
        g_scene.shadow.lightViewProjBias[index] = matrix;
    }
}

// The size is one value for all the maps, so the last accepted call decides it: 2048 for map 0 and
// then 1024 for map 1 leaves 1024 for both.
void SetShadowMap(int index, std::uint32_t texture, float size) {
    if (IsShadowMap(index)) {
        g_scene.shadow.maps[index] = texture;
        g_scene.shadow.mapSize = size;
    }
}

void SetShadowParamX(float value) {
    g_scene.shadow.x = value;
}

void SetShadowParamY(float value) {
    g_scene.shadow.y = value;
}

void SetShadowParamW(float value) {
    g_scene.shadow.w = value;
}

void SetShadowCascade(const qoVector4& cascade) {
    g_scene.shadow.cascade = cascade;
}

// Overwrites the eye, fog and shadow of the caller's record, even when there is no manager to send
// it. No scene light is filled in, unlike in ApplyMapParam.
void ApplyCarParam(CarParam& param) {
    param.eye = g_scene.eye;
    param.fog = g_scene.fog;
    param.shadow = g_scene.shadow;
    SendToFamily<ShaderCar>(param);
}

void ApplyMapParam(MapParam& param) {
    param.fog = g_scene.fog;
    param.eye = g_scene.eye;
    param.course = g_scene.course;
    param.shadow = g_scene.shadow;
    param.light = g_scene.light;
    SendToFamily<ShaderMap>(param);
}

void ApplyEffParam(EffParam& param) {
    param.fog = g_scene.fog;
    SendToFamily<ShaderEff>(param);
}

void RequestCapture() {
    if (g_pManager != nullptr) {
        g_pManager->RequestCapture();
    }
}

}  // namespace Sys::Shader
