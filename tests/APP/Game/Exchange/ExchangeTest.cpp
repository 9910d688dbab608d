/*
 * Runs the menus' network steps against a real test server and checks both what the server
 * received and what the game holds afterwards. MenuNetUtil starts a step by name and NetService
 * carries its calls; both have to be updated every frame until the step reaches its sync point.
 * Loaded answers reach the player's data only through ApplyLoadedCar, and results go out from that
 * data with RECORD or K058. Booting again clears the cabinet's side but not the server's records,
 * which is how the tests show that something was saved.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "APP/Game/Exchange/MenuNetUtil.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Exchange/Requests.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/System/Protobuf/message.pb.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"
#include "tests/APP/Network/Fixture/ServerCall.h"
#include "tests/Support/TestSupport.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;

constexpr char kOtherSerial[] = "280810000009";
constexpr const char* kAllSteps[] = {"K042", "K051", "K052", "K052LOCK", "K053", "K053AFT", "K054", "K055",  "K057",
                                     "K058", "K061", "K071", "K081",     "K083", "K091",    "K112", "RECORD"};

const CardIdentity kCard{.chipId = "C0FFEE", .accessCode = "12345678901234567890"};
const CardIdentity kFriendsCard{.chipId = "F00D", .accessCode = "98765432109876543210"};

class Exchange : public ::testing::Test {
protected:
    Exchange() { Boot(); }
    // The service goes first, since its updates write into the game's state, such as the network
    // status.
    ~Exchange() override {
        NetService::Finalize();
        GameInfo::Finalize();
    }

    static GameInfo& Game() { return GameInfo::GetInstance(); }
    static const UserData& User() { return Game().GetUserData(); }
    static NetService& Service() { return *NetService::GetInstance(); }

    /// Starts a cabinet afresh, and registers it.
    void Boot(const std::string& serial = test::kDriveSerial) {
        // A new menu object drops the parameters and answers of the earlier run, so the card has
        // to be put back after it.
        menu = MenuNetUtil();
        menu.GetParameters().card = kCard;
        NetService::Finalize();
        GameInfo::Initialize(clock);
        // The old service and game state are replaced before this start, and a service instance
        // must exist after it, as the next line uses it through a plain dereference.
        cabinet.Start(serial);
        Service().RegisterSystemInfo();
        EXPECT_EQ(Await(&NetService::IsSystemInfoRequested), ESystemState_OK);
    }

    // Updates the service until the given state leaves Checking, then returns what it became. A
    // timeout fails the test and still returns, so the caller sees Checking.
    static ESystemState Await(ESystemState (NetService::*getState)() const) {
        EXPECT_TRUE(test::WaitUntil([&] {
            Service().Update();
            return (Service().*getState)() != ESystemState_Checking;
        }));
        return (Service().*getState)();
    }

    /// True when the step did not fail. Each frame the framework pumps the service before the menus run.
    bool Run(const char* step) {
        // Starts the step and runs frames until its sync point. A step that never gets there fails
        // the test through the wait, apart from the result, which only tells whether the
        // connection failed.
        menu.Start(step, -1);
        EXPECT_TRUE(test::WaitUntil([&] {
            Service().Update();
            menu.Update();
            return menu.IsSyncPoint();
        }));
        return !menu.IsConnectionErr();
    }

    // Reads the card's player, creates a car and loads it, in that order, then applies the answer
    // to the game. A failed ASSERT leaves only this helper, and the calling test goes on.
    void EnterWithNewCar() {
        ASSERT_TRUE(Run("K051"));
        menu.GetParameters().newCar = {
            .carId = 19, .color = 2, .makerId = 1, .manualTransmission = true, .name = "ＫＡＩ"};
        ASSERT_TRUE(Run("K054"));
        ASSERT_TRUE(Run("K055"));
        ApplyLoadedCar(Game(), menu.GetLoadCarResponse());
    }

    void EnterAfterRestart() {
        Boot();
        ASSERT_TRUE(Run("K051"));
        // The new cabinet knows nothing of the car, so its id has to come from the server's answer
        // before K053 can load it.
        ASSERT_EQ(menu.GetCarCount(), 1);
        menu.GetParameters().carId = menu.GetLoadUserResponse().cars(0).car_id();
        ASSERT_TRUE(Run("K053"));
        ApplyLoadedCar(Game(), menu.GetLoadCarResponse());
    }

    /// Stores the outcome of a race and saves it.
    void Race(PlayMode mode, const std::function<void(UserData&)>& outcome) {
        UserData user = User();
        // The race part is replaced before the outcome runs, so an outcome can still change it, as
        // the retired time attack does. Each call adds 12 to the odometer.
        user.race = {.mOdometer = user.race.mOdometer + 12, .mFinished = true};
        outcome(user);
        Game().SetUserData(user);
        Game().SetDevModeKind(mode);
        ASSERT_TRUE(Run("RECORD"));
    }

    void WinCrown() {
        // Stage 22 and the trail are what the ghost registration sends later: ramp 22, which lies
        // in area 7, and the trail's bytes.
        Game().SetTargetStage(22);
        Game().SetGhostBuffer(common::AsBytes("my trail"));
        Race(PlayMode::Target, [](UserData& user) {
            user.DressUpLv = 3;
            user.target = {
                .mResult = 500, .mGrabbedCrown = true, .mRg_Play_Count = 1, .mRg_Win_Count = 1, .mZolt_Coin = 3};
            user.target.mRg_Progress[49] = 2;
        });
    }

    template <typename Request>
    Request LastReceived(const std::string& method) {
        // Takes the newest request for the method. The empty check comes before back(), and a
        // failure is noted but still returns a request.
        const auto received = cabinet.server->GetReceived("/method/" + method);
        Request request;
        EXPECT_TRUE(!received.empty() && request.ParseFromString(received.back().content)) << method;
        return request;
    }

    pb::GameMode LastSavedMode() { return LastReceived<pb::SaveGameResultRequest>("save_game_result").game_mode(); }

    test::NetworkedCabinet cabinet;
    // Moved by hand, so waits on game time cost no real time. The game state that was given it is
    // finalised in the destructor's body, before this member goes.
    common::ManualClock clock;
    MenuNetUtil menu;
};

TEST_F(Exchange, RegistrationBringsTheShopAndItsCalendar) {
    pb::RegisterSystemInfoResponse calendar;
    calendar.set_error(pb::ERR_SUCCESS);
    calendar.set_succession_close_at(1000);
    // Has to be on the server before Boot, as the calendar arrives with the registration; the
    // constructor's own boot came too early for it.
    cabinet.server->Publish(calendar);
    Boot();
    EXPECT_FALSE(Game().GetNetworkStatus().GetOfflineMode());
    EXPECT_TRUE(Game().IsSuccessionClosed());
    EXPECT_EQ(Game().GetPlaceInfo().GetPlaceID(), "JPN0001");
    EXPECT_EQ(Game().GetPlaceInfo().shopName.View(), "Bayside Arcade");
    EXPECT_STREQ(Game().GetPlaceInfo().GetRegionName(), "東京");

    Service().LoadPlaceList();
    // A second request while the first is still running must not fetch the list twice; the server
    // sees one.
    Service().LoadPlaceList();
    EXPECT_EQ(Await(&NetService::GetPlaceListState), ESystemState_OK);
    EXPECT_EQ(Service().GetPlaceRegions(), std::set<uint32_t>({13}));
    EXPECT_EQ(cabinet.server->GetReceived("/resource/place_list").size(), 1u);
}

TEST_F(Exchange, PingsFollowTheLine) {
    cabinet.server->Stop();
    Service().Ping();
    EXPECT_EQ(Await(&NetService::GetPingState), ESystemState_NG);
    EXPECT_TRUE(Service().GetPingError());
    EXPECT_FALSE(Game().GetNetworkStatus().IsOnline());

    cabinet.RestartServer();
    Service().Ping();
    EXPECT_EQ(Await(&NetService::GetPingState), ESystemState_OK);
    EXPECT_TRUE(Game().GetNetworkStatus().IsOnline());

    // The server is up but refuses this request. The state becomes NG as after a lost line, yet
    // the cabinet must stay online.
    Service().UpdateUserLock(404, 0);
    EXPECT_EQ(Await(&NetService::GetUserLockState), ESystemState_NG);
    EXPECT_TRUE(Game().GetNetworkStatus().IsOnline()) << "a refusal came over the line";
}

TEST_F(Exchange, TheServiceLooksACardsPlayerUpWithoutCarsOrCreatingOne) {
    EnterWithNewCar();
    Service().RequestLoadUser(kCard);
    EXPECT_EQ(Await(&NetService::GetLoadUserState), ESystemState_OK);
    EXPECT_EQ(Service().GetLoadUserResponse().error(), pb::ERR_SUCCESS);
    EXPECT_TRUE(Service().GetLoadUserResponse().has_user_id());
    const auto request = LastReceived<pb::LoadUserRequest>("load_user");
    EXPECT_TRUE(request.max_cars() == 0 && !request.create_user());

    cabinet.server->Stop();
    Service().RequestLoadUser(kCard);
    EXPECT_EQ(Await(&NetService::GetLoadUserState), ESystemState_NG);
    EXPECT_FALSE(Service().GetLoadUserResponse().has_user_id()) << "nothing is kept of an unanswered request";
}

TEST_F(Exchange, AFailedFileListIsFetchedAgainLater) {
    cabinet.server->AddFault({.pathPrefix = "/resource/file_list", .count = 1});
    Service().updateFileList();
    EXPECT_TRUE(test::WaitUntil([&] {
        Service().Update();
        // Each pass moves the clock on by a minute, so the wait before the next try runs out
        // quickly. The fault hits one request only, which makes two in all.
        clock.Advance(std::chrono::minutes(1));
        return Service().GetFileListState() == ESystemState_OK;
    }));
    EXPECT_EQ(cabinet.server->GetReceived("/resource/file_list").size(), 2u);
}

TEST_F(Exchange, AStoryWinSurvivesARestart) {
    EnterWithNewCar();
    EXPECT_EQ(User().setting, CarSetting{.transmission = true});
    EXPECT_FALSE(menu.GetParameters().searchCode.empty());
    Race(PlayMode::Story, [](UserData& user) {
        user.tuning.power = 1;
        user.tutorials = pb::TUTORIAL_STORY;
        user.classInfo.mClassID = 46;
        user.titles.current.code = 3;
        user.setting.volume = 1;
        user.dressUp.wing = 2;
        // Four bits in 0xF agree with the count of 4. Bit 38 lies beyond 32 bits, so the lost
        // races must travel as a 64-bit value to come back whole.
        user.story = {.TuneUpPoint = 60, .PlayCount = 1, .ClearBits = 0xF, .ClearCount = 4, .LoseBits = 1ull << 38};
    });
    EXPECT_EQ(LastSavedMode(), pb::MODE_STORY);
    // A copy, because User() refers to the game's state, which the restart replaces.
    const UserData saved = User();

    EnterAfterRestart();
    EXPECT_TRUE(User().cardPlay);
    EXPECT_EQ(std::tuple(Game().GetCarID(0), User().name.View()), std::tuple(19, "ＫＡＩ"));
    // The tune-up level is the sum of power and handling, here 1 + 0, and the odometer shows the
    // one race of 12.
    EXPECT_EQ(std::tuple(User().tuning.power, User().TuneUpLv, User().race.mOdometer), std::tuple(1, 1, 12));
    EXPECT_EQ(std::tuple(User().classInfo.mClassID, User().titles.current.code, User().tutorials),
              std::tuple(46, 3, 1));
    EXPECT_EQ(User().setting, saved.setting);
    EXPECT_EQ(User().dressUp, saved.dressUp);
    const StoryPlayInfo& story = User().story;
    EXPECT_EQ(std::tuple(story.ClearBits, story.LoseBits, story.TuneUpPoint), std::tuple(0xF, 1ull << 38, 60));
    EXPECT_FALSE(story.IsLockBit(4));
}

TEST_F(Exchange, ATimeAttackEntersTheRankingsUnlessItWasGivenUp) {
    EnterWithNewCar();
    Race(PlayMode::TimeAttack, [](UserData& user) {
        // The two sections add up to the whole time, 50000 + 150000 = 200000.
        user.timeAttack = {.mTime = 200000, .mCourse = 13, .mSectionTime = {50000, 150000}};
    });
    EXPECT_EQ(LastSavedMode(), pb::MODE_TIME_ATTACK);
    // The earlier time is still in the user's data, so the retired flag alone has to keep it out
    // of the request.
    Race(PlayMode::TimeAttack, [](UserData& user) { user.race.mRetired = true; });
    EXPECT_FALSE(LastReceived<pb::SaveGameResultRequest>("save_game_result").has_ta_result());

    EnterAfterRestart();
    // Both races count for the distance, the given-up one too: 12 + 12.
    EXPECT_EQ(User().race.mOdometer, 24);
    Game().SetCourse(13);
    ASSERT_TRUE(Run("K081"));
    const TimeAttackInfo& info = Game().GetTimeAttackInfo();
    EXPECT_EQ(std::tuple(info.wholeRanking[0], info.modelRanking[0], info.personalBest),
              std::tuple(200000, 200000, 200000));
    EXPECT_EQ(info.personalBestSections[1], 150000);
    EXPECT_FALSE(Game().GetPlayFlags().rankingFailed);

    ASSERT_TRUE(Run("K057"));
    EXPECT_EQ(Service().GetLoadGameHistoryResponse().ta_records_size(), 1);
    Service().LoadRanking();
    EXPECT_EQ(Await(&NetService::GetRankingState), ESystemState_OK);
    EXPECT_EQ(Service().GetRankingList(pb::RANKING_TA_OSAKA).top_records_size(), 1);

    // A failed answer, and then one without a record, keep the ranking of the last good answer.
    cabinet.server->Stop();
    Service().LoadRanking();
    EXPECT_EQ(Await(&NetService::GetRankingState), ESystemState_NG);
    EXPECT_EQ(Service().GetRankingList(pb::RANKING_TA_OSAKA).top_records_size(), 1);
    // Removed while the server is down, so that it starts again without records and its good
    // answer holds no ranking entry.
    std::filesystem::remove(cabinet.directory.Path() / "server/game.db");
    cabinet.RestartServer();
    Service().LoadRanking();
    EXPECT_EQ(Await(&NetService::GetRankingState), ESystemState_OK);
    EXPECT_EQ(Service().GetRankingList(pb::RANKING_TA_OSAKA).top_records_size(), 1);
}

TEST_F(Exchange, AVersusRaceAndAChangeOfLooksSurviveARestart) {
    EnterWithNewCar();
    Race(PlayMode::Versus, [](UserData& user) {
        user.battle = {.mVS_Play_Count = 1, .StarCount = 3, .StarCountMax = 4, .mVS_Cool_or_Wild = -1};
    });
    EXPECT_EQ(LastSavedMode(), pb::MODE_VS_BATTLE);
    EXPECT_EQ(static_cast<int>(menu.GetStep()), 15);
    UserData repainted = User();
    repainted.dressUp.customColor = 5;
    repainted.hp600Count = 1;
    Game().SetUserData(repainted);
    // Looks changed outside a race are saved by this step; the RECORD above went out before the
    // repaint.
    ASSERT_TRUE(Run("K058"));

    EnterAfterRestart();
    const BattleRecord& battle = User().battle;
    EXPECT_EQ(std::tuple(battle.StarCount, battle.StarCountMax, battle.mVS_Cool_or_Wild), std::tuple(3, 4, -1));
    EXPECT_EQ(std::tuple(User().dressUp.customColor, User().hp600Count), std::tuple(5, 1));
}

TEST_F(Exchange, ATargetRaceSavesItsTrailAndSurvivesLosingIt) {
    EnterWithNewCar();
    WinCrown();
    EXPECT_EQ(LastSavedMode(), pb::MODE_GHOST_BATTLE);
    const auto trail = LastReceived<pb::RegisterGhostTrailRequest>("register_ghost_trail");
    EXPECT_EQ(std::tuple(trail.trail(), trail.ghost().area(), trail.ghost().ramp()), std::tuple("my trail", 7, 22));

    // The ghost trail now fails to register, yet RECORD must still succeed, as WinCrown asserts.
    cabinet.server->AddFault({.pathPrefix = "/method/register_ghost_trail"});
    WinCrown();

    EnterAfterRestart();
    // Each win sets the coins to 3 rather than adding to them, so after two wins the total is
    // still 3.
    EXPECT_EQ(std::tuple(User().target.mZolt_Coin, User().DressUpLv, User().challenge.RgProgress[49]),
              std::tuple(3, 3, 2));
}

TEST_F(Exchange, OfTwoCabinetsOneGetsTheCrown) {
    EnterWithNewCar();
    WinCrown();
    // Copied, since the boots below clear the user's data while the server still knows the car as
    // the crown's holder.
    const uint32_t holder = User().netCarId;
    const auto tryLock = [&] {
        Service().TryLockGhost(holder, 7);
        return Await(&NetService::GetGhostLockState);
    };
    EXPECT_EQ(tryLock(), ESystemState_OK);

    Boot(kOtherSerial);
    ASSERT_TRUE(Run("K042"));
    EXPECT_TRUE(Service().IsCrownLocked(holder, 7));
    EXPECT_FALSE(Service().IsCrownCar(holder, 6));
    EXPECT_EQ(Service().GetCrownCar(7).name(), "ＫＡＩ");
    // None means that another cabinet has the crown, as opposed to NG for a call that failed,
    // which is checked at the end.
    EXPECT_EQ(tryLock(), ESystemState_None);

    Boot();
    // The lock belongs to the cabinet that took it, so after a restart under the same serial it is
    // granted again.
    EXPECT_EQ(tryLock(), ESystemState_OK);
    Service().FlushGhostLock();
    // The release reaches the server in its own time, so the crown list is loaded again until the
    // lock has gone from it.
    ASSERT_TRUE(test::WaitUntil([&] { return Run("K042") && !Service().IsCrownLocked(holder, 7); }));
    Boot(kOtherSerial);
    EXPECT_EQ(tryLock(), ESystemState_OK);

    cabinet.server->AddFault({});
    EXPECT_EQ(tryLock(), ESystemState_NG);
}

TEST_F(Exchange, ACardGivenAReadyTunedCarMakesItsNextNewCarWith600HorsepowerOnce) {
    // A player whose plays have earned a ready-tuned car to give away...
    EnterWithNewCar();
    UserData giver = User();
    giver.hp600Count = 1;
    Game().SetUserData(giver);
    // K058 stores the earned right on the server, and the K051 after it reads it back from there
    // rather than from the game.
    ASSERT_TRUE(Run("K058"));
    ASSERT_TRUE(Run("K051"));
    ASSERT_EQ(menu.GetLoadUserResponse().hp600_count(), 1u);
    const uint32_t giverId = menu.GetLoadUserResponse().user_id();

    // ...gives it at the terminal to a friend's new card.
    Boot();
    pb::LoadUserRequest registration;
    registration.set_card_chip_id(kFriendsCard.chipId);
    registration.set_access_code(kFriendsCard.accessCode);
    registration.set_create_user(true);
    // Sent straight to the server without the menu, in place of the terminal. It creates the
    // friend's player, whose id the grant needs.
    test::ServerCall<pb::LoadUserResponse> registered(registration);
    ASSERT_FALSE(registered.Error());
    pb::GrantCarRightRequest grant;
    grant.set_user_id(giverId);
    grant.set_target_user_id(registered.response.user_id());
    test::ServerCall<pb::GrantCarRightResponse> granted(grant);
    ASSERT_FALSE(granted.Error());
    ASSERT_EQ(granted.response.error(), pb::ERR_SUCCESS);

    menu.GetParameters().card = kFriendsCard;
    ASSERT_TRUE(Run("K051"));
    EXPECT_TRUE(menu.GetLoadUserResponse().has_hp600_car());
    PlayFlags flags = Game().GetPlayFlags();
    // With this flag set, K054 asks for the ready-tuned car instead of an ordinary one, as the
    // request's method shows below.
    flags.hp600CardUsed = true;
    Game().SetPlayFlags(flags);
    menu.GetParameters().newCar = {.carId = 19, .color = 2, .makerId = 1, .name = "ＭＩＫＡ"};
    ASSERT_TRUE(Run("K054"));
    EXPECT_EQ(LastReceived<pb::CreateCarRequest>("create_car").method(), pb::CAR_HP600);
    ASSERT_TRUE(Run("K055"));
    ApplyLoadedCar(Game(), menu.GetLoadCarResponse());
    // Power 10 and handling 10 give the 600 horsepower and a tune-up level of 20.
    const SettingInfo& tuning = User().tuning;
    EXPECT_EQ(std::tuple(tuning.power, tuning.handling, tuning.horsePower, User().TuneUpLv),
              std::tuple(10, 10, 600, 20));

    // The gift is used up: the card holds it no longer, and the server refuses a second one.
    ASSERT_TRUE(Run("K051"));
    EXPECT_FALSE(menu.GetLoadUserResponse().has_hp600_car());
    EXPECT_FALSE(Run("K054"));
}

TEST_F(Exchange, ALockedPlayerIsTurnedAwayElsewhereUntilUnlocked) {
    EnterWithNewCar();
    ASSERT_TRUE(Run("K052LOCK"));
    Boot(kOtherSerial);
    // The step itself succeeds, as a refusal for a locked player is an answer and not a connection
    // error. The result's flag tells the two apart.
    EXPECT_TRUE(Run("K051"));
    EXPECT_TRUE(menu.GetResult().userLocked);
    EXPECT_GT(menu.GetLoadUserResponse().unlock_at(), Game().GetTime());
    EXPECT_FALSE(User().cardPlay);

    // Boots under the serial that took the lock, which is why the player is let in here while the
    // other cabinet turns them away.
    EnterAfterRestart();
    Game().SetDefault();
    ASSERT_TRUE(Run("K052"));
    Boot(kOtherSerial);
    EXPECT_TRUE(Run("K112"));
    EXPECT_FALSE(menu.GetResult().userLocked);
    EXPECT_TRUE(menu.GetLoadUserResponse().has_quilcard_am_id());
}

TEST_F(Exchange, ARefusedSaveIsNotDoneButARefusedCardIsAnAnswer) {
    EnterWithNewCar();
    pb::LoadUserResponse user;
    user.set_error(pb::ERR_USER_LOCKED);
    user.set_num_of_owned_cars(0);
    user.set_tutorials(0);
    pb::UpdateUserLockResponse other;  // Of the same shape as every answer that only says whether it was done.
    other.set_error(pb::ERR_USER_LOCKED);
    const struct {
        const char* step;
        const char* path;
        std::string body;
        bool failed;
    } cases[] = {
        {"RECORD", "/method/save_game_result", other.SerializeAsString(), true},
        {"K058", "/method/update_car", other.SerializeAsString(), true},
        {"K052", "/method/update_user_lock", other.SerializeAsString(), true},
        {"K051", "/method/load_user", user.SerializeAsString(), false},
        {"K112", "/method/load_user", user.SerializeAsString(), false},
    };
    for (const auto& [step, path, body, failed] : cases) {
        // Without this the faults of earlier rows would still be in place and could answer for
        // this one.
        cabinet.server->ClearFaults();
        // Status 200 makes the call itself succeed, so the refusal is found only in the answer's
        // body.
        cabinet.server->AddFault({.pathPrefix = path, .status = 200, .body = body});
        Game().SetDevModeKind(PlayMode::Story);
        // Run gives true when a step did not fail, hence the negation. Saves count as failed when
        // refused and card look-ups do not, but userLocked is set for both.
        EXPECT_EQ(!Run(step), failed) << step;
        EXPECT_TRUE(menu.GetResult().userLocked) << step;
    }
}

TEST_F(Exchange, AStepStartedAgainIsNotAnsweredByTheCallBeforeIt) {
    EnterWithNewCar();
    cabinet.server->AddFault({.pathPrefix = "/method/load_user", .kind = rig::Fault::Kind::Stall});
    menu.Start("K051", -1);
    // The server must already hold the stalled call before the next step starts, so that two calls
    // are really out at once.
    ASSERT_TRUE(test::WaitUntil([&] { return !cabinet.server->GetReceived("/method/load_user").empty(); }));
    ASSERT_TRUE(Run("K055"));
    const uint32_t carId = menu.GetLoadCarResponse().car().car_id();
    EXPECT_EQ(Await(&NetService::GetGameHistoryState), ESystemState_OK);  // Leaves only the stalled call out.

    Sys::Network::Stop();  // Fails the stalled call, and returns once its closure has run.
    // A few frames give the late failure its chance to arrive. It belongs to the abandoned K051
    // and must not touch the step, the loaded car or the last error of K055.
    for (int frame = 0; frame < 3; ++frame) {
        Service().Update();
        menu.Update();
    }
    EXPECT_EQ(menu.GetStep(), MenuNetUtil::Step::K055);
    EXPECT_TRUE(menu.IsSyncPoint());
    EXPECT_FALSE(menu.IsConnectionErr());
    EXPECT_EQ(menu.GetLoadCarResponse().car().car_id(), carId);
    EXPECT_FALSE(Game().GetNetworkStatus().GetLastError());
}

TEST_F(Exchange, WithoutTheServerEveryStepReachesItsSyncPoint) {
    EnterWithNewCar();
    Game().SetDevModeKind(PlayMode::Story);
    cabinet.server->Stop();
    for (const char* step : kAllSteps) {
        // Each step fails but still ends; one that hung would be caught by the wait inside Run.
        EXPECT_FALSE(Run(step)) << step;
    }
    EXPECT_TRUE(Game().GetPlayFlags().rankingFailed);
    EXPECT_FALSE(Run("K999"));

    // The server is still stopped, so from here the steps can succeed only by doing without it.
    Game().GetNetworkStatus().SetOfflineMode(true);
    for (const char* step : kAllSteps) {
        EXPECT_TRUE(Run(step)) << step;
    }

    // A guest has nothing to save.
    Game().GetNetworkStatus().SetOfflineMode(false);
    // Turns the player into a guest. The line is open again but the server still down, so success
    // below means that nothing was sent.
    Game().SetDefault();
    menu.ClearResponses();
    Game().SetDevModeKind(PlayMode::Story);
    EXPECT_TRUE(Run("RECORD"));
    EXPECT_TRUE(Run("K052"));
}

TEST_F(Exchange, EventNamesComeFromTheLinkByRank) {
    pb::Message message;
    ResetCar(*message.mutable_car());
    message.mutable_car()->set_name("ＡＢＣＤＥＦＧ");
    message.mutable_drive_cabinet_state()->set_event_mode(1);
    message.mutable_information()->set_mode_state(pb::ModeState_Vs_RaceEnd);

    PlaceInfo place;
    place.eventMode = 1;
    // A player of rank 2 fills names[2] and makes the count 1. Rank 4 has no place in the list, so
    // the count falls to 0 and the entry goes back to kNoName.
    for (const auto& [rank, count] : {std::pair(2, 1), {4, 0}}) {
        message.mutable_information()->set_vs_rank(rank);
        ASSERT_TRUE(test::WaitUntil([&] {
            // Posted anew on each pass, as a message takes some time to arrive over the link.
            Sys::Network::PostMessage(message);
            place.UpdateEventNames();
            return place.nameCount == count;
        }));
        // Only the first five of the seven characters are kept.
        EXPECT_EQ(place.names[2].View(), count > 0 ? "ＡＢＣＤＥ" : PlaceInfo::kNoName);
    }
}

}  // namespace
}  // namespace Mode
