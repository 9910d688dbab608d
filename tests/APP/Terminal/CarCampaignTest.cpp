// The car campaign's rows: every entry loads the campaign first; the entry, the lotteries and the car's creation; the
// ways back to the top menu and out to the card exit.
#include <gtest/gtest.h>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/CarCampaignModule.h"
#include "APP/Terminal/Pages/PageFactory.h"
#include "tests/APP/Terminal/ModuleWalk.h"

namespace tlayout {
namespace {

// Checks only the rows that lead from page to page, so it needs the game info and the shared
// object but no movies or frames.
class CarCampaignTest : public ::testing::Test {
public:
    CarCampaignTest() { Mode::GameInfo::Initialize(); }
    // The shared object outlives the fixture and is reset while the game info still exists.
    ~CarCampaignTest() override {
        shared.reset();
        Mode::GameInfo::Finalize();
    }

    CLocalShared& shared = CLocalShared::Get();
    const ModuleRow& row = *FindModule(kStateC181);
};

// Each walk gives its events and the page they must end on; a walk that leaves the module has page
// 0 and names the next state. For example, 45 shows the top (137), then 44, 44 and 15 go through
// explanation, confirmation and acceptance back to the load on page 7, from where 52 leads to the
// lottery status (142).
TEST_F(CarCampaignTest, TheRowsLeadFromTheCampaignInformationThroughTheLotteriesToTheNewCar) {
    // From page 7 after the first load: 45 the campaign top, 52 and 53 the status with and without lotteries.
    CheckModuleWalks<CC181>(
        kStateC181,
        {
            {"first entry loads the campaign", {}, 7},
            {"not accepted: the campaign top", {45}, 137},
            {"the entry: explanation, confirmation, acceptance", {45, 44, 44, 15}, 7},
            {"accepted with lotteries", {45, 44, 44, 15, 52}, 142},
            {"declined at the confirmation", {45, 44, 44, 48}, 0, kStateC051},
            {"the explanation's end flag", {45, 44, 47}, 0, kStateC051},
            {"back from the explanation", {45, 44, 42}, 137},
            {"the top's back while the car waits to be made", {45, 45}, 142},
            {"the top's back", {45, 42}, 0, kStateC051},
            {"a lottery is saved and drawn again", {52, 44, 18, 42}, 143},
            {"a missed lottery reloads the campaign", {52, 44, 13, 53}, 141},
            {"back from the lottery", {52, 44, 42}, 142},
            {"the status's first choice keeps its page", {53, 44}, 141},
            {"the status's cancel goes to the top", {53, 48}, 137},
            {"a won piece, and the next lottery", {52, 44, 52, 13}, 7},
            {"the whole set: unlock, colour, name", {52, 44, 52, 44, 21, 44, 44}, 147},
            {"the name entry keeps its page for an event without a row", {52, 44, 52, 44, 21, 44, 44, 48}, 147},
            {"the colour page has no back", {52, 44, 52, 44, 21, 44, 42}, 146},
            {"the car is made, the player's data loaded", {52, 44, 52, 44, 21, 44, 44, 17, 51, 19, 54}, 149},
            {"the new car's information ends the visit",
             {52, 44, 52, 44, 21, 44, 44, 17, 51, 19, 54, 45},
             0,
             kStateC021},
            {"a failed creation", {52, 44, 52, 44, 21, 44, 44, 17, 55}, 0, kStateC021},
            {"finish at the lottery", {52, 44, 51}, 0, kStateC021},
            {"finish at the set", {52, 44, 52, 44, 51}, 0, kStateC021},
            {"a failed first load", {55}, 0, kStateC021},
            {"a start while a page is shown keeps it", {45, 56}, 137},
        });
    // A module of its own, started directly: the walks above check where events lead, this one
    // checks which event the start itself uses. `start` takes `reported` by reference, so it
    // begins as no change, and the start event must be 12.
    CC181 module(row, MakeModulePages(row, shared));
    int reported = kStateNoChange;
    module.start(reported);
    EXPECT_EQ(module.getStartEvent(), 12);
}

}  // namespace
}  // namespace tlayout
