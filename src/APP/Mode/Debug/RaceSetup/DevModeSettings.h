// The choices of the development race set-up that outlive a visit: the next visit opens where the last one ended.
// They live as long as the process and are never saved. Main thread only.
#pragma once

#include "APP/Sound/Manager/SoundIds.h"

namespace Mode {

struct DevModeSettings {
    int kind = 0;  ///< The set-up kind chosen last.

    // The car page.
    int carId = 0;
    int aero = 0;

    // The race-settings page.
    int night = 0;
    int bgm = kBgmRandom;
    int tunePower = 0;     ///< 0 takes the car's own level.
    int tuneHandling = 0;  ///< Likewise.
    int manualShift = 0;   ///< The driver's transmission: 1 is manual.
    int cardPlay = 1;
    int retire = 0;  ///< Driving the wrong way gives the race up.
    int nameplate = 0;
    int nameplateColor = 0;

    // The story page.
    int episode = 0;
    int storyRound = 0;   ///< How often the whole story counts as cleared.
    int storyLosses = 0;  ///< Losses already counted against the episode.

    // The target page.
    int targetStage = 0;  ///< A row of the set-up's stage table.
    int targetKind = 0;
    int sharedFlag = 0;  ///< Kept for both the target and the versus page; nothing reads it.

    // The time-attack page.
    int timeAttackCourse = 0;
    int timeAttackTraffic = 0;

    // The versus page.
    int versusRank = 0;
    int versusStage = 0;
    int versusAssist = 0;

    // The area pages.
    int areaGroup = 0;
    int area = 9;
    int areaDistance = 0;  ///< Metres.

    // The stage page.
    int stage = 152;
    int stageDistance = 0;  ///< Metres.

    // The mode's own words, applied as it ends.
    int courseData = 0;  ///< 0 is the game's course data, 1 to 9 the developers' copies.
    bool effectPoints = false;
    bool lit = true;  ///< Off gives the developers' plain scene.
};

/// The one process-wide copy.
DevModeSettings& GetDevModeSettings();

}  // namespace Mode
