// The two 3D scenes that the menus show their screens over: the menu scene (menu cars and backgrounds) and the race
// scene (a running race). One set of flags for the whole process, so that any host or sub-menu can ask whether a scene
// is up and still loading without holding the scene itself. Main thread only.
#pragma once

#include <initializer_list>

namespace Mode {

void MenuSceneInit();
void MenuSceneTerm();  ///< Also releases texture banks 90, 91 and 92.
bool IsMenuScene();
/// Once the scene has reported loaded, false until the next MenuSceneInit.
bool IsMenuSceneLoading();
void MenuSceneUpdate();
void MenuScenePause(bool paused);

bool RaceSceneInit();
void RaceSceneStop();  ///< Once.
/// Only after RaceSceneStop; false when there was nothing to finalise.
bool RaceSceneTerm();
bool IsRaceScene();
bool IsRaceSceneLoading();
/// A null argument also allows RaceSceneDraw from now on.
void RaceSceneUpdate(const void* argument);
void RaceSceneDraw();
void RaceSceneBlockDraw();

/// Releases the menus' texture banks in this order.
void ReleaseTextureBanks(std::initializer_list<int> banks);

}  // namespace Mode
