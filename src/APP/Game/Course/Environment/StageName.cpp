/*
 * Appends one letter to the play state's map code, N by night and D by day.
 */
#include "APP/Game/Course/Environment/StageName.h"

#include "APP/Game/PlayState/GameInfo.h"

namespace Game {

std::string GetStageName() {
    const Mode::GameInfo& play = Mode::GameInfo::GetInstance();
    return std::string(play.GetMapCode()) + (play.IsNight() ? 'N' : 'D');
}

}  // namespace Game
