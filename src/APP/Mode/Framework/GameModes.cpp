// The one list of the game's modes.
#include "APP/Mode/Framework/Framework.h"
#include "APP/Mode/Race/Console/RaceConsoles.h"
#include "APP/Mode/Race/RaceBattle.h"
#include "APP/Mode/Race/RaceMode.h"
#include "APP/Mode/Race/RaceStory.h"
#include "APP/Mode/StartUp/StartUp.h"

namespace Mode {

ModeFactory MakeGameModes() {
    ModeFactory modes;
    modes.Register<StartUp>(kModeStartUp);
    InstallRaceConsoles();
    modes.Register<RaceStory>(kModeStoryRace);
    modes.Register<RaceTarget>(kModeTargetRace);
    modes.Register<RaceTimeAttack>(kModeTimeAttackRace);
    modes.Register<RaceBattle>(kModeVersusRace);
    return modes;
}

}  // namespace Mode
