/*
 * Keeps the process-wide state of the menu scene and the race scene, and passes calls on to the
 * managers that run them. The menu scene is reached through the replaceable functions in
 * SceneLinks, the race scene through RaceManager directly. An init raises the active flag, the
 * loading queries and updates follow each frame, and a term lowers the flag again. The race must
 * be stopped before it can be finalised, and it is drawn only after an update has allowed it.
 */
#include "APP/Mode/Menu/Common/MenuScene.h"

#include <initializer_list>

#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Mode/Menu/Common/MenuLinks.h"
#include "APP/System/Render/Sprite.h"
#include "engine/Texture/Texture.h"

namespace Mode {
namespace {

struct SceneFlags {
    bool menuActive = false;
    bool menuLoading = false;
    bool raceActive = false;
    bool raceStopped = false;
    bool raceUpdated = false;
    bool raceDrawBlocked = false;
};

SceneFlags g_flags;

}  // namespace

SceneLinks& SceneLinks::Get() {
    // Filled with the real menu manager on first use. Get returns a reference to this one object,
    // so a function replaced by a caller stays replaced for later calls. Apart from initialize,
    // the functions check Exists first and do nothing, or report not loading, when there is no
    // manager.
    static SceneLinks links = [] {
        SceneLinks menu;
        menu.initializeMenu = [] { Game::MenuManager::Initialize(); };
        menu.finalizeMenu = [] {
            if (Game::MenuManager::Exists()) {
                Game::MenuManager::Finalize();
            }
        };
        menu.isMenuLoading = [] { return Game::MenuManager::Exists() && Game::MenuManager::IsLoading() != 0; };
        menu.updateMenu = [] {
            if (Game::MenuManager::Exists()) {
                Game::MenuManager::Update();
            }
        };
        menu.pauseMenu = [](bool paused) {
            if (Game::MenuManager::Exists()) {
                Game::MenuManager::SetPause(paused ? 1 : 0);
            }
        };
        return menu;
    }();
    return links;
}

ScreenLinks& ScreenLinks::Get() {
    static ScreenLinks links;
    return links;
}

SubMenuLinks& SubMenuLinks::Get() {
    static SubMenuLinks links;
    return links;
}

void ReleaseTextureBanks(std::initializer_list<int> banks) {
    for (const int bank : banks) {
        qoTextureReleaseBank(bank);
    }
}

void MenuSceneInit() {
    SceneLinks::Get().initializeMenu();
    g_flags.menuActive = true;
    // Set before the scene is asked for the first time, so that a wait begun in this same frame
    // already sees it as loading.
    g_flags.menuLoading = true;
    g_flags.raceUpdated = false;
    g_flags.raceDrawBlocked = false;
}

void MenuSceneTerm() {
    if (g_flags.menuActive) {
        SceneLinks::Get().finalizeMenu();
    }
    // The banks are released even when no menu scene was active; only the finalize call depends on
    // the flag.
    ReleaseTextureBanks({90, 91, 92});
    g_flags.menuActive = false;
}

bool IsMenuScene() {
    return g_flags.menuActive;
}

bool IsMenuSceneLoading() {
    const SceneLinks& links = SceneLinks::Get();
    // Works as a latch: once the link reports the load as finished, the flag drops and the link is
    // not asked again. A later load inside the same scene therefore does not make the menus wait.
    if (g_flags.menuLoading && !links.isMenuLoading()) {
        g_flags.menuLoading = false;
    }
    return g_flags.menuLoading;
}

void MenuSceneUpdate() {
    SceneLinks::Get().updateMenu();
}

void MenuScenePause(bool paused) {
    SceneLinks::Get().pauseMenu(paused);
}

bool RaceSceneInit() {
    // A race behind the menus sets up its own scenes.
    const bool initialized = Game::RaceManager::Initialize(0, true);
    g_flags.raceActive = true;
    return initialized;
}

void RaceSceneStop() {
    if (!g_flags.raceStopped) {
        Game::RaceManager::Stop();
        g_flags.raceStopped = true;
    }
}

// Does its work once for each stop: clearing raceStopped makes a second call return false and lets
// RaceSceneStop work for the next race.
bool RaceSceneTerm() {
    if (!g_flags.raceStopped) {
        return false;
    }
    Game::RaceManager::Finalize(true);
    ReleaseTextureBanks({90, 91, 92});
    g_flags.raceStopped = false;
    g_flags.raceActive = false;
    return true;
}

bool IsRaceScene() {
    return g_flags.raceActive;
}

bool IsRaceSceneLoading() {
    return Game::RaceManager::IsLoading();
}

void RaceSceneUpdate(const void* argument) {
    if (argument == nullptr) {
        g_flags.raceUpdated = true;
    }
    Game::RaceManager::Update();
}

void RaceSceneDraw() {
    // Both flags are reset in MenuSceneInit. After a new menu scene, the race therefore stays
    // undrawn until RaceSceneUpdate is called with a null argument, and an earlier block no longer
    // counts.
    if (!g_flags.raceUpdated || g_flags.raceDrawBlocked) {
        return;
    }
    Game::RaceManager::Draw();
    const Game::SceneCamera& main = Game::RaceManager::GetMainCamera();
    if (main.texture != Game::kNoSceneTexture) {
        Sys::Util::SysTextureDrawScreen(main.texture, Game::kSceneScreen, true, false);
    }
    if (Game::SceneManager::GetViewFlag()) {
        Game::RaceManager::DrawSubView();
    }
}

void RaceSceneBlockDraw() {
    g_flags.raceDrawBlocked = true;
}

}  // namespace Mode
