#include "APP/Mode/Menu/Common/MenuScene.h"

#include <initializer_list>

#include "APP/Mode/Menu/Common/MenuLinks.h"
#include "APP/System/Log/Log.h"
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
    static SceneLinks links;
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
    SceneLinks& links = SceneLinks::Get();
    if (links.initializeMenu) {
        links.initializeMenu();
    } else {
        Sys::Printf(Sys::kLogWarning, "MenuSceneInit: this build has no menu scene; the menus show no cars\n");
    }
    g_flags.menuActive = true;
    g_flags.menuLoading = true;
    g_flags.raceUpdated = false;
    g_flags.raceDrawBlocked = false;
}

void MenuSceneTerm() {
    if (SceneLinks::Get().finalizeMenu) {
        SceneLinks::Get().finalizeMenu();
    }
    ReleaseTextureBanks({90, 91, 92});
    g_flags.menuActive = false;
}

bool IsMenuScene() {
    return g_flags.menuActive;
}

bool IsMenuSceneLoading() {
    if (g_flags.menuLoading && !SceneLinks::Get().isMenuLoading()) {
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
    SceneLinks& links = SceneLinks::Get();
    bool initialized = false;
    if (links.initializeRace) {
        initialized = links.initializeRace();
    } else {
        Sys::Printf(Sys::kLogWarning, "RaceSceneInit: this build has no race scene\n");
    }
    g_flags.raceActive = true;
    return initialized;
}

void RaceSceneStop() {
    if (!g_flags.raceStopped) {
        SceneLinks::Get().stopRace();
        g_flags.raceStopped = true;
    }
}

bool RaceSceneTerm() {
    if (!g_flags.raceStopped) {
        return false;
    }
    SceneLinks::Get().finalizeRace();
    ReleaseTextureBanks({90, 91, 92});
    g_flags.raceStopped = false;
    g_flags.raceActive = false;
    return true;
}

bool IsRaceScene() {
    return g_flags.raceActive;
}

bool IsRaceSceneLoading() {
    return SceneLinks::Get().isRaceLoading();
}

void RaceSceneUpdate(const void* argument) {
    if (argument == nullptr) {
        g_flags.raceUpdated = true;
    }
    SceneLinks::Get().updateRace(argument);
}

void RaceSceneDraw() {
    if (g_flags.raceUpdated && !g_flags.raceDrawBlocked) {
        SceneLinks::Get().drawRace();
    }
}

void RaceSceneBlockDraw() {
    g_flags.raceDrawBlocked = true;
}

}  // namespace Mode
