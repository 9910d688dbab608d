// The light page, the material page and the light of the car's scene.
#include <algorithm>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Car/Tables/CarFiles.h"
#include "APP/Game/Course/Environment/EnvParamManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Mode/Debug/Car/DebugCarDisp.h"
#include "APP/Shader/Params.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Lua/Query.h"
#include "engine/Math/Matrix.h"
#include "engine/Math/Vector.h"

namespace Mode {
namespace {

// Added on each call while the key is held, not on each press: moving a value from 0 to 1 takes
// 200 calls.
constexpr float kLightStep = 0.005f;
constexpr float kShaderStep = 0.005f;
constexpr int kReferenceColorCount = 6;

/// The light page's items: colour, ambient and fog, each red to alpha; then the scene light.
enum LightItem : int {
    // Each name gives the index of a colour's red in m_light, with green, blue and alpha in the
    // next three places, so kFogColor + 2 is item 10, the fog's blue. SetupLight relies on this
    // order when it reads four values in a row.
    kLightColor = 0,
    kAmbientColor = 4,
    kFogColor = 8,
    kSceneLightColor = 12,
    kSceneLightAlpha = 15
};

// The scene light's red, green and blue may go up to 10, while its alpha and the other colours
// stop at 1: item 14 gives 10, item 15 gives 1.
float LightMost(int item) {
    return item >= kSceneLightColor && item < kSceneLightAlpha ? 10.0f : 1.0f;
}

// Twelve values for items 0 to 11: four for the light, four for the ambient and four for the fog.
// The scene light at 12 to 15 has no entry, so a reset leaves it as it was set.
constexpr std::array<float, 12> kLightResets = {0.8f,  0.8f, 0.73f, 1.0f,  0.1f, 0.12f,
                                                0.15f, 1.0f, 0.95f, 0.99f, 1.0f, 1.0f};
constexpr qoVector3 kResetLightDirection = {1.5f, 1.5f, 0.0f};
constexpr int kInitialLightYaw = 8192;
constexpr int kInitialLightPitch = -8192;

struct PresetColor {
    const char* name;
    qoVector4 color;
};
constexpr std::array<PresetColor, 7> kPresetColors = {{
    {"WHITE", {1, 1, 1, 1}},
    {"RED", {1, 0, 0, 1}},
    {"GREEN", {0, 0.46f, 0, 1}},
    {"BLUE", {0, 0.15f, 1, 1}},
    {"YELLOW", {1, 0.7f, 0, 1}},
    {"SILVER", {0.87f, 0.93f, 1, 1}},
    {"BLACK", {0, 0, 0, 1}},
}};

// std::clamp needs an upper bound, so an item without a top of its own gets one that editing will
// not reach in practice.
constexpr float kUnbounded = 1e30f;

/// The value of a material page item, and its top; all are held at 0 or more.
float* FindShaderValue(int item, CarShaderParam& body, CarShaderParam& phong, CarShaderParam& vtxPhong, float& most) {
    // Picks x, y or z by number, where anything but 0 and 1 gives z. Alpha cannot be reached from
    // here.
    const auto rgb = [](qoVector4& v, int component) -> float* {
        return component == 0 ? &v.x : component == 1 ? &v.y : &v.z;
    };
    // Set before the tests, so that a branch with a narrower range only has to overwrite it.
    most = kUnbounded;
    // The tests run in rising order, so each one checks just its upper end. Item 4 fails this
    // test, passes the next one and becomes component 1, the green of bodyColor2.
    if (item <= 2)
        return rgb(body.bodyColor1, item);
    if (item <= 5)
        return rgb(body.bodyColor2, item - 3);
    if (item <= 8)
        return rgb(body.specularColor, item - 6);
    if (item == 9)
        return &body.scalars[kPaintSpecular];
    if (item == 10)
        return &body.scalars[kPaintReflect];
    // The power gets a top of 1000, where the two items before it have none.
    if (item == 11) {
        most = 1000.0f;
        return &body.scalars[kPaintCosinePower];
    }
    if (item <= 14)
        return rgb(body.fresnelColor, item - 12);
    if (item == 15) {
        most = 10.0f;
        return &body.scalars[kPaintFresnelPower];
    }
    // Two items share the range 0 to 1: 16 is the constant and 17 the Fresnel value.
    if (item == 16 || item == 17) {
        most = 1.0f;
        return &body.scalars[item == 16 ? kPaintFresnelConstant : kPaintFresnel];
    }
    CarShaderParam& second = item <= 26 ? phong : vtxPhong;
    // Renumbers the item from the start of its block, so that one chain of tests can serve both:
    // item 20 becomes 2, the cosine power of phong.
    const int at = item <= 26 ? item - 18 : item - 27;
    if (at == 0)
        return &second.scalars[kPaintSpecular];
    if (at == 1)
        return &second.scalars[kPaintReflect];
    if (at == 2) {
        most = 1000.0f;
        return &second.scalars[kPaintCosinePower];
    }
    if (at <= 5)
        return rgb(second.fresnelColor, at - 3);
    if (at == 6) {
        most = 10.0f;
        return &second.scalars[kPaintFresnelPower];
    }
    if (at == 7 || at == 8) {
        most = 1.0f;
        return &second.scalars[at == 7 ? kPaintFresnelConstant : kPaintFresnel];
    }
    if (item <= 32) {
        most = 1.0f;
        return rgb(body.vinylColor1, item - 30);
    }
    if (item <= 35) {
        most = 1.0f;
        return rgb(body.vinylColor2, item - 33);
    }
    if (item <= 38)
        return rgb(body.vinylSpecularColor, item - 36);
    return &body.scalars[kPaintVinylSpecular];  // 39.
}

}  // namespace

// Puts back the three material blocks and clears m_bOwnMaterials, the flag that ctrlShaderEdit
// raises when one of the two phong blocks is edited. The flag and the blocks have to be reset
// together, or the flag would still announce edits that are gone.
void DebugCarDisp::ResetMaterials() {
    m_bOwnMaterials = false;
    m_bodyMaterial = Sys::Shader::CarBlock();
    m_phongMaterial = Sys::Shader::kDefaultPhongBlock;
    m_vtxPhongMaterial = Sys::Shader::kDefaultVtxPhongBlock;
}

// Moves one place per key repeat and wraps, with both first and last included: down from last
// gives first, up from first gives last. Down wins if both keys repeat. A cursor of -1, which the
// part pages leave for an inactive car, goes to 0 on down and to last on up when first is 0.
void DebugCarDisp::MoveCursor(int first, int last) {
    if ((m_pad.repeat & kKeyDown) != 0) {
        m_niCursor = m_niCursor >= last ? first : m_niCursor + 1;
    } else if ((m_pad.repeat & kKeyUp) != 0) {
        m_niCursor = m_niCursor <= first ? last : m_niCursor - 1;
    }
}

void DebugCarDisp::ctrlLightEdit(std::uint32_t held, std::uint32_t pressed) {
    MoveCursor(0, kLightItemCount - 1);
    // Works from held, so the value keeps moving while the key is down. Key 8 lowers it and wins
    // over key 2.
    if ((held & (kKey8 | kKey2)) != 0) {
        float& value = m_light[m_niCursor];
        // The clamp stops the value at the item's ends: 0.998 + 0.005 is held at 1 for the fog,
        // but goes on to 1.003 for the scene light's red.
        value = std::clamp(value + ((held & kKey8) != 0 ? -kLightStep : kLightStep), 0.0f, LightMost(m_niCursor));
    }
    if ((pressed & kKey1) != 0) {
        std::copy(kLightResets.begin(), kLightResets.end(), m_light.begin());
        m_fFogFar = 30000.0f;
        m_lightDirection = kResetLightDirection;
    }
    // Resets just the two angles. SetupLight turns them into a direction on the pages that do not
    // capture.
    if ((pressed & kKey4) != 0) {
        m_niLightYaw = kInitialLightYaw;
        m_niLightPitch = kInitialLightPitch;
    }
}

// The last item is no single number but a preset colour, so it is handled apart and is not passed
// to FindShaderValue.
void DebugCarDisp::ctrlShaderEdit(std::uint32_t held, std::uint32_t pressed) {
    constexpr int kPresetItem = kShaderItemCount - 1;
    MoveCursor(0, kPresetItem);
    const int presets = static_cast<int>(kPresetColors.size());
    if ((pressed & kKeyLeft) != 0) {
        // Adding the count before the remainder keeps the index from going negative: from 0 it
        // gives (0 + 7 - 1) % 7 = 6, the last preset.
        m_niPresetColor = (m_niPresetColor + presets - 1) % presets;
    } else if ((pressed & kKeyRight) != 0) {
        m_niPresetColor = (m_niPresetColor + 1) % presets;
    }
    if ((held & (kKey8 | kKey2)) != 0) {
        if (m_niCursor == kPresetItem) {
            const qoVector4& color = kPresetColors[m_niPresetColor].color;
            // A preset replaces both body colours and the specular colour at once, including their
            // alpha. Left and right only choose the preset; it is applied while key 8 or key 2 is
            // held.
            m_bodyMaterial.bodyColor1 = color;
            m_bodyMaterial.bodyColor2 = color;
            m_bodyMaterial.specularColor = color;
        } else {
            constexpr int kFirstSecondItem = 18;
            constexpr int kLastThirdItem = 29;
            // Items below 18 belong to the body block and do not raise the flag. Once raised it
            // stays so through later edits, until ResetMaterials clears it.
            m_bOwnMaterials |= m_niCursor >= kFirstSecondItem && m_niCursor <= kLastThirdItem;
            float most = 0.0f;
            float* value = FindShaderValue(m_niCursor, m_bodyMaterial, m_phongMaterial, m_vtxPhongMaterial, most);
            *value = std::clamp(*value + ((held & kKey8) != 0 ? -kShaderStep : kShaderStep), 0.0f, most);
        }
    }
    if ((pressed & kKey1) != 0) {
        // The paints that the car was drawn with, to compare against.
        LuaObject script(CarFile::kReferenceColors);
        // The position in this list is the index handed to GetCarColor: 0 to 2 are the first body
        // colour, 3 to 5 the second. Reordering it would swap channels. The alphas are not
        // touched.
        float* targets[kReferenceColorCount] = {&m_bodyMaterial.bodyColor1.x, &m_bodyMaterial.bodyColor1.y,
                                                &m_bodyMaterial.bodyColor1.z, &m_bodyMaterial.bodyColor2.x,
                                                &m_bodyMaterial.bodyColor2.y, &m_bodyMaterial.bodyColor2.z};
        // A script that fails to load, or an entry without an answer, gives 0, so the missing
        // channels turn dark instead of keeping their edited value.
        for (int index = 0; index < kReferenceColorCount; ++index) {
            *targets[index] = script.isError() ? 0.0f
                                               : Sys::Lua::AskFloat(script, "GetCarColor", getCarIdName(m_niCarId),
                                                                    static_cast<double>(index))
                                                     .value_or(0.0f);
        }
    }
    // Comes last, so the reset wins over an edit or a reference colour applied in the same call.
    if ((pressed & kKey4) != 0) {
        ResetMaterials();
    }
}

// Builds a fresh block from the two arguments and sends nothing itself; SetupLight passes the
// result on to ApplyMapParam.
Sys::Shader::MapParam DebugCarDisp::MakeGroundParam(std::uint32_t reflectMap, const qoMatrix& viewProjection) {
    Sys::Shader::MapParam ground;
    ground.lead = {0.0f, 300.0f, 0.0f, 1.0f};
    ground.lampDepth = {0.0f, 1.0f, 0.0f, 1000.0f};
    ground.lampBright = {16.0f, 0.0f, 0.0f, 0.0f};
    ground.projection.reflectMap = reflectMap;
    // The left and right projections take the same matrix, as there is a single view.
    ground.projection.left = ground.projection.right = viewProjection;
    return ground;
}

// Settles the light's direction first, because the environment and the light block further down
// both take it. The edited colours in m_light then go out to the fog, the environment, the ground
// and the two cameras, so a change on the light page takes effect at the next call.
void DebugCarDisp::SetupLight() {
    // The capture page supplies its own direction, and the yaw and pitch are left unused but
    // unchanged.
    if (m_niPage == kPageCapture) {
        m_lightDirection = GetCaptureLight();
    } else {
        // The matrix calls name no matrix: they work on a shared current one. It has to start from
        // identity, or the forward axis would also be turned by whatever was left there.
        qoMatrixIdentity();
        qoMatrixRotateY(m_niLightYaw);
        qoMatrixRotateX(m_niLightPitch);
        const qoVector3 ahead = {0.0f, 0.0f, 1.0f};
        qoVectorTransformPoint(&m_lightDirection, &ahead);
    }
    // Clears the light's rotation from the shared matrix, so that later matrix calls do not
    // inherit it.
    qoMatrixIdentity();
    const Game::SceneCamera& camera = Game::SceneManager::GetCamera(Game::kSceneRace);
    Sys::Shader::SetEyePosition(camera.GetEye());
    const qoVector4 fogColor = {m_light[kFogColor], m_light[kFogColor + 1], m_light[kFogColor + 2],
                                m_light[kFogColor + 3]};
    // Near and far take the same colour, so the fog's colour does not change with distance.
    Sys::Shader::SetFog({.nearColor = fogColor, .farColor = fogColor, .param = {100.0f, m_fFogFar, 0.0f, 1.0f}});
    const auto color = [this](int first) {
        return qoVector4{m_light[first], m_light[first + 1], m_light[first + 2], m_light[first + 3]};
    };
    // The fourth component is 0, as this is a direction and not a point.
    const qoVector4 direction = {m_lightDirection.x, m_lightDirection.y, m_lightDirection.z, 0.0f};
    // The environment carries the same light and fog, with no section of its own and no fog distances.
    const qoVector4 clearFog = {fogColor.x, fogColor.y, fogColor.z, 0.0f};
    Game::EnvParamManager::SetEnvironment({
        .fog = {.nearColor = clearFog, .farColor = clearFog, .nearDistance = 0.0f, .farDistance = 0.0f},
        .light = {.direction = direction, .color = color(kLightColor), .ambient = color(kAmbientColor)},
    });
    // The ground's programs project from the scene's camera and reflect the filtered road lights.
    Sys::Shader::MapParam ground = MakeGroundParam(
        Game::SceneManager::GetCamera(Game::kSceneRoadLightsFiltered).texture, camera.GetViewProjection());
    Sys::Shader::ApplyMapParam(ground);
    // This block takes the scene light's colour, items 12 to 15, but shares the ambient of items 4
    // to 7 with the environment. SetLightColor gets items 0 to 3 instead, so the two light colours
    // can be tuned apart.
    const Sys::Shader::LightBlock light = {
        .direction = direction,
        .color = color(kSceneLightColor),
        .ambient = color(kAmbientColor),
    };
    Sys::Shader::SetLightColor(color(kLightColor));
    // The race camera and the reflection camera get the same block, so that the car and its mirror
    // image are lit alike.
    Game::SceneManager::SetCameraLight(Game::kSceneRace, light);
    Game::SceneManager::SetCameraLight(Game::kSceneReflection, light);
}

}  // namespace Mode
