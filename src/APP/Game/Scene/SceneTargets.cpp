/*
 * Builds the renderer's scenes from the scene table in one pass: it sizes each camera, makes the
 * render texture, then binds target and clear values. Scenes the host does not use keep their
 * camera values but are switched off without a texture. What was made is remembered in a bit set
 * shared with the release, so that releasing follows the last creation and not the table alone.
 * Both directions do nothing without a renderer.
 */
#include "APP/Game/Scene/SceneTargets.h"

#include <bitset>
#include <vector>

#include "APP/Layout/Player/Work.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "engine/Texture/Texture.h"

namespace Game {
namespace {

constexpr int kMemoryCounter = 0;
constexpr int kBytesPerPixel = 4;

/// The scenes whose render textures the scenes made, to be released with them.
std::bitset<kSceneCount> g_made;

// A row with a depth texture of its own name goes through the call that takes one, even for a
// single colour target. That is how the race view and the aura's mask come to name the same depth
// buffer. A failure is logged and the remaining scenes are still made.
void CreateSingle(const SceneRow& row) {
    if (row.depthTexture == kNoSceneTexture) {
        if (!Sys::Util::SysRenderTextureCreate(row.texture, row.width, row.height, row.formats, row.targetFlags)) {
            Sys::Printf(Sys::kLogError, "failed Sys::Util::SysRenderTextureCreate()\n");
        }
    } else if (!Sys::Util::SysRenderTextureCreateMultiple(1, &row.texture, row.depthTexture, row.width, row.height,
                                                          row.formats, row.targetFlags)) {
        Sys::Printf(Sys::kLogError, "failed Sys::Util::SysRenderTextureCreateMultiple()\n");
    }
}

void CreateGroup(int leader) {
    std::vector<std::uint32_t> textures;
    std::vector<std::uint32_t> formats;
    // Members are found by walking on from the leader until a row names another, so a group's rows
    // must be adjacent and start with the leader. Size, depth texture and flags come from the
    // leader's row; only texture and format are taken from each member.
    for (int scene = leader; GetSceneRow(scene).leader == leader; ++scene) {
        textures.push_back(GetSceneRow(scene).texture);
        formats.push_back(GetSceneRow(scene).formats);
    }
    const SceneRow& row = GetSceneRow(leader);
    if (!Sys::Util::SysRenderTextureCreateMultipleEx(static_cast<int>(textures.size()), textures.data(),
                                                     row.depthTexture, row.width, row.height, formats.data(),
                                                     row.targetFlags)) {
        Sys::Printf(Sys::kLogError, "failed qoLinuxRenderTextureCreateMultipleEx()\n");
    }
}

// The leader names itself in its row, so it does not count as a member here.
bool IsGroupMember(int scene) {
    const int leader = GetSceneRow(scene).leader;
    return leader != SceneRow::kNoGroup && leader != scene;
}

/// Neither a group member nor another's picture has a target of its own.
bool HasOwnTarget(int scene) {
    return !IsGroupMember(scene) && GetSceneRow(scene).pictureOf == SceneRow::kNoGroup;
}

void CreateTexture(int scene) {
    const SceneRow& row = GetSceneRow(scene);
    if (row.texture == kNoSceneTexture || row.pictureOf != SceneRow::kNoGroup) {
        return;  // the screen, or a target that another scene makes
    }
    // The counter was cleared at the start of the creation, so the glyph cache is counted again
    // even when its texture already exists. The mirror, for example, adds 272 * 104 * 4 = 113152
    // bytes.
    Sys::Performance::AddMemory(kMemoryCounter, row.width * row.height * kBytesPerPixel);
    if (scene == kSceneText) {
        // The movies' texts outlive the scenes, so the glyph cache is made once and stays until the renderer ends.
        if (qoTextureGetSize(row.texture, nullptr, nullptr) == 0) {
            CreateSingle(row);
            // A newly made texture holds no glyphs yet, so whatever the text cache remembers of
            // its contents must be dropped.
            Sys::Flash::InvalidateTextCache();
        }
    } else if (row.leader == scene) {
        CreateGroup(scene);
    } else if (!IsGroupMember(scene)) {
        CreateSingle(row);
    }
}

}  // namespace

bool IsSceneUsed(SceneUse use, int scene) {
    return use == SceneUse::kRace || scene == kSceneText || scene == kSceneScreen;
}

void CreateSceneTargets(std::span<SceneCamera, kSceneCount> cameras, SceneUse use) {
    Sys::Render* const render = Sys::Render::GetInstance();
    if (render == nullptr) {
        return;
    }
    Sys::Performance::ClearMemory(kMemoryCounter);
    std::array<int, kSceneCount> capacities{};
    for (int scene = 0; scene < kSceneCount; ++scene) {
        capacities[scene] = GetScenePacketCapacity(scene);
    }
    // The scenes must exist before the loop below can set their targets, clears and enable states.
    render->createScene(capacities);
    // The post effects and everything after them read only the pictures of the scenes before.
    render->SetEndScene(kSceneBrightMap);
    render->SetOverwriteScene(kSceneMirror);
    Sys::Printf(Sys::kLogInfo, "Game::SceneManager::Initialize() : End createRender\n");

    for (int scene = 0; scene < kSceneCount; ++scene) {
        const SceneRow& row = GetSceneRow(scene);
        SceneCamera& camera = cameras[scene];
        const bool isScreen = row.texture == kNoSceneTexture;
        // The screen's row has a size of 0 x 0, so the renderer's size must be put in before the
        // aspect is divided.
        camera.width = isScreen ? render->GetWidth() : row.width;
        camera.height = isScreen ? render->GetHeight() : row.height;
        camera.aspect = static_cast<float>(camera.width) / static_cast<float>(camera.height);
        camera.texture = row.texture;
        camera.depthTexture = row.depthTexture;

        if (!IsSceneUsed(use, scene)) {
            // Nothing draws it, so it needs no memory; and switched off, it is neither begun nor cleared.
            render->SetSceneEnable(scene, false);
            continue;
        }
        CreateTexture(scene);
        g_made[scene] = true;
        if (HasOwnTarget(scene)) {
            render->SetSceneTarget(scene, row.texture, 0, row.leader, camera.width, camera.height);
        } else if (row.colourAlone) {
            // Such a scene draws into a texture that another scene made, yet needs a binding of
            // its own to leave out depth and stencil. The race level scene, for example, binds the
            // race view's texture this way.
            render->SetSceneTarget(scene, row.texture, 0, Sys::RenderScene::kOwnBegin, camera.width, camera.height);
            render->GetScene(scene)->colourAlone = true;
        }
        // Alpha 0 leaves the aura's mask empty where nothing is drawn. The colour matters only to
        // scenes whose flags clear it.
        const qoColor clearColor = {0.0f, 0.0f, 0.0f, scene == kSceneAuraMask ? 0.0f : 1.0f};
        render->SetSceneClear(scene, row.clearFlags, &clearColor, 1.0f);
    }
    Sys::Printf(Sys::kLogInfo, "Game::SceneManager::Initialize() : End createScene\n");
}

void ReleaseSceneTargets() {
    Sys::Render* const render = Sys::Render::GetInstance();
    if (render == nullptr) {
        return;
    }
    for (int scene = 0; scene < kSceneCount; ++scene) {
        const std::uint32_t texture = GetSceneRow(scene).texture;
        // Scenes that share a picture are skipped, so that its texture is released once, through
        // the scene that owns it. After a menu's creation only the glyph cache and the screen are
        // marked, and neither is released here.
        if (g_made[scene] && texture != kNoSceneTexture && scene != kSceneText && HasOwnTarget(scene)) {
            Sys::Util::SysRenderTextureRelease(texture);
        }
    }
    g_made.reset();
    Sys::Performance::ClearMemory(kMemoryCounter);
    render->removeScene();
}

}  // namespace Game
