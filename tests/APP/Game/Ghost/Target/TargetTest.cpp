/*
 * Drives the ghost target accessor against a test game server and checks the lists it builds, the
 * opponent it hands over for the race, the line-up of a challenge and the menu texts. The fixture
 * brings the services up in order of need and takes them down in its destructor. A test that needs
 * the server enters a player, sends a request through the accessor and polls the matching getter
 * until it stops answering null; a stalled or failing reply is set up beforehand as a fault on the
 * server. Results land partly in the accessor and partly in the GameInfo singleton, so the tests
 * read both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/Exchange/MenuNetUtil.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Exchange/Requests.h"
#include "APP/Game/Ghost/Default/DefaultGhostManager.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Game/Ghost/Target/TargetText.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/System/File/File.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/System/Version/VersionInfo.h"
#include "engine/Memory/Memory.h"
#include "tests/APP/Game/Ghost/GhostTest.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"

namespace {

namespace pb = k529::protobuf;
using Mode::GameInfo;
using Mode::NetService;

// Two different chips and access codes, so that the server sees two players. Tests that need a
// rival enter the first card, record a run, then enter the second.
const Mode::CardIdentity kFirstCard{.chipId = "C0FFEE", .accessCode = "12345678901234567890"};
const Mode::CardIdentity kSecondCard{.chipId = "BEEF01", .accessCode = "09876543210987654321"};
constexpr int kTrailRamp = 22;

/// A shop's cabinet with a game server, the default ghosts and the messages; one accessor at a time.
class Targets : public ::testing::Test {
protected:
    // The order matters: UseData needs the file service, and the ghost tables are loaded after
    // their folder is copied. The checks are EXPECT because gtest's ASSERT macros return from the
    // function, which a constructor does not allow; a failed step is recorded and the setup goes
    // on.
    Targets() {
        // 64 << 20 is 67,108,864 bytes, or 64 MiB.
        constexpr std::size_t kHeapSize = 64 << 20;
        qoMemoryInitSizes(kHeapSize, 0);
        EXPECT_TRUE(Sys::File::Initialize());
        GameInfo::Initialize(clock);
        test::UseData({"data/Common/DefaultTarget"});
        DefaultGhostManager& ghosts = DefaultGhostManager::Create();
        ghosts.load(DefaultGhostManager::kPath);
        ghosts.loadEx(DefaultGhostManager::kExPath);
        cabinet.Start();
        Service().RegisterSystemInfo();
        // The wait itself has to call Update. It ends at any state other than Checking, so it does
        // not tell by itself that the system info was accepted.
        EXPECT_TRUE(test::WaitUntil([&] {
            Service().Update();
            return Service().IsSystemInfoRequested() != Mode::ESystemState_Checking;
        }));
        // The seeds run 1, 2, 3 and so on from each test's start, which makes the random choices
        // repeatable. The test with another player's ghost depends on this: the one level forced
        // to a computer ghost must not be the rival's, and taking more or fewer seeds before it
        // may move that level.
        std::uint32_t seed = 1;
        TargetDataAccessor::SetSeedSource([seed]() mutable { return seed++; });
    }

    // The accessor goes first, then its outstanding requests are waited for, and only then do the
    // services go. Finalizing NetService earlier would take it away under a request that still
    // runs. The cabinet and the clock are members, so they outlive this whole body.
    ~Targets() override {
        TargetDataAccessor::Destroy();
        EXPECT_TRUE(test::WaitUntil([] { return !TargetDataAccessor::IsRequesting(); }));
        TargetDataAccessor::SetSeedSource(nullptr);
        // Restores the locale even when a test that switched to KIND_EN stops at a failed ASSERT.
        // VersionInfo is a singleton, so the setting would otherwise reach the next test.
        Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);
        DefaultGhostManager::Destroy();
        NetService::Finalize();
        Sys::MessageDBManager::Finalize();
        GameInfo::Finalize();
        Sys::File::Finalize();
    }

    static NetService& Service() { return *NetService::GetInstance(); }
    static GameInfo& Game() { return GameInfo::GetInstance(); }

    // Starts one named exchange step and updates the menu until it reaches a sync point. The
    // result tells a connection error apart from success, so callers check it as well as the wait.
    bool Run(const char* step) {
        menu.Start(step, -1);
        EXPECT_TRUE(test::WaitUntil([&] {
            menu.Update();
            return menu.IsSyncPoint();
        }));
        return !menu.IsConnectionErr();
    }

    /// A new player with a new car; answers the car's id.
    std::uint32_t Enter(const Mode::CardIdentity& card, const char* name) {
        // A fresh object drops the parameters and responses of the player entered before. The card
        // has to be set before the first step and the new car before the second, while the load
        // response is read after the third.
        menu = Mode::MenuNetUtil();
        menu.GetParameters().card = card;
        EXPECT_TRUE(Run("K051"));
        menu.GetParameters().newCar = {.carId = 19, .color = 2, .makerId = 1, .name = name};
        EXPECT_TRUE(Run("K054"));
        EXPECT_TRUE(Run("K055"));
        // Moves the loaded car into GameInfo. Without it the net car id returned below would still
        // be that of the previous player.
        ApplyLoadedCar(Game(), menu.GetLoadCarResponse());
        return Game().GetUserData().netCarId;
    }

    /// The player races a target from the ramp, and the run is uploaded.
    void RecordRun(std::string_view trail) {
        // Stage, trail and user data all go into GameInfo before the step starts. The trail is
        // passed as raw bytes, so a readable text can serve as one and be compared after the
        // download.
        Game().SetTargetStage(kTrailRamp);
        Game().SetGhostBuffer(common::AsBytes(trail));
        Mode::UserData user = Game().GetUserData();
        // The initializer reads the old odometer before the assignment replaces the whole record:
        // 100 becomes 112, and the members not named here fall back to their defaults.
        user.race = {.mOdometer = user.race.mOdometer + 12, .mFinished = true};
        user.target = {.mResult = 500, .mRg_Play_Count = 1, .mRg_Win_Count = 1};
        Game().SetUserData(user);
        Game().SetDevModeKind(Mode::PlayMode::Target);
        ASSERT_TRUE(Run("RECORD"));
    }

    // Creates the accessor and answers it. The tests call this once for each accessor and keep the
    // reference, which is dead after Destroy; a loop therefore destroys and fetches anew in each
    // round.
    static TargetDataAccessor& Accessor() {
        TargetDataAccessor::Create();
        return *TargetDataAccessor::GetInstance();
    }

    /// Polls the getter as the menus do, until it answers.
    template <typename Getter>
    static auto Await(Getter getter) {
        // The record is kept from the very call that ended the wait. Calling the getter again
        // would not be the same, since the first call after an answer can have a side effect, such
        // as handing over the default opponent. After a timeout the result is null.
        decltype(getter()) record = nullptr;
        EXPECT_TRUE(test::WaitUntil([&] { return (record = getter()) != nullptr; }));
        return record;
    }

    // Declared first, so it is destroyed last of the three.
    test::NetworkedCabinet cabinet;
    common::ManualClock clock{std::chrono::system_clock::from_time_t(1'380'585'600)};
    Mode::MenuNetUtil menu;
};

// Follows one ghost all the way: a rival uploads a run, a second player finds it by level and
// area, selects it, and downloads its trail.
TEST_F(Targets, APlayersGhostChosenByLevelIsRacedWithItsCarRampAndTrail) {
    const std::uint32_t rival = Enter(kFirstCard, "ＲＩＶＡＬ");
    RecordRun("the rival's trail");
    // Level and area belong to the rival, so they are read before the second player replaces the
    // rival in GameInfo.
    const int level = Game().GetGhostLevel();
    const int area = GameInfo::GetTargetStageEntry(kTrailRamp).area;
    Enter(kSecondCard, "ＰＬＡＹＥＲ");

    TargetDataAccessor& accessor = Accessor();
    accessor.m_RootId = pb::GHOST_SELECT_BY_LEVEL;
    // The stall holds the answer back, which makes the null list and the running request certain
    // to be seen. Without it the reply could arrive before the two checks.
    cabinet.server->AddFault({.pathPrefix = "/resource/ghost_summary", .kind = rig::Fault::Kind::Stall});
    accessor.SendGhostSummary(level, area);
    EXPECT_EQ(accessor.GetGhostSummary(), nullptr) << "No list while its request runs";
    EXPECT_TRUE(TargetDataAccessor::IsRequesting());
    cabinet.server->ClearFaults();
    TargetGhostCarData* list = Await([&] { return accessor.GetRootList(); });
    ASSERT_EQ(accessor.m_ResultState, TargetDataAccessor::kResultOk);
    // Other cars may be in the list, so the rival is looked up by id. The value -1 means not
    // found, and the ASSERT after the loop stops the test before it is used as an index.
    int found = -1;
    for (int i = 0; i < list->GetEntryCount(); ++i) {
        found = list->GetCarID(i) == rival ? i : found;
    }
    ASSERT_GE(found, 0);
    EXPECT_STREQ(list->GetName(found), "ＲＩＶＡＬ");
    EXPECT_EQ(list->GetArea(found), area);

    // Selecting writes to three places: the opponent's slot 1 of the race cars, the target info
    // with the way it was chosen, and the accessor's own selection.
    list->Select(found);
    EXPECT_EQ(Game().GetRaceCarInfo(1).car.car_id(), rival);
    EXPECT_EQ(Game().GetTargetInfo().mOpponent_net_car_id, rival);
    EXPECT_EQ(Game().GetTargetInfo().mSelectMethod, pb::GHOST_SELECT_BY_LEVEL);
    EXPECT_EQ(accessor.GetSelectedGhost()->GetCarId(), rival);

    // RecordRun left the same trail in this buffer. Unless it is emptied, the last comparison
    // would pass without any download.
    Game().SetGhostBuffer({});
    accessor.SendGhostTrail(rival, area, false);
    ASSERT_NE(Await([&] { return accessor.GetTargetGhostTrail(); }), nullptr);
    EXPECT_EQ(accessor.m_ResultState, TargetDataAccessor::kResultOk);
    EXPECT_EQ(Game().GetRamp(), kTrailRamp);
    const auto buffer = Game().GetGhostBuffer();
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "the rival's trail");
}

// With a single player entered there is no friend to race, so the answer leads to a computer
// ghost. Its level must equal the player's.
TEST_F(Targets, WithoutFriendsTheDefaultOpponentIsAComputerGhostOfThePlayersLevel) {
    const std::uint32_t player = Enter(kFirstCard, "ＰＬＡＹＥＲ");
    TargetDataAccessor& accessor = Accessor();
    cabinet.server->AddFault({.pathPrefix = "/method/load_ghost_battle_info", .kind = rig::Fault::Kind::Stall});
    accessor.SendGhostBattleInfo(player, 1);
    EXPECT_EQ(accessor.GetGhostBattleInfo(), nullptr);
    cabinet.server->ClearFaults();
    ASSERT_NE(Await([&] { return accessor.GetGhostBattleInfo(); }), nullptr);
    EXPECT_EQ(accessor.m_def_Car_ok, 1);
    EXPECT_TRUE(accessor.m_def_Car.nonhuman);
    EXPECT_EQ(accessor.m_def_Car.ghostLevel, Game().GetGhostLevel());
    // The first getter after the answer handed it over, as a default opponent.
    EXPECT_EQ(Game().GetRaceCarInfo(1).car.name(), accessor.m_def_Car.car.name());
    EXPECT_EQ(Game().GetTargetInfo().mSelectMethod, pb::GHOST_SELECT_BY_LEVEL);
    // The reported method is kept apart from mSelectMethod: here the two hold different values for
    // the same opponent, so one can't stand in for the other.
    EXPECT_EQ(Game().GetTargetInfo().reportedMethod, 10);
    EXPECT_EQ(Game().GetRamp(), accessor.m_def_Car.ramp);

    // Only once for each request.
    Game().SetCarID(1, Mode::kNoCar);
    // The car id was just overwritten with kNoCar as a marker. A second hand-over would put the
    // opponent's id back, so the marker still being there shows that this call only read the
    // record.
    accessor.GetGhostBattleInfo();
    EXPECT_EQ(Game().GetCarID(1), Mode::kNoCar);
}

// Both failures end the wait with a list that is empty but not null. Only m_ResultState tells them
// apart: 404 gives kResultOk, 500 gives kResultFailed.
TEST_F(Targets, AFailedAnswerIsAnErrorButNotFoundIsAnEmptyList) {
    const std::uint32_t player = Enter(kFirstCard, "ＰＬＡＹＥＲ");
    struct Case {
        int status;
        int result;
    };
    for (const Case& c : {Case{404, TargetDataAccessor::kResultOk}, Case{500, TargetDataAccessor::kResultFailed}}) {
        // Removes the fault of the round before, so that the 404 rule can't answer the request
        // meant to get 500.
        cabinet.server->ClearFaults();
        cabinet.server->AddFault({.pathPrefix = "/resource/ghost_list", .status = c.status});
        TargetDataAccessor& accessor = Accessor();
        accessor.SendGhostList(player);
        const TargetGhostList* list = Await([&] { return accessor.GetGhostList(); });
        EXPECT_EQ(list->GetEntryCount(), 0) << c.status;
        EXPECT_EQ(accessor.m_ResultState, c.result) << c.status;
        // The next round needs a new accessor, or it could read the list and result state of this
        // one.
        TargetDataAccessor::Destroy();
    }
    cabinet.server->ClearFaults();
    cabinet.server->AddFault({.pathPrefix = "/method/load_ghost_battle_info", .status = 500});
    TargetDataAccessor& accessor = Accessor();
    accessor.SendGhostBattleInfo(player, 1);
    // The single record follows the same rule as the lists: a failure still answers a pointer, so
    // callers must look at m_ResultState or m_def_Car_ok before they use the car.
    ASSERT_NE(Await([&] { return accessor.GetGhostBattleInfo(); }), nullptr);
    EXPECT_EQ(accessor.m_ResultState, TargetDataAccessor::kResultFailed);
    EXPECT_EQ(accessor.m_def_Car_ok, 0);
}

TEST_F(Targets, AChallengeOffersTenOpponentsOfLevelsOneToTenInEitherLocaleFromAnEmptyAnswer) {
    Enter(kFirstCard, "ＰＬＡＹＥＲ");
    for (const int locale : {Sys::VersionInfo::KIND_JP, Sys::VersionInfo::KIND_EN}) {
        Sys::VersionInfo::GetInstance().SetLocaleKind(locale);
        // Abroad the challenge takes its computer ghosts from an additional table, which has to be
        // loaded before the request. The country check below holds for these ghosts.
        if (locale != Sys::VersionInfo::KIND_JP) {
            DefaultGhostManager::GetInstance()->loadJp(DefaultGhostManager::kJpPath);
        }
        TargetDataAccessor& accessor = Accessor();
        accessor.m_RootId = pb::GHOST_CHALLENGE;
        // The arguments are a region and that region less one, as the later challenge tests derive
        // them: 13 and 12.
        accessor.SendGhostSummaryForChallenge(13, 12);
        const TargetGhostCarData* list = Await([&] { return accessor.GetRootList(); });
        ASSERT_EQ(list->GetEntryCount(), 10) << locale;
        // In a challenge, count stays at the number of ghosts in the server's answer, while
        // GetEntryCount gives the ten on offer. Here nothing was answered, so all ten are computer
        // ghosts.
        EXPECT_EQ(list->count, 0);
        // Level n sits at index n - 1, so level 1 is item 0 and level 10 is item 9.
        for (int level = 1; level <= 10; ++level) {
            const TargetGhost_Car_data& entry = *list->GetItem(level - 1);
            EXPECT_EQ(entry.ghostLevel, level) << locale;
            EXPECT_TRUE(entry.nonhuman);
            EXPECT_GE(entry.area, 0);
            EXPECT_LT(entry.area, 10);
            if (locale != Sys::VersionInfo::KIND_JP) {
                EXPECT_EQ(entry.car.country(), "JPN");
            }
        }
        // The server keeps the requests of both rounds; back() is the one just sent.
        const auto query = cabinet.server->GetReceived("/resource/ghost_summary").back().uri;
        EXPECT_NE(query.find(locale == Sys::VersionInfo::KIND_JP ? "foreign=0" : "foreign=1"), std::string::npos)
            << query;
        TargetDataAccessor::Destroy();
    }
}

TEST_F(Targets, QueriesCarryTheTrailIdInTwoWordsAndAllRegionsAbroadAs99) {
    TargetDataAccessor& accessor = Accessor();
    // The id is split into a low word 5 and a high word 1, and goes out as one number: 1 *
    // 4294967296 + 5 = 4294967301. Swapped words would give 5 * 4294967296 + 1 instead.
    accessor.SendGhostTrailById(7, 5, 1);
    Await([&] { return accessor.GetTargetGhostTrail(); });
    EXPECT_NE(cabinet.server->GetReceived("/resource/ghost_trail").back().uri.find("4294967301"), std::string::npos);

    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_EN);
    // Region 0 asks for every region, and with KIND_EN set it is sent as 99.
    accessor.SendCarSummaryByRegion(0);
    accessor.SendCarSummaryByRegionLevel(5, 3);  // Dropped: a search runs.
    Await([&] { return accessor.GetCarSummaryByRegion(); });
    // Exactly one search must have reached the server. A second would mean that the call made
    // during the first was sent or queued.
    const auto searches = cabinet.server->GetReceived("/resource/car_summary");
    ASSERT_EQ(searches.size(), 1U);
    EXPECT_NE(searches.back().uri.find("region_id=99"), std::string::npos) << searches.back().uri;
}

// A request may outlive the accessor that sent it. IsRequesting is static and stays true after
// Destroy, which the fixture's destructor relies on when it waits.
TEST_F(Targets, AnAccessorDestroyedWhileItsRequestIsOutIsNotReached) {
    cabinet.server->AddFault({.pathPrefix = "/resource/ghost_list", .kind = rig::Fault::Kind::Stall});
    Accessor().SendGhostList(3);
    TargetDataAccessor::Destroy();
    EXPECT_TRUE(TargetDataAccessor::IsRequesting());
    TargetDataAccessor& next = Accessor();
    EXPECT_FALSE(TargetDataAccessor::IsRequesting()) << "A new accessor forgets the old one's requests";
    // The list is not null although the old request is still stalled, since the new accessor has
    // none of its own running.
    ASSERT_NE(next.GetGhostList(), nullptr);
    // Sets the failure by hand so that the next send shows itself: it resets the state to
    // kResultOk, whereas a dropped send would leave the failure standing.
    next.m_ResultState = TargetDataAccessor::kResultFailed;
    cabinet.server->ClearFaults();
    next.SendGhostList(4);
    EXPECT_EQ(next.m_ResultState, TargetDataAccessor::kResultOk) << "The kind was free to send again";
    ASSERT_NE(Await([&] { return next.GetGhostList(); }), nullptr);
    EXPECT_EQ(next.GetGhostList()->GetEntryCount(), 0);
}

TEST_F(Targets, AGhostListIsPaddedToTenWithComputerCopiesOnFreeAreas) {
    const std::uint32_t rival = Enter(kFirstCard, "ＲＩＶＡＬ");
    RecordRun("trail");
    const int area = GameInfo::GetTargetStageEntry(kTrailRamp).area;
    TargetDataAccessor& accessor = Accessor();
    accessor.SendGhostList(rival);
    TargetGhostList* list = Await([&] { return accessor.GetGhostList(); });
    ASSERT_EQ(list->GetEntryCount(), 1);
    // A copy, not a reference, so the comparisons below use the entry as it was before the
    // padding.
    TargetGhost_Car_data templateEntry = *list->GetItem(0);
    accessor.SetGhostListDummy(templateEntry);
    ASSERT_EQ(list->GetEntryCount(), 10);
    EXPECT_EQ(list->count, 10);
    // A set drops duplicates, so ten members from ten entries prove that no two share an area.
    std::set<int> areas;
    for (int i = 0; i < 10; ++i) {
        const TargetGhost_Car_data& entry = *list->GetItem(i);
        areas.insert(entry.area);
        // The real ghost keeps index 0, and the nine copies behind it are marked as computer
        // ghosts.
        EXPECT_EQ(entry.nonhuman, i > 0);
        if (i > 0) {
            const Mode::AreaEntry range = GameInfo::GetAreaEntry(entry.area);
            // A copy's ramp must lie within its own area, both ends included, and its last play
            // must be strictly earlier than that of the real ghost.
            EXPECT_GE(entry.ramp, range.firstRamp);
            EXPECT_LE(entry.ramp, range.lastRamp);
            EXPECT_LT(entry.car.last_played_at(), templateEntry.car.last_played_at());
        }
    }
    EXPECT_EQ(areas.size(), 10U);
    EXPECT_EQ(*areas.begin(), 0);
    EXPECT_TRUE(areas.contains(area));
}

TEST_F(Targets, MenuTextsAreBoundedAndFollowTheirThresholds) {
    std::string text;
    struct Case {
        // The makers listed here share one signature, so a row can name any of them. They also
        // share one string, so each result is compared before the next call can replace it.
        const char* (*make)(std::string&, int);
        int value;
        const char* expected;
    };
    // The rows sit on both sides of each threshold. A search count is exact up to 10000 and reads
    // "Over" from 10001, while a data number already takes its plus sign at 10000; 1500000 is
    // capped at 990000. For shops, 48 and 49 give the same names as 12 and 13, and 50 is past the
    // end.
    const Case cases[] = {
        {TargetText::MakeSearchCountText, -1, ""},
        {TargetText::MakeSearchCountText, 10000, "10000 found"},
        {TargetText::MakeSearchCountText, 10001, "Over 10000 found"},
        {TargetText::MakeDataNumberText, 9999, "Hits: 9999"},
        {TargetText::MakeDataNumberText, 10000, "Hits: 10000+"},
        {TargetText::MakeDataNumberText, 1500000, "Hits: 990000+"},
        {TargetText::MakeSearchCountTenThousandText, 1500000, "990000+ found"},
        {TargetText::MakeStickerCountText, 1, ""},
        {TargetText::MakeStickerCountText, 1000, "x999"},
        {TargetText::GetPrefectureShopText, 12, "Shops of Tokyo"},
        {TargetText::GetPrefectureShopText, 13, "Shops of Kanagawa"},
        {TargetText::GetPrefectureShopText, 11, "Shops of Chiba"},
        {TargetText::MakeDigitNumberText, 120, "１２０"},
        {TargetText::GetPrefectureShopText, 48, "Shops of Tokyo"},
        {TargetText::GetPrefectureShopText, 49, "Shops of Kanagawa"},
        {TargetText::GetPrefectureShopText, 50, ""},
        {TargetText::GetPrefectureName, 0, "北海道"},
        {TargetText::GetPrefectureName, 47, "東京"},
        {TargetText::GetPrefectureName, -1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.make(text, c.value), c.expected) << c.value;
    }
    // A text whose conversion meets the wrong argument stays as it is.
    EXPECT_STREQ(TargetText::MakeAreaNameText(text, "ＲＩＶＡＬ", 0), "C1ＲＩＶＡＬ's ghost");
    // Area 0 puts "C1" before the name; 10 is one past the last area, so the prefix is left out.
    EXPECT_STREQ(TargetText::MakeAreaNameText(text, "x", 10), "x's ghost");
    EXPECT_STREQ(TargetText::MakeDateWeekdayText(text, 2013, 10, 1, "Tue", 8, 5), "2013/10/01 (Tue) 08:05");

    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_EN);
    // With KIND_EN set, 99 shows the given name and 98 gives an empty text.
    EXPECT_STREQ(TargetText::MakeRegionText(text, "Tokyo", 98), "");
    EXPECT_STREQ(TargetText::MakeRegionText(text, "Tokyo", 99), "Tokyo");
    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);
    EXPECT_STREQ(TargetText::MakeRegionText(text, "東京", 13), "東京");
}

TEST_F(Targets, TablesOfAreasAndDressUpSteps) {
    auto& version = Sys::VersionInfo::GetInstance();
    // The content level lives in a singleton and the fixture does not restore it, so the test
    // saves it here and puts it back itself.
    const int stored = version.GetStoredContentLevel();
    version.SetContentLevel(0);
    EXPECT_EQ(GetAvailableAreaCount(), 6);
    // Positions and area ids differ: at content level 0 the last of six positions, 5, holds area
    // 7. Position 6 is past the end and answers 0, which is also a valid area id, so callers must
    // check the count first.
    EXPECT_EQ(GetAvailableAreaID(5), 7);
    EXPECT_EQ(GetAvailableAreaID(6), 0);
    version.SetContentLevel(5);
    EXPECT_EQ(GetAvailableAreaCount(), 10);
    version.SetContentLevel(stored);

    Mode::UserData user = Game().GetUserData();
    // A step needs a block from 1 to 10 and a clear count the table covers: blocks 0 and 11 and
    // clear count 5 all give 0. Only the first tuple names its type; the others take it from
    // there.
    for (const auto& [clears, block, step] : {std::tuple{4, 10, 15}, {4, 0, 0}, {0, 1, 1}, {5, 3, 0}, {2, 11, 0}}) {
        user.target.mRg_Clear_Count = clears;
        user.target.mCompletedBlockNum = block;
        Game().SetUserData(user);
        EXPECT_EQ(GetDressUpPartStep(), step) << clears << " " << block;
    }
}

TEST(MakerModels, EachModelOfEachMakerTakesItsPlaceAmongThoseOfferedAtTheContentLevel) {
    struct Row {
        int contentLevel;
        int carNumber;  ///< Car id minus 2, or 0.
    };
    // The outer index is the maker id, so the empty entry keeps maker 5 in its place. Within a
    // maker the rows stand in menu order, each with the lowest content level that offers it.
    const std::vector<std::vector<Row>> makers = {
        {{3, 15},
         {0, 16},
         {0, 4},
         {0, 9},
         {0, 12},
         {0, 0},
         {0, 2},
         {0, 3},
         {0, 11},
         {0, 10},
         {0, 7},
         {0, 6},
         {0, 13},
         {0, 14}},
        {{5, 24}, {0, 25}, {0, 23}, {0, 19}, {0, 21}, {0, 17}, {0, 22}, {0, 18}},
        {{0, 38}, {0, 36}, {0, 34}, {0, 27}, {0, 33}, {0, 31}, {0, 29}, {0, 35}, {0, 37}},
        {{0, 42}, {0, 47}, {0, 45}, {0, 39}, {0, 44}, {0, 41}, {0, 46}, {0, 48}},
        {{4, 62}, {5, 61}, {3, 63}, {0, 60}, {0, 49}, {0, 52}, {0, 53}, {0, 54}, {0, 50}, {0, 55}, {0, 59}, {0, 57}},
        {},
        {{1, 69}, {0, 68}, {0, 67}},
        {{3, 72}, {2, 73}, {0, 70}},
    };
    for (int maker = 0; maker < static_cast<int>(makers.size()); ++maker) {
        for (const int contentLevel : {0, 3, 5}) {
            int position = 0;
            for (const Row& row : makers[maker]) {
                const int model = getCarModel(row.carNumber == 0 ? 0 : row.carNumber + 2);
                // Hidden models answer -1 and take no place. For maker 4 at content level 3, cars
                // 62 and 61 give -1 and car 63 gets place 0; at level 5 the three get 0, 1 and 2.
                const int expected = row.contentLevel > contentLevel ? -1 : position++;
                EXPECT_EQ(GetCarIDFromMaker(maker, model, contentLevel), expected)
                    << "maker " << maker << " car " << row.carNumber << " content level " << contentLevel;
            }
        }
    }
    // Maker 5 has no models, and -1 and 8 are out of range. Model 17 is offered by maker 0 at this
    // content level, so it is the maker that gets refused.
    for (const int maker : {-1, 5, 8}) {
        EXPECT_EQ(GetCarIDFromMaker(maker, getCarModel(17), 5), -1) << maker;
    }
}

}  // namespace

namespace {

TEST_F(Targets, TheRootListFollowsTheWayOfChoosingAndTheMenusMemoryOutlivesTheAccessor) {
    const std::uint32_t player = Enter(kFirstCard, "ＰＬＡＹＥＲ");
    TargetDataAccessor& accessor = Accessor();
    accessor.m_RootId = pb::GHOST_SELECT_BY_LEVEL;
    EXPECT_EQ(accessor.GetRootList(), accessor.GetGhostSummary());
    // The crown list takes precedence over m_RootId, which still says selection by level here.
    accessor.SetCrownListSelected(1);
    EXPECT_EQ(accessor.GetRootList(), &accessor.GetCrownList());
    EXPECT_EQ(accessor.GetCrownList().GetEntryCount(), GetAvailableAreaCount());

    cabinet.server->AddFault({.pathPrefix = "/method/load_revenges", .kind = rig::Fault::Kind::Stall});
    accessor.m_RootId = pb::GHOST_SELECT_FROM_REVENGES;
    accessor.SendRevenges(player);
    EXPECT_EQ(accessor.GetSelectedGhost(), &accessor.m_def_Car) << "No list while its request runs";
    cabinet.server->ClearFaults();
    EXPECT_NE(Await([&] { return accessor.GetRevenges(); }), nullptr);

    // The memory is reached without an accessor and survives Destroy, so a menu can return to its
    // old position. MenuDataReset is what clears it.
    TargetMenuMemory::Get() = {.rootId = pb::GHOST_SELECT_FROM_REVENGES, .position = 3};
    TargetDataAccessor::Destroy();
    EXPECT_EQ(TargetMenuMemory::Get().rootId, pb::GHOST_SELECT_FROM_REVENGES);
    TargetDataAccessor::MenuDataReset();
    EXPECT_EQ(TargetMenuMemory::Get().rootId, TargetMenuMemory::kNone);
    EXPECT_EQ(TargetMenuMemory::Get().position, TargetMenuMemory::kNone);
}

}  // namespace

namespace {

// Counts the levels set to take a computer ghost whatever the server answers.
int CountForced() {
    const auto& levels = ChallengeGhostSelected::GetInstance().levels;
    return static_cast<int>(std::ranges::count_if(levels, [](const auto& level) { return level.forcedDefault; }));
}

// More losses force more levels: 1 at none, 2 at two, 6 at three. At five the whole challenge
// turns to computer ghosts through m_bDefaultChallenge, and no single level is marked any more.
TEST_F(Targets, ConsecutiveLossesDecideHowManyLevelsTakeAComputerGhost) {
    Enter(kFirstCard, "ＰＬＡＹＥＲ");
    for (const auto& [losses, forced, isDefault] :
         {std::tuple{0, 1, false}, {2, 2, false}, {3, 6, false}, {5, 0, true}}) {
        Mode::UserData user = Game().GetUserData();
        user.challenge.RgConsecutiveLosses = losses;
        Game().SetUserData(user);
        TargetDataAccessor& accessor = Accessor();
        accessor.m_RootId = pb::GHOST_CHALLENGE;
        accessor.SendGhostSummaryForChallenge(1, 0);
        const TargetGhostCarData* list = Await([&] { return accessor.GetRootList(); });
        EXPECT_EQ(list->GetEntryCount(), 10) << losses;
        EXPECT_EQ(CountForced(), forced) << losses;
        EXPECT_EQ(accessor.m_bDefaultChallenge, isDefault) << losses;
        TargetDataAccessor::Destroy();
    }
}

TEST_F(Targets, AChallengeOffersAnotherPlayersGhostButNeverThePlayersOwn) {
    const std::uint32_t rival = Enter(kFirstCard, "ＲＩＶＡＬ");
    RecordRun("trail");
    const int level = Game().GetGhostLevel();
    const auto region = static_cast<int>(Game().GetRaceCarInfo(0).car.region_id());
    // Runs one whole challenge for whoever is entered now and answers the car offered at the
    // rival's level. It destroys its accessor, so that the second call starts anew.
    const auto challenge = [&] {
        TargetDataAccessor& accessor = Accessor();
        accessor.m_RootId = pb::GHOST_CHALLENGE;
        accessor.SendGhostSummaryForChallenge(region, region - 1);
        const std::uint32_t offered = Await([&] { return accessor.GetRootList(); })->GetCarID(level - 1);
        TargetDataAccessor::Destroy();
        return offered;
    };
    // The rival is still the player here, and the uploaded ghost matches region and level, so
    // being the player's own is what keeps it out.
    EXPECT_NE(challenge(), rival) << "The player's own ghost";
    Enter(kSecondCard, "ＰＬＡＹＥＲ");
    const std::uint32_t offered = challenge();
    // With the test's seeds the one computer level is another.
    EXPECT_FALSE(ChallengeGhostSelected::GetInstance().levels[static_cast<size_t>(level - 1)].forcedDefault);
    EXPECT_EQ(offered, rival);
}

TEST_F(Targets, AfterTooManyLossesAChallengeIgnoresPlayersGhosts) {
    Enter(kFirstCard, "ＲＩＶＡＬ");
    RecordRun("trail");
    const int level = Game().GetGhostLevel();
    const auto region = static_cast<int>(Game().GetRaceCarInfo(0).car.region_id());
    Enter(kSecondCard, "ＰＬＡＹＥＲ");
    Mode::UserData user = Game().GetUserData();
    // Four losses are already enough for the default challenge.
    user.challenge.RgConsecutiveLosses = 4;
    Game().SetUserData(user);
    TargetDataAccessor& accessor = Accessor();
    accessor.m_RootId = pb::GHOST_CHALLENGE;
    accessor.SendGhostSummaryForChallenge(region, region - 1);
    const TargetGhostCarData* list = Await([&] { return accessor.GetRootList(); });
    // One ghost in the answer proves that the rival's was there to be used. Without this check an
    // empty answer would pass the rest of the test as well.
    ASSERT_EQ(list->count, 1) << "The rival's ghost was in the answer";
    EXPECT_TRUE(accessor.m_bDefaultChallenge);
    EXPECT_TRUE(list->GetItem(level - 1)->nonhuman);
    EXPECT_EQ(ChallengeGhostSelected::GetInstance().levels[static_cast<size_t>(level - 1)].seen, 0);
}

}  // namespace
