// The two owners of the cut-ins tell their removal differently: the event cut-ins while any member still goes, the
// race cut-ins only while every member still goes.
#include <gtest/gtest.h>

#include "APP/Game/Event/Layout/EventCutIns.h"

namespace {

TEST(CutInOwners, TheRaceCutInsHaveGoneOnceOneMemberHasAndTheEventCutInsOnceAllHave) {
    EventLayoutRaceCutIn race;
    race.Remove();
    EXPECT_TRUE(race.IsRemoving());
    race.Get(9)->Update();  // One member's release is carried out; the other eleven still wait for theirs.
    EXPECT_FALSE(race.IsRemoving());

    EventLayoutEventCutIn event;
    event.Remove();
    event.Get(0)->Update();
    EXPECT_TRUE(event.IsRemoving()) << "five members still go";
    event.Update();
    EXPECT_FALSE(event.IsRemoving());
}

}  // namespace
