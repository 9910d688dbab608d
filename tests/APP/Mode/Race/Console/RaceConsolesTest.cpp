#include <gtest/gtest.h>

#include "APP/Mode/Race/Console/RaceConsoles.h"
#include "APP/Mode/Race/RaceDisplay.h"
#include "tests/APP/Layout/Hud/Fixture/HudFixture.h"

namespace {

class RaceConsolesTest : public test::HudFixture {};

TEST_F(RaceConsolesTest, EveryRaceModeGetsTheConsoleOfItsKind) {
    Mode::InstallRaceConsoles();
    for (const Mode::RaceConsoleKind kind :
         {Mode::kRaceConsoleStory, Mode::kRaceConsoleTimeAttack, Mode::kRaceConsoleBattle, Mode::kRaceConsoleTarget}) {
        Mode::RaceDisplayParts parts = Mode::MakeRaceDisplay(kind);
        ASSERT_NE(parts.console, nullptr);
        parts.console->Start();
        // The stand-in that a race gets without consoles has nothing to load; these have their movies.
        EXPECT_TRUE(parts.console->IsLoading()) << kind;
        parts.console->Terminate();
    }
    Mode::InstallRaceDisplays({});
}

}  // namespace
