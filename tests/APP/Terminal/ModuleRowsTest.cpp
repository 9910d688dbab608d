// The rows and start choices of the car-service and team modules, walked from their first start through their pages.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "APP/Device/Vender/CardVender.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Modules/CarModules.h"
#include "APP/Terminal/Modules/TeamModules.h"
#include "APP/Terminal/Pages/PageFactory.h"
#include "tests/APP/Device/DeviceTest.h"
#include "tests/APP/Terminal/ModuleWalk.h"

namespace tlayout {
namespace {

// The state under which the controller runs each module.
template <class Module>
constexpr int kStateOf = 0;
// The general template gives 0, so a module walked through CheckAll needs its own entry here.
// CC061 has none because its tests look the row up themselves.
template <>
constexpr int kStateOf<CC071> = kStateC071;
template <>
constexpr int kStateOf<CC081> = kStateC081;
template <>
constexpr int kStateOf<CC091> = kStateC091;
template <>
constexpr int kStateOf<CC110> = kStateC110;
template <>
constexpr int kStateOf<CC121> = kStateC121;
template <>
constexpr int kStateOf<CC171> = kStateC171;

// Only the module is named by the caller; the extra arguments are deduced and passed by reference
// to the module's constructor, after its pages. The first walk must have no events, since its page
// is taken as the start of all the others.
template <class Module, class... Extra>
void CheckAll(std::initializer_list<ModuleWalk> walks, Extra&... extra) {
    CheckModuleWalks<Module>(kStateOf<Module>, walks, extra...);
}

class ModuleRowsTest : public ::testing::Test {
public:
    ModuleRowsTest() { Mode::GameInfo::Initialize(); }
    ~ModuleRowsTest() override {
        // The shared state is one object for all tests, so it is reset here, and the dissolved
        // flag is set back by hand as well. Without this, a team test could change the start page
        // of a later one.
        shared.reset();
        shared.m_bTeamDissolvedSeen = 0;
        Mode::GameInfo::Finalize();
    }

    CLocalShared& shared = CLocalShared::Get();
};

TEST_F(ModuleRowsTest, TheSuccessionTakesACardOverAndEndsAtTheExit) {
    // Each row gives the events, the page shown after the last one, and for page 0 the state the
    // module left to. What an event does depends on the page: 51 after 44, 28 leads on through the
    // takeover, but on page 52 it ends the visit in C021. Event 44 on page 7 has no row, so the
    // module stays on page 7, while 48 there means a refusal and leads to page 44.
    CheckAll<CC071>({
        {"first entry", {}, 39},
        {"take over: read, check, notice, name, confirm, prepare", {44, 28, 51, 44, 44, 6}, 7},
        {"taken over: the player's data, the car's, the eject, the campaign",
         {44, 28, 51, 44, 44, 6, 51, 44, 44, 44, 45},
         52},
        {"the campaign information ends the visit", {44, 28, 51, 44, 44, 6, 51, 44, 44, 44, 45, 51}, 0, kStateC021},
        {"the maker choice leads to the name entry, whose back returns there", {44, 28, 53, 44, 43}, 48},
        {"the notice's name entry goes back to the notice", {44, 28, 51, 44, 42}, 46},
        {"help from the name entry comes back to it", {44, 28, 53, 44, 48, 44, 48}, 49},
        {"a refused preparation: the card cannot be taken over", {44, 28, 51, 44, 44, 6, 48}, 44},
        {"ejected after a refusal, read again", {44, 28, 48, 51, 44, 44}, 42},
        {"unusable card with no card left: the end notice", {44, 28, 48, 48, 51}, 0, kStateC021},
        {"declining at the confirmation ejects", {44, 28, 51, 44, 44, 48, 44, 51}, 0, kStateC021},
        {"a card left behind goes back to the entry page", {44, 52, 44, 46}, 39},
        {"an event without a row enters the page again", {44, 28, 51, 44, 44, 6, 44}, 7},
        {"a failed request", {44, 28, 51, 44, 44, 6, 55}, 0, kStateC021},
        {"back from the entry page", {42}, 0, kStateC051},
    });
}

TEST_F(ModuleRowsTest, ThePlayerDataSavesChangedSettingsOnTheWayOut) {
    // Event 4 goes to the request page 7 instead of leaving directly. The event that ends the
    // request then picks the way out: 44 leads back to C051, 48 finishes in C021, and 55, the
    // failure, also goes to C021.
    CheckAll<CC081>({
        {"first entry", {}, 53},
        {"back without changes", {42}, 0, kStateC051},
        {"finish without changes", {51}, 0, kStateC021},
        {"changed: the car is saved", {4}, 7},
        {"saved, back", {4, 44}, 0, kStateC051},
        {"saved, finish", {4, 48}, 0, kStateC021},
        {"the save failed", {4, 55}, 0, kStateC021},
        {"a start while a page is shown keeps it", {56}, 53},
    });
}

TEST_F(ModuleRowsTest, TheDressUpStartsAtItsSelectorWithoutAChoice) {
    // Both a save (4, 51) and having nothing to save (48) end on page 55. From there 51 leaves and
    // 42 changes nothing, although 42 on the first page goes back to C051.
    CheckAll<CC091>({
        {"first entry", {}, 54},
        {"saved", {4, 51}, 55},
        {"nothing to save", {48}, 55},
        {"the window ends the visit", {48, 51}, 0, kStateC021},
        {"the window's back has no row", {48, 42}, 55},
        {"back", {42}, 0, kStateC051},
        {"a failed save", {4, 55}, 0, kStateC021},
    });
    // The walks check pages and exits but not the start event, so a fresh module is started by
    // hand to read it.
    const ModuleRow& row = *FindModule(kStateC091);
    CC091 module(row, MakeModulePages(row, shared));
    int reported = kStateNoChange;
    module.start(reported);
    EXPECT_EQ(module.getStartEvent(), 99);
}

TEST_F(ModuleRowsTest, TheGhostCompetitionRunsFromItsMenu) {
    // Events 54 and 56 both lead from the menu to a ranking, which ends in the list 152 or in the
    // detail 153. Event 34 goes one step back, not always to the menu: after 58, 16, 60, 15 it
    // leads from 156 to 155, and only on the menu itself does it leave to C051. On the request
    // after 58, event 2 ends the visit, while 18 returns to the menu.
    CheckAll<CC110>({
        {"first entry", {}, 151},
        {"ranking before the close of the qualifying: the entry's detail", {56, 13}, 153},
        {"ranking after it: the list", {54, 14}, 152},
        {"more of the list", {54, 14, 55, 12}, 152},
        {"the list's back returns to the menu", {54, 14, 34}, 151},
        {"a saved name plate ends the visit", {13, 61, 27}, 0, kStateC021},
        {"opponent registered", {58, 16, 60, 15}, 156},
        {"the registration's back", {58, 16, 60, 15, 34}, 155},
        {"information pages", {15, 13, 34}, 157},
        {"a failed request", {58, 2}, 0, kStateC021},
        {"no request ends the page with 18 but its row leads to the menu", {58, 18}, 151},
        {"back from the menu", {34}, 0, kStateC051},
        {"finish", {27}, 0, kStateC021},
    });
}

TEST_F(ModuleRowsTest, TheTeamModuleStartsByThePlayersPlaceInATeam) {
    // These references point into the shared request holders that the module reads when it starts,
    // so changing them changes its next start page.
    pb::LoadUserResponse& user = shared.m_rHolders.m_loadUser.begin().GetResponse();
    user.set_user_id(7);
    pb::LoadTeamInformationResponse& team = shared.m_rHolders.m_loadTeamInformation.begin().GetResponse();
    struct Case {
        const char* what;
        bool inTeam;
        std::uint32_t leader;
        bool applying;
        int dissolvedSeen;
        int page;
    };
    // The player has id 7, so leader id 7 gives the leader's page 71 and leader id 8 the member's
    // page 72. Without a team, a pending application gives 70, otherwise 68. The dissolved flag
    // outranks the team data: the last case still names 7 as leader but starts at 68.
    constexpr Case kCases[] = {
        {"leader", true, 7, false, 0, 71},
        {"member", true, 8, false, 0, 72},
        {"applying", false, 0, true, 0, 70},
        {"in no team", false, 0, false, 0, 68},
        {"the team was found dissolved since the login", true, 7, false, 1, 68},
    };
    for (const Case& item : kCases) {
        // Clearing removes the team message of the case before; otherwise the cases without a team
        // would still appear to have one.
        team.Clear();
        if (item.inTeam) {
            team.mutable_team()->set_leader_user_id(item.leader);
        }
        team.set_applying(item.applying);
        shared.m_bTeamDissolvedSeen = item.dissolvedSeen;
        // Set to 1 before every start, so that the 0 expected below shows that entering the module
        // clears it.
        shared.m_bPrizeNoticeSeen = 1;
        const ModuleWalk entry{item.what, {}, item.page};
        // The same walk serves as walk and as start: it has no events, so the page after the start
        // is what gets checked, against this case's page instead of a common one.
        CheckModuleWalk<CC121>(kStateC121, entry, entry, shared);
        EXPECT_EQ(shared.m_bPrizeNoticeSeen, 0) << item.what;
    }
    // Back to a player in no team, since the walks below all expect to start at page 68.
    team.Clear();
    shared.m_bTeamDissolvedSeen = 0;
    // The first three 12s lead to the name entry, and 39 sends the name to the check on page 7.
    // There 13 means free and leads to 76, while 16 means used and needs one more 12 to return to
    // the entry, page 74. The last row ends with an event that page 97 has no row for, so the page
    // stays.
    CheckAll<CC121>(
        {
            {"first entry", {}, 68},
            {"found a team: guide, name, check", {12, 12, 12, 39}, 7},
            {"the name is free", {12, 12, 12, 39, 13}, 76},
            {"founded", {12, 12, 12, 39, 13, 40, 27, 12}, 79},
            {"founded, then the visit ends", {12, 12, 12, 39, 13, 40, 27, 12, 27}, 0, kStateC021},
            {"the name is used", {12, 12, 12, 39, 16, 12}, 74},
            {"search: a team found by name", {12, 13, 12, 41, 22}, 84},
            {"search: a list, then a team's members", {12, 13, 12, 41, 24, 46, 37}, 87},
            {"the members' back goes to the leader's menu", {12, 13, 12, 41, 24, 46, 37, 34}, 71},
            {"the members' 36 to joining", {12, 13, 12, 41, 24, 46, 37, 36}, 88},
            {"a refusal ends at the exit", {12, 13, 12, 41, 24, 46, 17, 42, 19, 27}, 0, kStateC021},
            {"back from the choice", {12, 34}, 0, kStateC051},
            {"a failed request", {12, 12, 12, 39, 2}, 0, kStateC021},
            {"the sticker page of 26 has no row for 27", {12, 12, 12, 39, 26, 27}, 97},
        },
        shared);
}

TEST_F(ModuleRowsTest, TheTeamCampaignAlwaysBeginsWithTheStatus) {
    // Page 7 is the status request, and its ending event selects the branch: 44 for a first visit,
    // 45 for conditions not met, 46 for conditions met, 51 for already applied, 52 for a campaign
    // that is over. The same numbers mean other things later: 51 on page 134 finishes the visit,
    // and 44 there keeps the page, so an application that was made cannot be stepped back from.
    CheckAll<CC171>({
        {"first entry: the status the top menu asked for", {}, 7},
        {"first visit: dates, explanation, conditions met", {44, 44, 44, 44}, 131},
        {"conditions not met", {45}, 130},
        {"met: the name entry", {46, 45, 44}, 74},
        {"the name entry's pre-application allowed", {46, 45, 44, 9, 53}, 132},
        {"applied", {46, 45, 44, 9, 53, 10, 54}, 134},
        {"after the application only the finish", {46, 45, 44, 9, 53, 10, 54, 44}, 134},
        {"applied, finish", {46, 45, 44, 9, 53, 10, 54, 51}, 0, kStateC021},
        {"not allowed: back to the name entry", {46, 45, 44, 9, 50, 44}, 74},
        {"the name entry's back", {46, 45, 44, 42}, 129},
        {"the confirmation's second button", {46, 45, 44, 9, 53, 48}, 74},
        {"already applied", {51}, 135},
        {"already applied, back", {51, 42}, 0, kStateC051},
        {"over without an application", {52, 44}, 0, kStateC051},
        {"the dates' back has no row", {51, 44, 42}, 125},
        {"a failed request", {55}, 0, kStateC021},
        {"not met, 43", {45, 43}, 0, kStateC051},
    });
}

// The card sale asks the rig's vendor, on the terminal's I/O board.
class CardSaleTest : public test::TerminalTest {
protected:
    // The vendor setting is switched on for every test here; the test of a vendor that is off
    // turns it off itself.
    CardSaleTest() { Mode::GameInfo::Initialize().SetIcCardVenderSetting(true); }
    ~CardSaleTest() override {
        // This runs before the base class's destructor, so the shared state and the game info are
        // gone before the rig is taken down.
        shared.reset();
        Mode::GameInfo::Finalize();
    }

    // The I/O board must be ready before the vendor on it is created, and the vendor must be idle
    // before a test asks for its status. The function returns void because the fatal assertions
    // need it.
    void StartVendor() {
        Sys::Device::JvioControl::Initialize();
        ASSERT_TRUE(RunUntil(Sys::Device::JvioControl::IsReady));
        Sys::Device::CardVender::Create(Sys::Device::CardVender::kTerminalModel);
        ASSERT_TRUE(RunUntil([] { return !Sys::Device::CardVender::IsBusy(); }));
    }

    /// Starts the module once a frame until it shows a page; the frames it took, or -1.
    int StartUntilPage(CC061& module) {
        // The limit turns a module that never shows a page into -1 instead of a hang. With 15 ms
        // between tries, 2000 tries last at least 30 seconds. A result of 0 means that the very
        // first start already showed the page.
        for (int frames = 0; frames < 2000; ++frames) {
            int reported = kStateNoChange;
            if (module.start(reported) != nullptr) {
                return frames;
            }
            // No page during the wait must mean "not yet": the module may not report another
            // state, which would end the visit.
            EXPECT_EQ(reported, kStateNoChange);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            Frame();
        }
        return -1;
    }

    CLocalShared& shared = CLocalShared::Get();
    const ModuleRow& row = *FindModule(kStateC061);
};

TEST_F(CardSaleTest, CardsInTheStackerOpenTheGuideAndAnyOtherAnswerRefusesTheSale) {
    StartVendor();
    CC061 module(row, MakeModulePages(row, shared), shared);
    // More than 0 frames means that the first start showed no page, so the module did ask the
    // vendor before it chose one.
    EXPECT_GT(StartUntilPage(module), 0) << "no page while the status is asked";
    EXPECT_EQ(module.getState(), 33);
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyFirstVisit), 1);
    int reported = kStateNoChange;
    // Event 44 leads from the guide 33 to the choice 34. Event 42 goes back one page at a time,
    // and on the guide it leaves to C051.
    EXPECT_EQ(module.run(44, reported), module.findPage(34));
    EXPECT_EQ(module.run(42, reported), module.findPage(33)) << "back from the choice";
    EXPECT_EQ(module.run(42, reported), nullptr);
    EXPECT_EQ(reported, kStateC051);

    // Takes the first-visit mark out again, so that its absence after the next start shows that a
    // refused sale does not set it.
    shared.m_valueStore.takeInt(kKeyFirstVisit);
    // The same module is started again with an empty stacker. It must ask anew, as the earlier
    // answer would open the guide again.
    hardware.Vendor()->SetStock(0);
    EXPECT_GT(StartUntilPage(module), 0);
    EXPECT_EQ(module.getState(), 35);
    EXPECT_FALSE(shared.m_valueStore.exists(kKeyFirstVisit));
    EXPECT_EQ(module.run(44, reported), nullptr);
    EXPECT_EQ(reported, kStateC021);
}

TEST_F(CardSaleTest, AVendorThatIsOffOrInErrorRefusesTheSaleRatherThanWaiting) {
    // With the setting off, no vendor is started at all, and the refusal page 35 must come at the
    // first start.
    Mode::GameInfo::GetInstance().SetIcCardVenderSetting(false);
    {
        CC061 module(row, MakeModulePages(row, shared), shared);
        EXPECT_EQ(StartUntilPage(module), 0) << "off: at once";
        EXPECT_EQ(module.getState(), 35);
    }
    // The setting goes back on before the vendor starts, so that the module asks the unit this
    // time.
    Mode::GameInfo::GetInstance().SetIcCardVenderSetting(true);
    StartVendor();
    CC061 module(row, MakeModulePages(row, shared), shared);
    int reported = kStateNoChange;
    // No page yet means that the status is still being asked, which the line fault that follows
    // has to interrupt.
    ASSERT_EQ(module.start(reported), nullptr);
    // The unit falls silent after it took the request.
    hardware.Vendor()->SetLineFault(rig::LineFault::Unplugged);
    // Any count from 0 up will do, since only -1, a wait without end, would be wrong; the page
    // must then be the refusal, 35.
    EXPECT_GE(StartUntilPage(module), 0);
    EXPECT_EQ(module.getState(), 35);
}

}  // namespace
}  // namespace tlayout
