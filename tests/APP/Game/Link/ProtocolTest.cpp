// The link's rules, one cabinet at a time.
#include <cmath>

#include "APP/Game/Link/NetMgr.h"
#include "APP/Game/Link/Protocol/AttractSync.h"
#include "APP/Game/Link/Protocol/CourseDecision.h"
#include "APP/Game/Link/Protocol/EventMode.h"
#include "APP/Game/Link/Protocol/VersusMatch.h"
#include "APP/Game/Link/VSNetCommon.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/GameSetting.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using namespace k529::protobuf;
using namespace Mode;
using namespace std::chrono_literals;

// Runs the link's rules in memory: the messages other cabinets would have sent are written
// straight into m_link.shop, a rule is called, and the outcome is read from m_link, a Course, a
// PlaceInfo or NetManager. The cabinet under test has pcbId 1, so Peer(0) is one with a lower
// number.
class LinkProtocol : public test::SystemFixture {
protected:
    LinkProtocol() {
        m_link.pcbId = 1;
        // A message's index is its pcbId, so the list has to reach kTerminalPcbId itself, hence
        // the + 1. Slots that a test leaves alone hold default messages.
        m_link.shop.messages.resize(kTerminalPcbId + 1);
    }
    // Members are destroyed after this body has run, so GameInfo is finalized while the clock it
    // was given still exists.
    ~LinkProtocol() override { GameInfo::Finalize(); }

    Message& Peer(int pcbId) { return m_link.shop.messages[pcbId]; }

    // Replaces the whole PlaceInfo: a field not named here is back at its default after each call.
    void BeCabinet(CabinetKind kind, BatchSettingState state = GID_BATCH_ATTRACT) {
        PlaceInfo place;
        place.kind = kind;
        place.mBatchSettingState = state;
        m_info.SetPlaceInfo(place);
    }

    // Has to stay above m_info: members are initialised in order of declaration, and
    // GameInfo::Initialize is handed this clock.
    common::ManualClock m_clock;
    GameInfo& m_info = GameInfo::Initialize(m_clock);
    Link::LinkState m_link;
    // The fixed seed makes the draws the same on every run, so a test can expect an exact set of
    // outcomes.
    Sys::Utility::Random m_random = Sys::Utility::Random::CreateSeeded(INT32_MIN, INT32_MAX, 7);
};

// Cabinets 0 and 1 wish for areas 1 and 7, one vote each. Cabinet 2's wish for area 3 must never
// come out, because the member list passed below is {0, 1}.
TEST_F(LinkProtocol, ATieOfRunAreasIsDrawn) {
    Peer(0).mutable_course()->set_run_area_id(1);
    Peer(1).mutable_course()->set_run_area_id(7);
    Peer(2).mutable_course()->set_run_area_id(3);
    std::set<std::pair<int, int>> outcomes;
    // A hundred draws are enough, with this seed, for each allowed pair to turn up. The set drops
    // repeats, so the comparison shows both that nothing is missing and that nothing else was
    // drawn.
    for (int draw = 0; draw < 100; ++draw) {
        Course course;
        Link::DecideRunArea(m_link.shop, {0, 1}, m_random, course);
        outcomes.insert({course.run_area_id(), course.start_ramp_id()});
    }
    // The start ramp is drawn to suit the area: area 1 comes with ramp 4 or 5, area 7 with 22.
    EXPECT_EQ(outcomes, (std::set<std::pair<int, int>>{{1, 4}, {1, 5}, {7, 22}}));
}

// Cabinet 1 keeps assist on throughout, so a course without assist in the second row shows that
// one cabinet's refusal is enough. The distance follows cabinet 0's car: car 5 raises it from 8 to
// 10 at the same tuning.
TEST_F(LinkProtocol, TheBestCarSetsTheDistanceAndAssistTakesEverybody) {
    const struct {
        unsigned carId, tuning;
        int assist;
        float distance;
    } cases[] = {{0, 20, 1, 8.0f}, {5, 20, 0, 10.0f}, {0, 21, 1, 13.0f}};
    Peer(1).mutable_course()->set_assist(1);
    for (const auto& row : cases) {
        Peer(0).mutable_car()->set_car_id(row.carId);
        Peer(0).mutable_car()->set_tune_power(10);
        // Power is fixed at 10 and handling takes the rest, so the two add up to row.tuning: 10 +
        // 10 = 20 still gives 8.0, while 10 + 11 = 21 gives 13.0.
        Peer(0).mutable_car()->set_tune_handling(row.tuning - 10);
        Peer(0).mutable_course()->set_assist(row.assist);
        Course course;
        Link::DecideConditions(m_link.shop, {0, 1}, m_random, course);
        EXPECT_EQ(course.dist_base(), row.distance);
        EXPECT_EQ(course.assist(), row.assist);
    }
}

// Cabinet 0 leads with a choice full of values out of range. They have to be gone before the
// course is adopted, and the follower must still move through both decisions.
TEST_F(LinkProtocol, AHostileLeaderCannotPlantBadValues) {
    Link::VersusMatch match(m_link, 1);
    Peer(0).mutable_information()->set_mode_state(ModeState_Vs_Setting);
    Peer(0).mutable_information()->set_vs_rank_list("09x1" + std::string(1300, '1'));
    Peer(0).mutable_information()->set_bgm(105);
    Course& course = *Peer(0).mutable_course();
    course.set_run_area_id(10);
    course.set_start_ramp_id(-1);
    course.set_timezone(2);
    course.set_dist_base(NAN);
    course.set_dist_num(1e9f);
    course.set_dist_rnd(1.5f);
    Link::RemoveBadValues(Peer(0));

    match.Scan();
    for (const int state : {ModeState_Vs_DecideRunArea, ModeState_Vs_DecideTimezone}) {
        // The state is set by hand, which puts the match straight into each of the two waits
        // without playing the states between them.
        m_link.modeState = state;
        m_link.waiting = true;
        match.Step();
        EXPECT_EQ(m_link.modeState, state + 1);
    }
    // ShortDebugString prints the fields that are set, so this one comparison also shows what is
    // absent: the run area, the time zone, the music, the NaN and the 1e9. A dist_rnd of 1.5
    // passes, and the long rank list has come down to one 0 and one 1.
    EXPECT_EQ(m_link.own.ShortDebugString(),
              R"(course { player_no: -1 player_max: 1 dist_rnd: 1.5 } information { vs_rank_list: "01" })");
}

// Promotion holds up Movie_Sync and Title holds up Logo_Sync, but a peer at Movie does not hold up
// Logo_Sync. The first two rows differ in the peer's event mode alone, which is enough to end the
// wait.
TEST_F(LinkProtocol, OnlyALaggardOfTheSameHalfAndOutsideAnEventHoldsTheShowUp) {
    const struct {
        int own;
        k529::protobuf::ModeState other;
        int event;
        bool waits;
    } cases[] = {
        {ModeState_Attract_Movie_Sync, ModeState_Attract_Promotion, 0, true},
        {ModeState_Attract_Movie_Sync, ModeState_Attract_Promotion, 1, false},
        {ModeState_Attract_Movie_Sync, ModeState_Attract_Event_Wait, 0, false},
        {ModeState_Attract_Movie_Sync, ModeState_Attract_Logo, 0, false},
        {ModeState_Attract_Logo_Sync, ModeState_Attract_Title, 0, true},
        {ModeState_Attract_Logo_Sync, ModeState_Attract_Movie, 0, false},
    };
    for (const auto& row : cases) {
        Peer(0).mutable_information()->set_mode_state(row.other);
        Peer(0).mutable_drive_cabinet_state()->set_event_mode(row.event);
        m_link.modeState = row.own;
        // Set again for each row, because a row that does not hold the show up leaves it false.
        m_link.waiting = true;
        Link::StepAttract(m_link, false);
        EXPECT_EQ(m_link.waiting, row.waits) << row.own << " " << row.other;
    }
}

// The terminal's batch setting is the yardstick, and a drive has to match it in distance as well
// as in event mode. The steps build on one another, so their order matters.
TEST_F(LinkProtocol, EventSettingsMustAgreeWithTheTerminal) {
    // A shop without any messages counts as no link; one with nothing but default messages counts
    // as linked, with the event off.
    EXPECT_EQ(Link::CheckEventModes({}), kEventConnectionNoLink);
    EXPECT_EQ(Link::CheckEventModes(m_link.shop), kEventConnectionOff);
    Peer(0).mutable_drive_cabinet_state()->set_event_mode(1);
    EXPECT_EQ(Link::CheckEventModes(m_link.shop), kEventConnectionInconsistent);

    BatchSetting& batch = *Peer(kTerminalPcbId).mutable_batch_setting();
    batch.set_event_mode(1);
    batch.set_event_mode_dist(1);
    batch.set_event_mode_count(1);
    // The event mode agrees by now, but the terminal asks for the event's distance and cabinet 0
    // has not reported it.
    EXPECT_EQ(Link::CheckEventModes(m_link.shop), kEventConnectionInconsistent);
    Peer(0).mutable_drive_cabinet_state()->set_event_mode_dist(1);
    EXPECT_EQ(Link::CheckEventModes(m_link.shop), kEventConnectionOn);

    PlaceInfo place;
    Link::DecideEventMode(m_link, place);
    EXPECT_EQ(place.eventMode, 0) << "the only seat is taken";
    // Without a count there is no limit to the seats, so cabinet 1 gets in although cabinet 0 is
    // in the event already.
    batch.clear_event_mode_count();
    Link::DecideEventMode(m_link, place);
    EXPECT_TRUE(place.IsEventMode() && place.eventDoubleDistance);
    Peer(kTerminalPcbId).Clear();
    // The same place is passed again, so the call has to switch off what the last one switched on,
    // not just leave it unset.
    Link::DecideEventMode(m_link, place);
    EXPECT_FALSE(place.IsEventMode() || place.eventDoubleDistance);
}

TEST_F(LinkProtocol, TheTerminalCountsAnEventOnce) {
    using namespace Sys::BookKeep;
    const auto bookKeep = Manager::Initialize(true);
    bookKeep->OpenFiles();
    ASSERT_TRUE(RunFramesUntil([&] { return bookKeep->Load(); }));
    // Fields not named take their defaults. The event is of kind 2 with a count of 3, which picks
    // one item of each group in the range below.
    Sys::Setting::GameSetting::GetInstance().Set({.mEventMode = Sys::Setting::kEventOn2, .mEventModeCount = 3});
    Link::CountEvent();
    Link::CountEvent();
    for (int16_t id = TTOpe::kEventsOn1; id <= TTOpe::kEventsOfFour; ++id) {
        // The bool on the right is compared as a number: 1 for the two items that fit the setting,
        // 0 for the rest. A second CountEvent that counted again would give 2.
        EXPECT_EQ(bookKeep->GetItem(kTTOpe, id).GetCount(kTotal),
                  id == TTOpe::kEventsOn2 || id == TTOpe::kEventsOfThree);
    }
    Manager::Finalize();
}

TEST_F(LinkProtocol, ReportsGoOutOnceASecondAndAlwaysInABatchSetting) {
    const auto manager = NetManager::GetInstance();
    // A reference, so it shows the message as each Update leaves it.
    const Message& own = manager->GetOwnMessage();
    BeCabinet(CabinetKind::Drive);
    m_info.SetIcCardVenderSetting(true);
    m_clock.Advance(1s);
    manager->Update();
    EXPECT_EQ(own.drive_cabinet_state().vender_state(), 2) << "no cards in the stacker";
    manager->Update();
    // The clock has not moved since the last report, so the new message goes without one.
    EXPECT_FALSE(own.has_drive_cabinet_state());

    BeCabinet(CabinetKind::Terminal);
    manager->Update();
    EXPECT_FALSE(own.has_batch_setting());
    // The clock still stands, so it is the batch setting state, not the passing of a second, that
    // brings this report.
    BeCabinet(CabinetKind::Terminal, GID_BATCH_SETTING);
    manager->Update();
    EXPECT_EQ(own.batch_setting().sync_time(), m_clock.UtcSeconds());
    EXPECT_FALSE(own.batch_setting().has_clock_offset());
}

TEST_F(LinkProtocol, AReceiverForgetsThePreviousPlayersCar) {
    const auto manager = NetManager::GetInstance();
    Message developer;
    developer.mutable_car()->set_car_id(77);
    // The merged values last for one Update: the next own message no longer carries car 77.
    NetMgr::GetInstance().MergeSendMessage(developer);
    manager->Update();
    Message received = manager->GetOwnMessage();
    EXPECT_TRUE(received.IsInitialized());
    EXPECT_EQ(received.car().car_id(), 77u);

    manager->Update();
    // MergeFrom copies fields that are set and leaves the others as they were. The own message
    // must therefore carry car_id 0 explicitly, or a receiver would go on showing 77.
    received.MergeFrom(manager->GetOwnMessage());
    EXPECT_EQ(received.car().car_id(), 0u);
}

TEST_F(LinkProtocol, TheOwnCarCarriesTheDriversNameOrTheGuestsWithoutOne) {
    const auto manager = NetManager::GetInstance();
    for (const char* name : {"", "Ann"}) {
        SCOPED_TRACE(name);
        UserData user = m_info.GetUserData();
        user.name = name;
        m_info.SetUserData(user);
        manager->Update();
        EXPECT_EQ(manager->GetOwnMessage().car().name(), *name != '\0' ? name : "ＧＵＥＳＴ");
        // Written into the room of the last report's, whole.
        EXPECT_EQ(manager->GetOwnMessage().car().team_name(), "ＴＲＥＬＶＯ");
    }
}

// Without a link no peer ever answers, so each wait of the match has to end on this cabinet's own
// account. The calls follow a match from the challenge to the next one.
TEST_F(LinkProtocol, ACabinetWithoutALinkDecidesAlone) {
    const auto manager = NetManager::GetInstance();
    VSNetCommon versus;
    EXPECT_FALSE(manager->SetRunArea(3));
    EXPECT_TRUE(versus.IsAssist());

    manager->SetModeState(ModeState_Vs_NewChallenger);
    versus.SetRace(true);
    versus.SetBusy(false);
    EXPECT_TRUE(versus.IsNewChallenger());
    versus.SetVSStart(true);
    versus.setSelInnerMode(7);
    EXPECT_EQ(manager->GetModeState(), ModeState_Vs_SyncEntry);

    versus.setSelInnerMode(kVSInnerDecideTimezone);
    manager->Update();
    EXPECT_FALSE(manager->HasReadMessages());
    EXPECT_EQ(manager->GetModeState(), ModeState_Vs_Setting);
    EXPECT_EQ(versus.GetDistBase(), 8.0f);
    EXPECT_TRUE(manager->IsMemberLost());
    // There is no opponent to ask, so the lookup gives the failure value.
    EXPECT_EQ(versus.GetOpponentIntData(0, "car.model"), -1);

    versus.setContinueFlag(true);
    manager->Update();
    EXPECT_TRUE(versus.IsSyncVSInnerMode());
    EXPECT_EQ(manager->GetModeState(), ModeState_Vs_Allow);
}

// Plain lookups in a message passed in, so no fixture is needed. A value of -5 comes back as it
// is, but -1 is also the answer of each failing row.
TEST(LinkLookup, FailuresAreValuesAndOnlyWrongPathsAreLogged) {
    Message message;
    message.mutable_car()->set_title(12);
    message.mutable_car()->set_name("Ann");
    message.mutable_course()->set_dist_base(8.0f);
    message.set_vs_ok(-5);
    const struct {
        const char* path;
        int value;
        const char* logged;
    } cases[] = {
        {"car.title", 12, ""},
        {"vs_ok", -5, ""},
        {"car.model", -1, ""},
        {"information.nonsense", -1, ""},
        {"", -1, "GetIntData(): fatal error:  not found"},
        {"car.boot.size", -1, "error: boot.size not found"},
        {"course.dist_base", -1, "illiegal type(dist_base)"},
        {"car.team_sticker", -1, "illiegal type(team_sticker)"},
        {"vs_ok.x", -1, "illiegal type(vs_ok.x)"},
    };
    for (const auto& row : cases) {
        const std::string log =
            test::CaptureLog([&] { EXPECT_EQ(NetMgr::Impl::GetIntData(message, row.path), row.value); });
        // Exactly one line where a text is expected, none otherwise. This is what tests the silent
        // rows, since finding an empty text in the log below succeeds whatever was logged.
        EXPECT_EQ(std::ranges::count(log, '\n'), *row.logged != '\0') << row.path;
        EXPECT_NE(log.find(row.logged), std::string::npos) << log;
    }
    EXPECT_EQ(NetMgr::Impl::GetFloatData(message, "course.dist_base"), 8.0f);
    EXPECT_EQ(NetMgr::Impl::GetStrData(message, "car.name"), "Ann");
    EXPECT_EQ(test::CaptureLog([&] { EXPECT_EQ(NetMgr::Impl::GetStrData(message, "car.title"), ""); }), "");
}

}  // namespace
