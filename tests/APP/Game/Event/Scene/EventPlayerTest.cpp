/*
 * Drives an event scene's player frame by frame and checks what its events do to cars, camera and
 * race cut-ins. Each test writes its records as text, parses them into the scene's event
 * controller and rebuilds the player from them. Timed events follow the frame passed to Step,
 * while race cut-ins follow distances and hits passed as inputs. The fixture has to load and
 * initialise a scene before any of this, as the controllers belong to the current scene.
 */
#include "APP/Game/Event/Scene/EventPlayer.h"

#include <gtest/gtest.h>

#include "APP/Game/Event/Scene/EventSceneManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "common/ByteReader.h"
#include "tools/EventScene/EventSceneWriter.h"

namespace {

class Player : public testing::Test {
protected:
    void SetUp() override {
        EventSceneManager::Initialize();
        manager = EventSceneManager::GetInstance();
        manager->ReserveScene(1, 4);
        manager->StartLoad();
        while (manager->IsLoading()) {
            manager->StepLoad();
        }
        // The load must have ended before this, and the current scene is fetched only after it,
        // since the call makes slot 1 current.
        manager->EventInit(1);
        scene = manager->GetCurrentScene();
    }
    void TearDown() override { EventSceneManager::Finalize(); }

    /// Records from the content tools' writer, read back as the game reads them.
    void Load(const std::vector<tools::EventSeed>& seeds) {
        const std::string text = tools::WriteEventList(seeds);
        std::vector<EventRecord>& records = scene->EventDataController().GetRecords();
        parseEventList(common::AsBytes(text), records);
        // Parsing only fills the record list; the player's events come from this rebuild.
        scene->EventDataController().Rebuild();
    }

    EventSceneManager* manager = nullptr;
    EventSceneData* scene = nullptr;
};

TEST_F(Player, BuildsOneEventPerKnownRecord) {
    // Four records go in and three events come out, as RACE_CUT_IN builds none. CUT_IN_RANGE_3 is
    // counted under CutInRange0, so the numbered range cut-ins share one type, and it is also
    // listed among the race's ranges.
    Load({{"SLOW", {{"START_FRAME", "100"}, {"END_FRAME", "160"}, {"TYPE_ID", "3"}}},
          {"RACE_CUT_IN", {{"FACE_NAME_1", "f"}}},
          {"CAR_VISIBLE", {{"START_FRAME", "10"}, {"END_FRAME", "10"}, {"CAR_ID", "2"}}},
          {"CUT_IN_RANGE_3", {{"RANGE", "500"}}}});
    EventScene2EventPlayer& player = scene->EventDataController().GetPlayer();
    EXPECT_EQ(player.GetCount(static_cast<int>(EventType::Slow)), 1);
    EXPECT_EQ(player.GetCount(static_cast<int>(EventType::RaceCutIn)), 0);
    EXPECT_EQ(player.GetCount(2), 1);
    EXPECT_EQ(player.GetCount(static_cast<int>(EventType::CutInRange0)), 1);
    EXPECT_EQ(player.GetRaceEvents().m_ranges.size(), 1u);
    EXPECT_THROW(player.GetEvent(static_cast<int>(EventType::Slow), 1), std::out_of_range);
}

TEST_F(Player, ACarHiddenAndShownInOneFrameStaysShown) {
    Load({{"CAR_VISIBLE", {{"START_FRAME", "10"}, {"END_FRAME", "10"}, {"CAR_ID", "2"}}},
          {"CAR_VISIBLE", {{"START_FRAME", "20"}, {"END_FRAME", "30"}, {"CAR_ID", "3"}}}});
    EventScene2EventPlayer& player = scene->EventDataController().GetPlayer();
    // CAR_ID counts from 1 and IsVisible from 0, so car "2" is index 1. Its start and end both
    // fall in this step, and the end has to win.
    player.Step(10.0f);
    EXPECT_TRUE(scene->CarDataController().IsVisible(1));
    player.Step(20.0f);
    EXPECT_FALSE(scene->CarDataController().IsVisible(2));
    player.Step(-1.0f);  // The race itself: timed events stay idle.
    EXPECT_FALSE(scene->CarDataController().IsVisible(2));
    player.Step(30.0f);
    EXPECT_TRUE(scene->CarDataController().IsVisible(2));
}

TEST_F(Player, ACameraShakeKicksOnceAtItsFrame) {
    Load({{"CAM_SHAKE", {{"START_FRAME", "5"}, {"TYPE_ID", "2"}}}});
    EventScene2EventPlayer& player = scene->EventDataController().GetPlayer();
    CSC_Shake& shake = scene->CameraTimeline().GetShake();
    // A second shake that no event kicks, updated in step with the first. Comparing the two leaves
    // out the motion a shake has by itself.
    CSC_Shake still;
    // Frame 5 is stepped twice, as when the timeline stands still on the event's frame.
    for (float frame : {4.0f, 5.0f, 5.0f}) {
        player.Step(frame);
        shake.Update();
        still.Update();
    }
    EXPECT_GT(shake.GetOffset().y, still.GetOffset().y + 1.0f);
}

/// Range cut-ins by the race's distance.
class RangeCutIns : public Player {
protected:
    void SetUp() override {
        Player::SetUp();
        Load({{"CUT_IN_RANGE_0", {{"RANGE", "1000"}, {"MES_ID", "0"}}},
              {"CUT_IN_RANGE_1", {{"RANGE", "2000"}, {"MES_ID", "1"}}}});
        events = &scene->EventDataController().GetPlayer().GetRaceEvents();
        events->m_bRunning = true;
        events->m_niThreshold = -1000000;
    }

    /// Steps until a cut-in shows; the step count, or -1.
    int StepsUntilShown(EventScene2RaceEvent::Inputs inputs, int limit) {
        // The count starts at 0, so a cut-in that shows on the very first step gives 0, and a
        // result of 60 means sixty steps without one before it.
        for (int step = 0; step < limit; ++step) {
            events->Step(inputs);
            if (events->m_niRangeState != 0) {
                return step;
            }
        }
        return -1;
    }

    EventScene2RaceEvent* events = nullptr;
};

TEST_F(RangeCutIns, BothPassedPointsShowOnceInOrderWithTheirPause) {
    const EventScene2RaceEvent::Inputs inputs{.distance = 2500.0f, .rivalDistance = 1e9f, .hitCar = 0};
    ASSERT_EQ(StepsUntilShown(inputs, 10), 0);
    // The point farthest behind shows first.
    EXPECT_EQ(events->m_niRangePosition, 0);
    // Starts at 1 because StepsUntilShown has already taken the step that opened the cut-in. The
    // loop then adds 240 - 60 + 1 = 181, which makes 182.
    int shown = 1;
    while (events->m_niRangeState != 0) {
        events->Step(inputs);
        ++shown;
    }
    // 240 steps, 60 fewer once the other passed point is noticed, and the step that closes it.
    EXPECT_EQ(shown, 182);
    const int pause = StepsUntilShown(inputs, 1000);
    EXPECT_EQ(pause, 60);
    EXPECT_EQ(events->m_niRangePosition, 1);
    while (events->m_niRangeState != 0) {
        events->Step(inputs);
    }
    EXPECT_EQ(StepsUntilShown(inputs, 2000), -1);  // Each shows once.
}

TEST_F(RangeCutIns, WhileTheRaceIsNotRunningOnlySpecialPointsShow) {
    events->m_bRunning = false;
    EXPECT_EQ(StepsUntilShown({.distance = 2500.0f, .rivalDistance = 1e9f, .hitCar = 0}, 100), -1);
}

TEST_F(RangeCutIns, TheFinishFindsTheFirstPointOfItsResult) {
    Load({{"CUT_IN_RANGE_4", {{"RANGE", "765000000"}, {"MES_ID", "2"}}},
          {"CUT_IN_RANGE_5", {{"RANGE", "999000000"}, {"MES_ID", "3"}}},
          {"CUT_IN_RANGE_6", {{"RANGE", "765000000"}, {"MES_ID", "4"}}}});
    // Fetched again because the Load above rebuilt the player after SetUp took its pointer.
    events = &scene->EventDataController().GetPlayer().GetRaceEvents();
    EXPECT_EQ(events->FindRange(1234), nullptr);
    EventScene2EventDataBase* won = events->FindRange(EventScene2RaceEvent::kWonRange);
    ASSERT_NE(won, nullptr);
    // Two records carry the range that kWonRange finds, with messages 2 and 4; the one listed
    // first is returned.
    EXPECT_EQ(won->m_Data.Get<CutInRangeParams>().messageId, 2.0f);
    // The result is the number in the record's name, CUT_IN_RANGE_4, not its place in the list,
    // which is 0.
    EXPECT_EQ(events->ShowRange(*won), 4);
    EXPECT_TRUE(won->m_bDone);
    EventScene2EventDataBase* lost = events->FindRange(EventScene2RaceEvent::kLostRange);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(events->ShowRange(*lost), 5);
}

TEST_F(RangeCutIns, APointAheadKeepsHitsAway) {
    Load({{"CUT_IN_RANGE_0", {{"RANGE", "500000"}}}, {"CUT_IN_HIT_0", {{"CAR_ID", "3"}, {"FACE_NAME", "f"}}}});
    events = &scene->EventDataController().GetPlayer().GetRaceEvents();
    events->m_bRunning = true;
    events->m_niThreshold = -1000000;
    // The range point lies at 500000, so it is 400000 ahead here and holds the hit cut-in back.
    // From distance 0 below it is 500000 ahead and no longer does. hitCar counts from 0, so 2
    // matches CAR_ID 3.
    const EventScene2RaceEvent::Inputs near{.distance = 100000.0f, .rivalDistance = 1e9f, .hitCar = 2};
    for (int step = 0; step < 10; ++step) {
        events->Step(near);
    }
    EXPECT_EQ(events->m_niHitActive, 0);
    const EventScene2RaceEvent::Inputs clear{.distance = 0.0f, .rivalDistance = 1e9f, .hitCar = 2};
    events->Step(clear);
    EXPECT_EQ(events->m_niHitActive, 1);
    EXPECT_EQ(events->m_niHitTimer, 120);
}

}  // namespace
