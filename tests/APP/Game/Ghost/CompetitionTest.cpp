/*
 * Drives the ghost competition manager with responses built in memory and checks the phase, texts
 * and user data it reports. The timetable and user-data tests use the fixture's own manager
 * object, while the new-play and record tests create the singleton, which the fixture's destructor
 * takes down. Time comes from the test clock, so phase, break and remaining-time text follow from
 * the registered schedule and the moment the clock is moved to. The last two tests go through the
 * resource object, for script records and date texts.
 */
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Game/Ghost/Competition/Info/InfoFiles.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Protobuf/service.pb.h"
#include "tests/APP/Game/Ghost/GhostTest.h"

namespace {

namespace pb = k529::protobuf;

// Destroy runs after every test, also after those that never call Create, so it has to cope with
// there being no singleton. It runs before m_manager is destroyed, because a destructor's body
// comes before its members' destruction.
class Competition : public test::GhostTest {
protected:
    Competition() { test::UseData({}); }
    ~Competition() override { GhostCompetitionTargetMgr::Destroy(); }

    GhostCompetitionTargetMgr m_manager;
};

TEST_F(Competition, TheClockWalksThroughTheTimetable) {
    // Before a schedule is registered there is no phase, and the text is a fixed placeholder
    // rather than null.
    EXPECT_EQ(m_manager.GetCompetitionStates(), kCompetitionNone);
    EXPECT_STREQ(m_manager.GetRemainTimeText(), "Dummy");

    pb::RegisterSystemInfoResponse response;
    pb::GhostCompetitionSchedule& schedule = *response.mutable_competition_schedule();
    schedule.set_qualifying_period_start_at(kStart + 3600);
    schedule.set_qualifying_period_close_at(kStart + 100'000);
    schedule.set_competition_start_at(kStart + 200'000);
    schedule.set_competition_close_at(kStart + 208'000);
    schedule.set_competition_end_at(kStart + 300'000);
    // Periods of 3000 seconds and breaks of 600 make a cycle of 3600 seconds from the
    // competition's start. The first break therefore runs from 200,000 + 3000 = 203,000 up to
    // 203,600.
    schedule.set_length_of_period(3000);
    schedule.set_length_of_interval(600);
    m_manager.SetRegisterSystemInfoResponse(response);

    // Seconds count from kStart. The time left is divided down and one is added: at 3600 there are
    // 96,400 seconds to the close, one whole day, so the text says 2 days; exactly 3600 seconds
    // left gives 2 hours. The margin moves the phase on early: 300 seconds before a close it
    // already gives the next one, 600 seconds before it does not. The last row fits a cycle that
    // runs on after the end: 100,000 modulo 3600 is 2800, which is 200 seconds before a break.
    const struct {
        int second, phase, withMargin;
        bool interval, intervalSoon, closesSoon;
        const char* text;
    } moments[] = {
        {3599, 1, 1, false, false, false, "Starts 2013/10/01 at 9:00"},
        {3600, 2, 2, false, false, false, "Days left: 2"},
        {100'000 - 86399, 2, 2, false, false, false, "Hours left: 24"},
        {100'000 - 3600, 2, 2, false, false, false, "Hours left: 2"},
        {100'000 - 600, 2, 2, false, false, false, "Less than an hour left"},
        {100'000 - 300, 2, 3, false, false, true, "Less than an hour left"},
        {100'000, 3, 3, false, false, false, ""},
        {200'000, 4, 4, false, false, false, "Hours left: 3"},
        {202'400, 4, 4, false, false, false, "A break begins soon"},
        {202'999, 4, 4, false, true, false, "A break begins soon"},
        {203'000, 4, 4, true, true, false, "Hours left: 2"},
        {207'700, 4, 5, false, false, false, "Less than an hour left"},
        {208'000, 5, 5, false, false, false, ""},
        {300'000, 6, 6, false, true, false, ""},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.second);
        // Advance takes a step, not a target, so the step is worked out from the clock's present
        // time. The rows must stay in ascending order, or the step would be negative.
        m_clock.Advance(std::chrono::seconds(kStart + moment.second - m_clock.UtcSeconds()));
        EXPECT_EQ(m_manager.GetCompetitionStates(), moment.phase);
        EXPECT_EQ(m_manager.GetCompetitionStatesWithMargin(), moment.withMargin);
        EXPECT_EQ(m_manager.IsIntervalTime(false), moment.interval);
        EXPECT_EQ(m_manager.IsIntervalTimeSoon(), moment.intervalSoon);
        EXPECT_EQ(m_manager.GetCompetitionStatesTestInterval(), moment.closesSoon);
        EXPECT_STREQ(m_manager.GetRemainTimeText(), moment.text);
    }
}

TEST_F(Competition, TheNextPlayerHasTheirOwnCarAndOnlyWhatWasKeptIsRead) {
    pb::LoadUserResponse user;
    user.add_cars()->set_car_id(11);
    user.add_cars()->set_car_id(22);
    user.add_car_states()->set_competition_state(static_cast<pb::GhostCompetitionParticipantState>(3));
    m_manager.SetLoadUserResponse(user, 0);
    // Only two cars exist, so index 2 is out of range and the call leaves the data of car 0 in
    // place, which is why the state is still 3.
    m_manager.SetLoadUserResponse(user, 2);
    EXPECT_EQ(m_manager.GetCompetitionCarStates(), 3);
    // Car 22 has no entry in car_states. Its state must then be 1 and not the 3 left over from the
    // first car.
    m_manager.SetLoadUserResponse(user, 1);
    EXPECT_EQ(m_manager.GetCompetitionCarId(), 22);
    EXPECT_EQ(m_manager.GetCompetitionCarStates(), 1);

    pb::LoadGhostCompetitionInfoResponse info;
    info.set_error(pb::ERR_SUCCESS);
    info.set_closed(true);
    // Both lists are longer than what is kept: 200 results are cut to 150, and 200 parameters to
    // 128.
    info.mutable_top_results()->Resize(200, 5);
    info.mutable_parameters1()->Resize(200, 0.5f);
    m_manager.SetLoadGhostCompetitionInfoResponse(info);
    EXPECT_EQ(m_manager.GetLGCIR_TopResult().size(), 150u);
    // The response never set a braking point, and -1 marks that.
    EXPECT_EQ(m_manager.GetLGCIR_BrakingPoint(), -1);
    // No timetable is registered here, so the break can come only from the response's closed flag.
    // Passing true gives the answer without that flag.
    EXPECT_TRUE(m_manager.IsIntervalTime(false));
    EXPECT_FALSE(m_manager.IsIntervalTime(true));
    // Plate n sets bit n - 1: plate 1 gives 0x00000001 and plate 32 gives 0x80000000. Plates 0 and
    // 33 have no bit in the 32-bit mask and must be ignored, not shifted or wrapped.
    for (const int plate : {0, 1, 32, 33}) {
        m_manager.AddEarnedNamePlate(plate);
    }
    EXPECT_EQ(m_manager.GetEarnedNamePlateBits(), 0x80000001u);

    m_manager.ResetUserData();
    EXPECT_TRUE(m_manager.GetLGCIR_TopResult().empty());
    EXPECT_EQ(m_manager.GetEarnedNamePlateBits(), 0u);
    // The parameters keep their fixed length of 128 through a reset, unlike the results, which
    // become empty.
    EXPECT_EQ(m_manager.GetLGCIR_Parameters1().size(), 128u);
}

TEST_F(Competition, EveryNewPlayForgetsThePreviousPlayersCarAndKeepsTheTimetable) {
    ASSERT_TRUE(GhostCompetitionTargetMgr::Create());
    // Connecting puts the singleton within reach of GameInfo. Without it the SetDefault call below
    // would not clear the manager's user data.
    GhostCompetitionTargetMgr::Connect(Mode::GameInfo::GetInstance().GetLinks());
    GhostCompetitionTargetMgr& manager = *GhostCompetitionTargetMgr::GetInstance();
    pb::RegisterSystemInfoResponse registration;
    registration.mutable_competition_schedule()->set_competition_id(3);
    manager.SetRegisterSystemInfoResponse(registration);
    pb::LoadUserResponse user;
    user.add_cars()->set_car_id(11);
    user.add_car_states()->set_competition_state(static_cast<pb::GhostCompetitionParticipantState>(3));
    manager.SetLoadUserResponse(user, 0);
    ASSERT_EQ(manager.GetCompetitionCarId(), 11);

    Mode::GameInfo::GetInstance().SetDefault();
    EXPECT_EQ(manager.GetCompetitionCarId(), 0);
    EXPECT_EQ(manager.GetCompetitionCarStates(), GhostCompetitionTargetMgr::kNotParticipated);
    // The registration at start-up is the only one: the next play still knows its timetable.
    EXPECT_TRUE(manager.HasCompetitionSchedule());
    EXPECT_EQ(manager.GetCompetitionSchedule().competition_id, 3);
}

TEST_F(Competition, RecordsAreHeldToTheFirstOnesCounts) {
    // The script counts i from 0, so the first record declares 2 textures and 1 award of each
    // kind. Later records declare more, such as 1,000,002 textures for i = 1, and the first one's
    // counts must win or huge lists would be read.
    test::WriteFile(ConventionInfoFile::kPath, R"(
        function GetConventionInfo(i)
            return { ConventionID = i + 1, ConventionMaxNum = 3, ConventionTextureNum = 2 + i * 1e6,
                     isTexture = { 2, true }, RaceTypeID = i * 4, EliminationAwardMaxNum = 1 + i, FinalAwardMaxNum = 1,
                     EliminationAwardPatternID = { 7, 8, 9 }, FinalAwardPatternID = { 5 } }
        end)");
    ConventionInfoFile file;
    file.LoadConventionInfoFile();
    // Two entries are kept, as the first record says. The number 2 reads as true, while the Lua
    // boolean true reads as false.
    EXPECT_EQ(file.GetConventionInfo(2)->isTexture, (std::vector{true, false}));
    // ConventionMaxNum is 3, so indices 0 to 2 exist and 3 gives null.
    EXPECT_EQ(file.GetConventionInfo(3), nullptr);

    ASSERT_TRUE(GhostCompetitionTargetMgr::Create());
    // A second Create while the singleton exists returns false.
    EXPECT_FALSE(GhostCompetitionTargetMgr::Create());
    auto& resource = *GhostCompetitionTargetMgr::GetResource();
    const ConventionDispInfo& convention = *resource.GetConventionDispInfo(2);
    // One elimination pattern and one final pattern are taken, 7 and 5, although the script lists
    // three elimination patterns.
    EXPECT_EQ(convention.awardPatterns, (std::vector{7, 5}));
    EXPECT_STREQ(convention.nameText, "Neon Cup");
    EXPECT_EQ(convention.raceTypeText, nullptr);

    // Neither the missing plate script nor the missing pictures hold anybody up.
    EXPECT_STREQ(resource.GetNamePlateDispInfo(0)->nameText, "Standard");
    EXPECT_EQ(resource.GetNamePlateDispInfo(1), nullptr);
    resource.LoadConventionResource(kCompetitionLoadMenu, 1);
    // A picture that cannot be loaded must still end the load; it then shows as the index for no
    // texture.
    EXPECT_TRUE(test::WaitUntil([&] { return !resource.IsLoading(); }));
    EXPECT_EQ(resource.GetConventionTextureIndex(0, 1), 0x7F000000u);
}

TEST_F(Competition, ScheduleTexts) {
    auto& resource = *GetGhostCompetitionTargetResource();
    // kStart is 08:00 local time on 1 October 2013, so five hours later is 13:00. Four days and 90
    // seconds later is 08:01 on the 5th, the seconds being dropped.
    const std::time_t from = kStart + 5 * 3600;
    const std::time_t to = kStart + 4 * 86400 + 90;
    EXPECT_STREQ(resource.MakeScheduleText(6, true, &from, &to), "2013/10/01 (Tue) 13:00 - 2013/10/05 (Sat) 08:01");
    EXPECT_STREQ(resource.MakeScheduleText(2, false, &from, nullptr), "2013/10/1");
    EXPECT_STREQ(resource.MakeScheduleText(5, true, &from, nullptr), "１０/０１");
    // A range with no start keeps its separators but shows no digits, not even for the end that
    // was given.
    EXPECT_STREQ(resource.MakeScheduleText(8, true, nullptr, &to), " / /  -  / / ");
    EXPECT_STREQ(resource.MakeScheduleText(10, true, &from, &to), "");
}

}  // namespace
