// The car present's rows: its flows from the explanation to the completion, the refused cards, and the retry mark that
// no way out keeps.
#include <gtest/gtest.h>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/CarPresentModule.h"
#include "APP/Terminal/Pages/PageFactory.h"
#include "tests/APP/Terminal/ModuleWalk.h"

namespace tlayout {
namespace {

// Drives the module's transitions by feeding it event numbers, with no controller, card reader or
// server, so a row is tested without its page ever being drawn.
class CarPresentTest : public ::testing::Test {
public:
    CarPresentTest() { Mode::GameInfo::Initialize(); }
    ~CarPresentTest() override {
        // The shared state is emptied after each test, since it outlives the fixture and a kept
        // value such as the retry mark would steer the next walk.
        shared.reset();
        Mode::GameInfo::Finalize();
    }

    CLocalShared& shared = CLocalShared::Get();
    const ModuleRow& row = *FindModule(kStateC141);
};

TEST_F(CarPresentTest, TheRowsLeadFromTheExplanationThroughTheLookupToTheCompletionOrANotice) {
    // Each walk gives its events in order, then the page reached, or 0 for no page together with
    // the state reported. For example 44, 31, 31 leads from 56 over 57 and 58 to the touch at 59.
    // Then 7 opens page 13, where 33 means a blank card and 44 a grant. Page 13 serves both the
    // lookup and the grant, so the confirmation's OK at 24 leads back to it.
    const ModuleWalk walks[] = {
        {"first entry", {}, 56},
        {"guidance up to the touch", {44, 31, 31}, 59},
        {"back from the touch to the top menu", {44, 31, 31, 32, 32, 42, 42}, 0, kStateC051},
        {"a blank card: registration, its request, confirmation", {44, 31, 31, 7, 33, 1, 51}, 24},
        {"the confirmation's OK goes on to the grant", {44, 31, 31, 7, 33, 1, 51, 1}, 13},
        {"the confirmation without its mark is shown again", {44, 31, 31, 7, 33, 1, 51, 44}, 24},
        {"granted: the completion's three pages", {44, 31, 31, 7, 44, 44, 51}, 66},
        {"the last page ends the visit", {44, 31, 31, 7, 44, 44, 51, 51}, 0, kStateC021},
        {"the player's own card", {44, 31, 31, 7, 37}, 60},
        {"a refused card of another player", {44, 31, 31, 7, 35}, 61},
        {"the other refused card", {44, 31, 31, 7, 36}, 62},
        {"a card whose data was taken over", {44, 31, 31, 7, 34}, 63},
        {"touch another card after a notice", {44, 31, 31, 7, 34, 31}, 59},
        {"finish at a notice", {44, 31, 31, 7, 35, 51}, 0, kStateC021},
        {"a locked player, and the touch again", {44, 31, 31, 7, 49, 33}, 59},
        {"an invalid card", {44, 31, 31, 7, 50}, 14},
        {"an invalid card's notice without its mark", {44, 31, 31, 7, 50, 44}, 14},
        {"a failed touch, and the touch again", {44, 31, 31, 28, 44}, 59},
        {"a failed touch with the retry mark", {44, 31, 31, 29}, 17},
        {"a registration refused with result 5", {44, 31, 31, 7, 33, 1, 45, 51}, 0, kStateC021},
        {"a failed lookup", {44, 31, 31, 7, 55}, 0, kStateC021},
        {"a failed registration", {44, 31, 31, 7, 33, 1, 55}, 0, kStateC021},
        {"the completion has no finish", {44, 31, 31, 7, 44, 51}, 64},
        {"a start while a page is shown keeps it", {44, 31, 56}, 58},
        {"an event beyond the last one shows nothing", {44, 58}, 0, kStateNoChange},
    };
    for (const ModuleWalk& walk : walks) {
        CheckModuleWalk<CC141>(kStateC141, walk, walks[0], shared);
    }
}

// Every walk ends on a page before the touch or outside the module, and the mark must be gone in
// each case.
TEST_F(CarPresentTest, TheRetryMarkIsForgottenBackAtTheExplanationAndOnEveryWayOut) {
    const ModuleWalk walks[] = {
        {"back from the guidance", {44, 31, 31, 32, 32}, 57},
        {"finish at the touch", {44, 31, 31, 51}, 0, kStateC021},
        {"finish at a notice", {44, 31, 31, 7, 37, 51}, 0, kStateC021},
        {"a failed lookup", {44, 31, 31, 7, 55}, 0, kStateC021},
    };
    for (const ModuleWalk& walk : walks) {
        CC141 module(row, MakeModulePages(row, shared), shared);
        int reported = kStateNoChange;
        IPage* page = module.start(reported);
        for (const int event : walk.events) {
            // The mark is set anew before each event, so the check after the loop judges the last
            // step alone: an earlier step that cleared it cannot hide a last step that kept it.
            shared.m_valueStore.setInt(kKeySecondCardRetry, 1);
            reported = kStateNoChange;
            page = module.run(event, reported);
        }
        EXPECT_FALSE(shared.m_valueStore.exists(kKeySecondCardRetry)) << walk.what;
        // A page of 0 in the table stands for no page, so the walk must have ended with a null
        // page exactly then.
        EXPECT_EQ(page == nullptr, walk.page == 0) << walk.what;
    }
    CC141 module(row, MakeModulePages(row, shared), shared);
    int reported = kStateNoChange;
    module.start(reported);
    // The counterpart: these events end at the failed touch's notice, page 17. The mark is then
    // set, and 44 leads back to the touch, where the mark is still needed.
    for (const int event : {44, 31, 31, 29}) {
        module.run(event, reported);
    }
    shared.m_valueStore.setInt(kKeySecondCardRetry, 1);
    module.run(44, reported);
    EXPECT_TRUE(shared.m_valueStore.exists(kKeySecondCardRetry)) << "kept while the touch is tried again";
}

}  // namespace
}  // namespace tlayout
