/*
 * Loads the stage's textures and models, then picks up to two guide models and two selector models
 * by name and draws them in the race scene. The position of a name in m_modelNames links it to its
 * model: GetModelIndex adds that position to a fixed base, so the list must keep its load order
 * until Finalize. An index of 0 shows nothing on that side. The setters only store indices and a
 * matrix, which DrawModels reads later from a render callback.
 */
#include "APP/Game/Effect/Race/RaceEffectManager.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "APP/Game/Effect/Stage/StgEffectResource.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/System/File/Listing.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "engine/Math/Matrix.h"
#include "engine/Model/Model.h"

namespace Game {
namespace {

std::unique_ptr<RaceEffectManager> g_pInstance;

constexpr int kRaceScene = kSceneRace;
constexpr std::uint32_t kModelFlags = 0x41;
constexpr std::size_t kExtensionLength = 4;
constexpr float kFullTurn = 6.2831855f;

/// The selector's two models by junction kind: which side curves and which runs straight, by day and at night.
struct SelectorRow {
    const char* leftDay;
    const char* leftNight;
    const char* rightDay;
    const char* rightNight;
};

// The junction kind is the row: 0 curves left, 1 curves right, 2 curves both ways.
// SetJunctionSelector refuses kinds from kNoJunction (3) on, so that constant must match the
// number of rows.
constexpr SelectorRow kSelectorRows[] = {
    {"JctSelector_D_Crv_Left", "JctSelector_N_Crv_Left", "JctSelector_D_Str_Right", "JctSelector_N_Str_Right"},
    {"JctSelector_D_Str_Left", "JctSelector_N_Str_Left", "JctSelector_D_Crv_Right", "JctSelector_N_Crv_Right"},
    {"JctSelector_D_Crv_Left", "JctSelector_N_Crv_Left", "JctSelector_D_Crv_Right", "JctSelector_N_Crv_Right"},
};

/// A path of the stage's model folder; `pattern` has a %s for the stage and may have another for a file.
std::string MakePath(const char* pattern, const std::string& file = {}) {
    char path[256];
    // A path longer than 255 characters is cut. A pattern with a single %s ignores the extra
    // argument.
    std::snprintf(path, sizeof path, pattern, GetEffectStageName().c_str(), file.c_str());
    return path;
}

constexpr const char* kTexturePattern = "sim:data/Effect/RaceEffect/%s/Model/*.qot";
constexpr const char* kModelPattern = "sim:data/Effect/RaceEffect/%s/Model/*.qod";
constexpr const char* kFilePath = "sim:data/Effect/RaceEffect/%s/Model/%s";

}  // namespace

RaceEffectManager* RaceEffectManager::GetInstance() {
    return g_pInstance.get();
}

bool RaceEffectManager::Initialize() {
    g_pInstance.reset(new (std::nothrow) RaceEffectManager());
    if (!g_pInstance) {
        Sys::Printf(Sys::kLogError,
                    "Game::RaceEffectManager::Initialize() : failed construct Game::RaceEffectManager\n");
        return false;
    }
    Sys::Printf(Sys::kLogInfo, "Game::RaceEffectManager::Initialize() : finish\n");
    return true;
}

bool RaceEffectManager::IsLoading() {
    if (!g_pInstance) {
        Sys::Printf(Sys::kLogError, "Game::RaceEffectManager::IsLoading() : It has not been generated yet\n");
        return false;
    }
    if (!g_pInstance->m_bLoaded) {
        g_pInstance->Load();
    }
    return false;
}

void RaceEffectManager::Load() {
    // Set before the work, so an empty folder is reported once and not searched again on every
    // poll.
    m_bLoaded = true;
    const std::string texturePattern = MakePath(kTexturePattern);
    const std::vector<std::string> textures = Sys::File::List(texturePattern);
    if (textures.empty()) {
        Sys::Printf(Sys::kLogWarning, "@RaceEffectManager::isLoading File Not Found...\n");
    } else {
        Sys::Printf(Sys::kLogInfo, "@RaceEffectManager::isLoading Load Texture: %s\n", texturePattern.c_str());
        for (const std::string& name : textures) {
            Sys::Util::SysTextureLoadBankFile(MakePath(kFilePath, name), kTextureBank, 0, 0);
        }
    }
    const std::string modelPattern = MakePath(kModelPattern);
    const std::vector<std::string> models = Sys::File::List(modelPattern);
    if (models.empty()) {
        Sys::Printf(Sys::kLogWarning, "@RaceEffectManager::isLoading File Not Found...\n");
        return;
    }
    Sys::Printf(Sys::kLogInfo, "@RaceEffectManager::isLoading Load Model: %s\n", modelPattern.c_str());
    for (const std::string& name : models) {
        if (GetModelCount() == kMaxModels) {
            Sys::Printf(Sys::kLogError, "@RaceEffectManager::isLoading Model Num Over!!\n");
            break;
        }
        // Taken before the name is added, so the first model gets 0x41800000 and the next
        // 0x41800001. Adding the name first would shift each index by one against its position.
        const std::uint32_t index = GetModelIndex(GetModelCount());
        m_modelNames.push_back(name.substr(0, kMaxName));
        // The whole name is loaded; only the kept name is cut.
        Sys::Util::SysModelLoad(MakePath(kFilePath, name), index, kModelFlags);
    }
}

bool RaceEffectManager::SetDrawEnable(int enable) {
    if (!g_pInstance) {
        return false;
    }
    g_pInstance->m_drawEnable = enable;
    return true;
}

std::optional<int> RaceEffectManager::FindModel(std::string_view text) const {
    // The first match in load order wins, not the longest. A file Ab.qod matches the text Abc as
    // well as Ab, so it hides Abc.qod when it is listed earlier.
    for (std::size_t position = 0; position < m_modelNames.size(); ++position) {
        const std::string& name = m_modelNames[position];
        // With a shorter name the unsigned subtraction below would wrap round.
        if (name.size() < kExtensionLength) {
            continue;
        }
        const std::string_view stem = std::string_view(name).substr(0, name.size() - kExtensionLength);
        if (text.substr(0, std::min(text.size(), stem.size())) == stem && text.size() >= stem.size()) {
            return static_cast<int>(position);
        }
    }
    return std::nullopt;
}

void RaceEffectManager::SetGuide(std::optional<std::string_view> left, std::optional<std::string_view> right) {
    RaceEffectManager* const manager = g_pInstance.get();
    if (manager == nullptr || manager->m_modelNames.empty()) {
        return;
    }
    // Both sides are cleared first, so each call replaces the last pair. A name without a model
    // leaves its side empty, and the event camera leaves both empty.
    manager->m_guideModels = {};
    if (SceneManager::GetCameraMode() == SceneManager::kEventCamera) {
        return;
    }
    const std::array<std::optional<std::string_view>, 2> names = {left, right};
    for (std::size_t side = 0; side < names.size(); ++side) {
        if (names[side]) {
            if (const std::optional<int> found = manager->FindModel(*names[side])) {
                manager->m_guideModels[side] = GetModelIndex(*found);
            }
        }
    }
}

void RaceEffectManager::SetJunctionSelector(int kind, const qoVector3* anchor, const qoVector3* aim,
                                            const qoVector3* third) {
    RaceEffectManager* const manager = g_pInstance.get();
    if (manager == nullptr || manager->m_modelNames.empty()) {
        return;
    }
    manager->m_selectorModels = {};
    if (kind < 0 || kind >= kNoJunction || anchor == nullptr || aim == nullptr || third == nullptr) {
        return;
    }
    const SelectorRow& row = kSelectorRows[kind];
    const bool night = Mode::GameInfo::GetInstance().IsNight();
    const std::array<const char*, 2> names = {night ? row.leftNight : row.leftDay,
                                              night ? row.rightNight : row.rightDay};
    for (std::size_t side = 0; side < names.size(); ++side) {
        const std::optional<int> found = manager->FindModel(names[side]);
        manager->m_selectorModels[side] = found ? GetModelIndex(*found) : 0;
    }

    const qoVector3 v = *aim - *anchor;
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A model 100 units long along x would reach from anchor to aim: a distance of 250 gives a
    // scale of 2.5.
    const float scale = length / 100.0f;
    // A selector on a single point has no direction, and faces along x.
    const qoVector3 n = length > 0.0f ? v * (1.0f / length) : qoVector3{1.0f, 0.0f, 0.0f};
    // Rounding can push n.x just past 1, where acos has no result.
    const float k = std::clamp(n.x, -1.0f, 1.0f);
    const double g = std::acos(static_cast<double>(k)) * 65536.0 / static_cast<double>(kFullTurn);
    // A full turn is 65536 units, and acos covers only the half from 0 to 32768, so the sign has
    // to come from z. With n.x at 0 the angle is 16384, or -16384 when n.z is positive.
    auto angle = static_cast<qoAngle>(std::trunc(g + 0.5));
    if (n.z > 0.0f) {
        angle = -angle;
    }
    const qoMatrixScope scope;
    qoMatrixIdentity();
    qoMatrixTranslate(anchor->x, anchor->y, anchor->z);
    qoMatrixRotateY(angle);
    qoMatrixScale(scale, scale, scale);
    // Copied out because the models are drawn later, in a callback that sets this matrix itself.
    manager->m_selectorMatrix = qoMatrixCurrent();
}

void RaceEffectManager::Draw() {
    RaceEffectManager* const manager = g_pInstance.get();
    if (manager == nullptr || manager->m_drawEnable == 0) {
        return;
    }
    // The callback may run after Finalize, so it compares the captured pointer with the current
    // instance before using it. m_drawEnable is tested only when the draw is queued, not when it
    // runs.
    Sys::Render::PushDrawCallback(kRaceScene, [manager] {
        if (g_pInstance.get() == manager) {
            manager->DrawModels();
        }
    });
}

bool RaceEffectManager::IsNearCamera(std::uint32_t model, const qoVector3& camera) const {
    QO::Model::MaterialList* list = nullptr;
    if (qoModelGetMaterialList(model, &list) == 0 || list == nullptr) {
        return false;
    }
    bool near = false;
    // One group within reach is enough. The loop ends through its flag and not by a return, so
    // that the list is still released below. A radius of 200 makes the reach 5200, and comparing
    // squares saves a square root.
    for (int group = 0; group < list->GroupCount() && !near; ++group) {
        QO::Model::Sphere sphere;
        if (list->GroupSphere(group, &sphere) != 1) {
            continue;
        }
        const float dx = sphere.x - camera.x;
        const float dy = sphere.y - camera.y;
        const float dz = sphere.z - camera.z;
        const float reach = sphere.radius + kGuideReach;
        near = reach * reach > dx * dx + dy * dy + dz * dz;
    }
    qoModelReleaseMaterialList(list);
    return near;
}

void RaceEffectManager::DrawModels() const {
    qoMatrixStackReset();
    qoMatrixIdentity();
    const qoVector3 camera = SceneManager::GetCamera(kRaceScene).GetEye();
    const qoMatrixScope scope;
    for (const std::uint32_t guide : m_guideModels) {
        // The guide models carry their world placement in their own coordinates.
        if (guide != 0 && IsNearCamera(guide, camera)) {
            qoMatrixIdentity();
            qoModelDraw(guide);
        }
    }
    // Unlike the guides, the selectors have no distance test, and both stand under one matrix.
    for (const std::uint32_t selector : m_selectorModels) {
        if (selector != 0) {
            qoMatrixSet(&m_selectorMatrix);
            qoModelDraw(selector);
        }
    }
}

void RaceEffectManager::Finalize() {
    if (!g_pInstance) {
        Sys::Printf(Sys::kLogError, "Game::RaceEffectManager::Finalize() : It has not been generated yet\n");
        return;
    }
    // The count comes from m_modelNames, so the models must be released before the names are
    // cleared. If nothing was loaded, the loop does not run.
    for (int position = 0; position < g_pInstance->GetModelCount(); ++position) {
        qoModelRelease(GetModelIndex(position));
    }
    g_pInstance->m_modelNames.clear();
    Sys::Util::SysTextureReleaseBank(kTextureBank);
    g_pInstance.reset();
}

}  // namespace Game
