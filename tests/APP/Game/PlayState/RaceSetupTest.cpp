/*
 * Checks that the choices made in the play state turn into a race setup that the race library
 * accepts and starts in the right place. Each test picks an episode, ramp, course or start area,
 * takes the setting from the play state and mostly runs one step of the library with it. The
 * region where the player's car then stands is compared with the map that the play state would
 * load.
 */
#include "APP/Game/Car/Catalog/CarCatalog.h"
#include "APP/Game/PlayState/PlayLinks.h"
#include "Vorna/Course/rkCourse.h"
#include "Vorna/Story/rkStoryConfig.h"
#include "Vorna/vorna.h"
#include "tests/APP/Game/PlayState/PlayFixture.h"

namespace Mode {
namespace {

class RaceSetup : public test::PlayFixture {
protected:
    /// Starts the race library as the mode would, and answers the region that the player's car stands in.
    rk::ERegion StartRace(ModeId mode) {
        // The mode has to be set before the setting is taken, because the setting's game mode
        // follows from it.
        game.SetModeIds({.current = mode});
        const rk::SConfig config = game.GetRaceSetting();
        const rk::SSeqInput input;
        rkSeqInit(&config);
        // One step with neutral controls, after which the library can tell where the player's car
        // stands.
        rkSeqExec(&input, nullptr);
        rk::SPlayerArea area;
        EXPECT_TRUE(rkGetPlayerArea(&area));
        rkSeqEnd();
        const rk::SArea* road = rk::GetAreaById(area.eAreaId);
        return road != nullptr ? road->region : rk::ERegion::None;
    }

    rk::ERegion GetLoadedRegion() const {
        using enum rk::ERegion;
        // Indexed by the map index of the play state, so the order of the regions must follow that
        // of the maps.
        constexpr rk::ERegion kRegions[kMapCount] = {Metro, Hakone, Nagoya, Osaka, Fukuoka, Western};
        return kRegions[game.GetMapIndex()];
    }
};

TEST_F(RaceSetup, EveryPartOfTheStoryRacesItsOwnRivalsOnTheMapThatIsLoaded) {
    int parts = 0;
    for (int episode = 0; episode < kStoryEpisodeCount; ++episode) {
        SCOPED_TRACE(episode);
        const StoryEpisodeEntry& entry = GameInfo::GetStoryEpisodeEntry(episode);
        ASSERT_TRUE(game.SetEpisodeID(episode));
        // The event scenes of the part are named after its series: ESeries_001 for the first.
        ASSERT_EQ(game.GetStoryEventNo(), entry.series);
        // Parts are counted through all episodes without a gap. An episode with a second part uses
        // two numbers, so the next episode's series lies two higher instead of one.
        ASSERT_EQ(game.GetStoryEventNo(), ++parts);
        ASSERT_EQ(std::stoi(rkGetEpisodeName(entry.series)), episode + 1);

        const int rivals = rk::LoadStorySeries(rk::GetStorySeriesPath(), entry.series).nCharacterNum;
        EXPECT_GT(rivals, 0);
        // The count read straight from the series file must be the one that the play state puts
        // into the setting.
        EXPECT_EQ(game.GetRaceSetting().story.nCharacterNum, rivals);
        EXPECT_EQ(StartRace(kModeStoryRace), GetLoadedRegion());

        const rk::ERegion raced = GetLoadedRegion();
        // Setting the ramp that is already chosen works out the map anew from the ramp alone,
        // which must agree with the map that the episode chose.
        game.SetRamp(game.GetRamp());
        EXPECT_EQ(GetLoadedRegion(), raced) << "the screens name another place";

        if (entry.hasSecondPart) {
            // The second part keeps the episode number and moves only the event number on.
            game.SetEpisodeNext();
            EXPECT_EQ(game.GetEpisodeID(), episode);
            EXPECT_EQ(game.GetStoryEventNo(), ++parts);
        }
    }
    EXPECT_EQ(parts, rk::kEpisodeCount - 1);
    // Episodes are counted from zero, so the count itself is the first number refused.
    EXPECT_FALSE(game.SetEpisodeID(kStoryEpisodeCount));
    EXPECT_EQ(GameInfo::GetStoryEpisodeEntry(0).rivalCarId[1], 109);
}

TEST_F(RaceSetup, EveryRampBelongsToItsArea) {
    LoadMessages();
    for (int ramp = 0; ramp < kRampCount; ++ramp) {
        SCOPED_TRACE(ramp);
        ASSERT_TRUE(game.SetTargetStage(ramp));
        game.SetCarID(1, 19);
        game.SetTargetRace({}, 0, false);
        const rk::SConfigTarget target = game.GetRaceSetting().target;
        // The ramp handed to the library must lie in the area that the play state names for it.
        EXPECT_EQ(rk::GetRampChampColumn(target.eRamp), game.GetCurrentArea());
        EXPECT_EQ(target.car.eCarType, getCarModel(19));
        EXPECT_EQ(StartRace(kModeTargetRace), GetLoadedRegion());

        const StageEntry stage = GameInfo::GetTargetStageEntry(ramp);
        for (const int location : {stage.areaLocation, stage.courseLocation, stage.rampLocation}) {
            EXPECT_STRNE(GameInfo::GetLocationText(location), " ");
        }
    }
    EXPECT_FALSE(game.SetRamp(kRampCount));
    // A ramp past the end still gets an entry, whose ramp location is 33.
    EXPECT_EQ(GameInfo::GetTargetStageEntry(kRampCount).rampLocation, 33);
}

TEST_F(RaceSetup, EveryTimeAttackCourseStartsAloneOnItsMap) {
    for (int course = 0; course < kCourseCount; ++course) {
        SCOPED_TRACE(course);
        // Puts a rival into slot 1 first, so that the check below shows the time attack clearing
        // it.
        game.SetCarID(1, 19);
        ASSERT_TRUE(game.SetTimeAttackRace(course, false));
        EXPECT_FALSE(game.IsRaceCarEntry(1));
        EXPECT_EQ(StartRace(kModeTimeAttackRace), GetLoadedRegion());
        EXPECT_EQ(GameInfo::GetTimeAttackCourseText(course).valid, course < kRankedCourseCount);
    }
    game.SetCourse(15);
    EXPECT_STREQ(game.GetMapCode(), "HKN");
}

TEST_F(RaceSetup, AVersusRaceGetsTheLinkPacketsAndTheRivalsShapes) {
    // Stands in for the car shape lookup and passes the aero number through, so the 4 in the
    // battle's first list can be found again in the rival's shape.
    game.GetLinks().getCarShapeInfo = [](rk::SConfigCarInfo& shape, int, int aero, bool) { shape.nSporkNum = aero; };
    game.SetRamp(22);
    game.SetCarID(1, 8);
    game.SetCarID(2, 19);
    game.SetConfigBattle({.nRivalNum = 1, .nRivalPcbId = {2}, .nRivalPlayerNo = {1}}, {4, 0, 0}, {});
    // The battle names one rival, so the car put into slot 2 before it must be gone.
    EXPECT_FALSE(game.IsRaceCarEntry(2));
    EXPECT_EQ(game.GetRaceSetting().pSend, nullptr);
    EXPECT_EQ(StartRace(kModeVersusRace), rk::ERegion::Osaka);

    const rk::SConfig config = game.GetRaceSetting();
    EXPECT_EQ(config.GameMode, rk::EGameMode::Battle);
    EXPECT_EQ(config.battle.rivalCar[0].nSporkNum, 4);
    // The rival's board number is 2, so its packets are received into slot 2, not into the first
    // free one.
    EXPECT_EQ(static_cast<void*>(config.pRecv[2]), game.GetRacePackets()[2].bytes.data());
    EXPECT_NE(game.GetOwnRacePacket().bytes, RacePacket().bytes);
}

TEST_F(RaceSetup, AVersusRaceRunsTheAgreedDistanceFromItsRampAlsoInAnEvent) {
    constexpr float kDistance = 12500000.0f;  ///< Millimetres, as the cabinets agreed on it.
    constexpr float kStartCreep = 100000.0f;  ///< What a first frame may take off the distance.
    // Event mode changes the game mode of the setting but must leave the agreed distance alone.
    for (const int eventMode : {0, 1}) {
        SCOPED_TRACE(eventMode);
        PlaceInfo place = game.GetPlaceInfo();
        place.eventMode = eventMode;
        game.SetPlaceInfo(place);
        game.SetRamp(22);
        game.SetCarID(1, 8);
        game.SetConfigBattle({.fDistance = kDistance, .nRivalNum = 1, .nRivalPcbId = {2}, .nRivalPlayerNo = {1}}, {},
                             {});
        game.SetModeIds({.current = kModeVersusRace});
        const rk::SConfig config = game.GetRaceSetting();
        EXPECT_EQ(config.GameMode, eventMode > 0 ? rk::EGameMode::Event : rk::EGameMode::Battle);

        const rk::SSeqInput input;
        rkSeqInit(&config);
        rkSeqExec(&input, nullptr);
        rk::SRaceStatus status;
        EXPECT_TRUE(rkGetRaceStatus(&status));
        rkSeqEnd();
        // One step has been run, so anything from 12400000 up to the full 12500000 is in order.
        EXPECT_NEAR(status.fRestDist[0], kDistance, kStartCreep);
    }
}

TEST_F(RaceSetup, AFreeRunStartsWhereItIsAsked) {
    ASSERT_TRUE(game.SetStartArea(91, 25.0f));
    // The start is given in metres and handed on in millimetres: 25.0 becomes 25000.
    EXPECT_EQ(game.GetRaceSetting().raceField.fStartAZ, 25000.0f);
    EXPECT_EQ(StartRace(kModeDebugCourse), rk::ERegion::Fukuoka);
    EXPECT_FALSE(game.SetStartArea(135, 0.0f));

    const int stage = rkFindStage("Dev_Ng");
    ASSERT_TRUE(game.SetRunArea(stage, 1000.0f));
    const rk::SConfigRaceField field = game.GetRaceSetting().raceField;
    EXPECT_EQ(std::tuple(field.eStage, field.eStartAreaId), std::tuple(stage, 90));
    // 1000 m into the stage is 1000000 mm. That lies beyond area 89, so the start is in area 90,
    // at what is left after the length of area 89 is taken off.
    EXPECT_NEAR(field.fStartAZ, 1000000.0f - rkGetAreaLength(89), 1.0f);
}

using SelectScript = test::SystemFixture;

TEST_F(SelectScript, AnswersItsNumberOrZero) {
    // The script file does not exist yet, which answers 0.
    EXPECT_EQ(GameInfo::CheckLoadData(1, 2), 0);
    test::WriteFile("data/Course/Info/ktr2_Select.lua",
                    "function CheckLoadData(map, course) return map * 10 + course end");
    // Map 1 and course 2 give 1 * 10 + 2.
    EXPECT_EQ(GameInfo::CheckLoadData(1, 2), 12);
}

}  // namespace
}  // namespace Mode
