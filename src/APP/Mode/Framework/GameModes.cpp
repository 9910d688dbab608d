// The one list of the game's modes.
#include "APP/Mode/Batch/BatchSetting.h"
#include "APP/Mode/Dummy/Dummy.h"
#include "APP/Mode/Framework/Framework.h"
#include "APP/Mode/Framework/MakerService.h"
#include "APP/Mode/Menu/Attract/AttractMenu.h"
#include "APP/Mode/Menu/Common/MenuLinks.h"
#include "APP/Mode/Menu/Drive/MenuDrive.h"
#include "APP/Mode/Menu/Movie/MovieModes.h"
#include "APP/Mode/Menu/Warning/ModeWarning.h"
#include "APP/Mode/Race/RaceBattle.h"
#include "APP/Mode/Race/RaceMode.h"
#include "APP/Mode/Race/RaceStory.h"
#include "APP/Mode/StartUp/StartUp.h"
#include "APP/Mode/Target/TargetSubModes.h"
#include "APP/Mode/Terminal/MenuTTerminal.h"
#include "APP/Mode/TestMode/TestMode.h"

namespace Mode {

// Each entry is a creator, not an instance: ModeSwitch asks the factory for a new mode at every
// switch. An id without an entry makes ModeSwitch::Step return false, which ends the main loop, so
// a mode has to be registered here before another one names it. kModeExit needs no entry, as
// CreateMode returns before the lookup.
ModeFactory MakeGameModes() {
    ModeFactory modes;
    // Modes whose constructors take arguments need a lambda. The client is made inside it, so each
    // creation gets its own.
    modes.Register(kModeStartUp, [] { return std::make_shared<StartUp>(MakeVantuUpdateClient()); });
    modes.Register(kModeTest, [] { return std::make_shared<TestMode>(MakeVantuUpdateClient()); });
    modes.Register<BatchSetting>(kModeBatchSetting);
    modes.Register<RaceStory>(kModeStoryRace);
    modes.Register<RaceTarget>(kModeTargetRace);
    modes.Register<RaceTimeAttack>(kModeTimeAttackRace);
    modes.Register<RaceBattle>(kModeVersusRace);
    modes.Register<ModeWarning>(kModeWarning);
    modes.Register<MenuDrive>(kModeDriveMenu);
    modes.Register<MenuTTerminal>(kModeTerminal);
    modes.Register<AttractMenu>(kModeAttract);
    modes.Register<AttractMenuTerminal>(kModeTerminalAttract);
    modes.Register<AttractMovie>(kModeAttractMovie);
    modes.Register<TerminalAttractMovie>(kModeTerminalAttractMovie);
    modes.Register<EndingMovie>(kModeEndingMovie);
    // The settings are read when the mode is created, not while this list is built.
    modes.Register(kModeNetworkDummy, [] { return std::make_shared<Dummy>(DummySettings::FromSite()); });
    // A side effect besides the returned list: a Framework that is given a factory of its own
    // skips this call, and with it these two links.
    SubMenuLinks::Get().creators[SubMenuLinks::kTargetStart] = MakeTargetMenuStart;
    SubMenuLinks::Get().creators[SubMenuLinks::kTargetEnd] = MakeTargetMenuEnd;
    return modes;
}

}  // namespace Mode
