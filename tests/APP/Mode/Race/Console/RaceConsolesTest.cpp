/*
 * Makes the console of four race kinds in turn, starts each one, checks that it is still loading
 * and terminates it.
 */
#include <gtest/gtest.h>

#include "APP/Mode/Race/RaceDisplay.h"
#include "tests/APP/Layout/Hud/Fixture/HudFixture.h"

namespace {

class RaceConsolesTest : public test::HudFixture {};

TEST_F(RaceConsolesTest, EveryRaceModeGetsTheConsoleOfItsKind) {
    for (const Mode::RaceConsoleKind kind :
         {Mode::kRaceConsoleStory, Mode::kRaceConsoleTimeAttack, Mode::kRaceConsoleBattle, Mode::kRaceConsoleTarget}) {
        Mode::RaceDisplayParts parts = Mode::MakeRaceDisplay(kind);
        // A missing console ends the test here, because the lines below go through the pointer.
        ASSERT_NE(parts.console, nullptr);
        parts.console->Start();
        // Their movies load.
        EXPECT_TRUE(parts.console->IsLoading()) << kind;
        parts.console->Terminate();
    }
}

}  // namespace
