// Scene folders with missing, cut and unclosed files: the scenes load, play to their end and let the race start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "APP/Game/Event/Scene/EventSceneManager.h"
#include "APP/Game/Scene/SceneManager.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "tests/APP/System/Fixture/SystemFixture.h"
#include "tools/EventScene/EventSceneWriter.h"

namespace {

namespace fs = std::filesystem;

// Creates the folders on the way and replaces an existing file. The stream is a temporary that
// closes at the end of the statement, so the bytes are on disk before a load begins.
void Put(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Also turns bytes into the text that Put takes: a keep of the full size or more returns the whole
// file.
std::string Cut(const common::Bytes& bytes, std::size_t keep) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), std::min(keep, bytes.size()));
}

class BrokenSceneFiles : public test::SystemFixture {
protected:
    // Runs even when a fatal assertion has left the test early, so the manager does not survive
    // into the next test. Tests that finalize it themselves come through here a second time, so
    // Finalize must bear repeated calls.
    void TearDown() override { EventSceneManager::Finalize(); }

    /// Loads the three scenes of episode 001 as a story race does, and plays the first to its end.
    void PlayEpisode() {
        EventSceneManager::Initialize();
        EventSceneManager* manager = EventSceneManager::GetInstance();
        for (int slot = 0; slot < EventSceneManager::kSlotCount; ++slot) {
            // Ids 3, 4 and 5 go into slots 0, 1 and 2; the tests below fill FrontEvent for slot 0
            // and Race for slot 1.
            manager->ReserveScene(slot, 3 + slot);
        }
        manager->StartLoad();
        // Loading advances only through StepLoad, so it is called in each pass until the manager
        // is done. A failure here leaves PlayEpisode but not the test that called it.
        ASSERT_TRUE(RunFramesUntil([&] {
            manager->StepLoad();
            return !manager->IsLoading();
        }));
        for (int slot = 0; slot < EventSceneManager::kSlotCount; ++slot) {
            manager->EventInit(slot);
            // The limit makes a scene that never ends fail the check below and not hang the run.
            // It starts anew for each slot.
            for (int frame = 0; frame < 2000 && !manager->IsSceneEnd(); ++frame) {
                manager->UpdateScene();
                manager->ApplySceneCamera();
            }
            EXPECT_TRUE(manager->IsSceneEnd()) << slot;
        }
    }
};

TEST_F(BrokenSceneFiles, AreReadAsFarAsTheyGo) {
    EventSceneCamData camera;
    InitEventSceneCamData(camera);
    camera.keys[0].m_CamType = EventScene2InfoCamera::kOrbit;
    camera.keys[0].m_StratFrame = 0;
    camera.keys[0].m_ActFrame = 0.0f;  // No length: it must not give a camera of NaN.
    const common::Bytes cameraFile = writeEventSceneCamData(camera);
    const common::Bytes carFile = writeEventSceneCarData(tools::MakeStraightRun(120, {}, 1.0f));
    const std::string events = tools::WriteEventList(
        {{"SLOW", {{"START_FRAME", "0"}, {"END_FRAME", "60"}, {"TYPE_ID", "0"}}},
         {"MESSAGE", {{"START_FRAME", "1"}, {"END_FRAME", "50"}, {"MES_ID", "4"}, {"FACE_NAME", "nobody"}}}});
    const std::string front = "data/Scene/ESeries_001/FrontEvent/";
    Put(front + "CamData.EES", Cut(cameraFile, cameraFile.size()));
    Put(front + "CarData0.EES", Cut(carFile, carFile.size()));
    // Half a file next to a whole one: car 1 is damaged while car 0 can still be read.
    Put(front + "CarData1.EES", Cut(carFile, carFile.size() / 2));
    // Losing the last 30 characters leaves the end of the list unclosed.
    Put(front + "Event.xmlt", events.substr(0, events.size() - 30));
    Put(front + "Message.xmlt", "<DATA><MES>one</MES><MES>never closed");
    Put(front + "movie.MED", "short");
    const std::string race = "data/Scene/ESeries_001/Race/";
    // 500 bytes hold the 424-byte header and only 76 bytes of key data.
    Put(race + "CamData.EES", Cut(cameraFile, 500));
    Put(race + "Event.xmlt", "<LIST><LIST_TYPE>CUT_IN_RANGE_0</LIST_TYPE><SEED><RANGE>5");
    Put(race + "Message.xmlt", "<MES>");
    Put("data/Scene/ESeries_001/RearEvent/Event.xmlt", "<LIST><LIST_TYPE>NOTHING");
    Put("data/Scene/tex/nobody.qot", "not a texture");
    // No values are compared. The test passes when loading finishes and each of the three slots
    // reaches its end.
    PlayEpisode();
}

TEST_F(BrokenSceneFiles, NoFilesAtAll) {
    // With no scene files written by the test, loading must still finish and each slot must still
    // end.
    PlayEpisode();
}

TEST_F(BrokenSceneFiles, AScenePlaysOnThroughItsWaitAndEndsOnItsTimeline) {
    EventSceneCamData camera;
    InitEventSceneCamData(camera);
    // The wait at 21 adds 5 frames to the timeline. The last key runs from 22 for 18 frames, so
    // the scene ends at 40.
    const struct {
        int start;
        float length;
        bool wait;
    } keys[] = {{0, 20.0f, false}, {21, 5.0f, true}, {22, 18.0f, false}};
    for (int i = 0; i < 3; ++i) {
        camera.keys[i].m_CamType = EventScene2InfoCamera::kOrbit;
        camera.keys[i].m_StratFrame = keys[i].start;
        camera.keys[i].m_ActFrame = keys[i].length;
        camera.keys[i].m_WiatMode = keys[i].wait ? 1 : 0;
        camera.keys[i].m_LookAtStartRenge = camera.keys[i].m_LookAtEndRenge = 50.0f;
    }
    const std::string front = "data/Scene/ESeries_001/FrontEvent/";
    const common::Bytes cameraFile = writeEventSceneCamData(camera);
    // 41 frames, 0 to 40, so the car data reaches the frame where the scene ends.
    const common::Bytes carFile = writeEventSceneCarData(tools::MakeStraightRun(41, {}, 1.0f));
    Put(front + "CamData.EES", Cut(cameraFile, cameraFile.size()));
    Put(front + "CarData0.EES", Cut(carFile, carFile.size()));
    // Starts at 23, inside the wait, and hides car 0, although the file gives CAR_ID 1.
    Put(front + "Event.xmlt",
        tools::WriteEventList({{"CAR_VISIBLE", {{"START_FRAME", "23"}, {"END_FRAME", "30"}, {"CAR_ID", "1"}}}}));
    Game::SceneManager::Initialize();
    Game::SceneManager::SetCameraMode(Game::SceneManager::kEventCamera);
    EventSceneManager::Initialize();
    EventSceneManager* manager = EventSceneManager::GetInstance();
    manager->ReserveScene(0, 3);
    manager->StartLoad();
    ASSERT_TRUE(RunFramesUntil([&] {
        manager->StepLoad();
        return !manager->IsLoading();
    }));
    manager->EventInit(0);
    EventSceneData& scene = manager->GetSlotScene(0);
    int frames = 0;
    bool hiddenWhileWaiting = false;
    for (; frames < 100 && !manager->IsSceneEnd(); ++frames) {
        manager->UpdateScene();
        manager->ApplySceneCamera();
        // The events run on the timeline, which goes on while the wait holds the camera and the cars.
        if (scene.CameraTimeline().GetFrame() == 23.0f) {
            hiddenWhileWaiting =
                !scene.CarDataController().IsVisible(0) && scene.CameraTimeline().GetCameraFrame() < 21.0f;
        }
    }
    // The flag starts out false, so this also fails when the timeline never stands at 23.
    EXPECT_TRUE(hiddenWhileWaiting);
    // The end is the last key's frame on the timeline, which counts the wait: the camera stops 5 frames short of it.
    EXPECT_EQ(frames, 40);
    EXPECT_EQ(scene.CameraTimeline().GetCameraFrame(), 35.0f);
    EventSceneManager::Finalize();
    Game::SceneManager::Finalize();
}

TEST_F(BrokenSceneFiles, ACutInsLineReachesTheTextsThatTheRaceMoviesShow) {
    const std::string race = "data/Scene/ESeries_001/Race/";
    // MES_ID counts from 0, so 1 picks the second message, "one".
    Put(race + "Event.xmlt", tools::WriteEventList({{"CUT_IN_RANGE_1", {{"RANGE", "765000000"}, {"MES_ID", "1"}}}}));
    Put(race + "Message.xmlt", tools::WriteMessageFile({"zero", "one"}));
    EventSceneManager::Initialize();
    EventSceneManager* manager = EventSceneManager::GetInstance();
    for (int slot = 0; slot < EventSceneManager::kSlotCount; ++slot) {
        // All three slots are reserved as for a race, although the test writes files for slot 1
        // alone.
        manager->ReserveScene(slot, 3 + slot);
    }
    manager->StartLoad();
    ASSERT_TRUE(RunFramesUntil([&] {
        manager->StepLoad();
        return !manager->IsLoading();
    }));
    manager->EventInit(1);
    EventScene2RaceEvent& races = manager->GetCurrentScene()->EventDataController().GetPlayer().GetRaceEvents();
    // Asserted first because the next line dereferences the result.
    ASSERT_NE(races.FindRange(EventScene2RaceEvent::kWonRange), nullptr);
    EXPECT_EQ(races.ShowRange(*races.FindRange(EventScene2RaceEvent::kWonRange)), 1);
    // The text is looked up after an update has followed ShowRange.
    manager->UpdateScene();
    EXPECT_STREQ(GetRaceLayoutText("race_cutin_selif_01"), "one");
    EventSceneManager::Finalize();
    // After Finalize the label has no text any more and gives back its own name.
    EXPECT_STREQ(GetRaceLayoutText("race_cutin_selif_01"), "race_cutin_selif_01");
}

TEST_F(BrokenSceneFiles, CarsWithoutCameraKeysEndTheSceneAtOnce) {
    const common::Bytes carFile = writeEventSceneCarData(tools::MakeStraightRun(120, {}, 1.0f));
    Put("data/Scene/ESeries_001/FrontEvent/CarData0.EES", Cut(carFile, carFile.size()));
    EventSceneManager::Initialize();
    EventSceneManager* manager = EventSceneManager::GetInstance();
    manager->ReserveScene(0, 3);
    manager->StartLoad();
    ASSERT_TRUE(RunFramesUntil([&] {
        manager->StepLoad();
        return !manager->IsLoading();
    }));
    // 120 frames end at 119. This shows that the car data did load, so the scene does not end for
    // want of cars.
    EXPECT_EQ(manager->GetSlotScene(0).CarDataController().GetMaxFrame(), 119);
    manager->EventInit(0);
    // Checked straight after EventInit, before any update.
    EXPECT_TRUE(manager->IsSceneEnd());
}

}  // namespace

namespace {

TEST_F(BrokenSceneFiles, SavedSetsReadBack) {
    // The folder has to exist before saving: the second SaveAll below fails for a folder that was
    // not made.
    fs::create_directories("data/Scene/ESeries_001/Race");
    ES2E_EED_CamDataController timeline;
    timeline.Init();
    timeline.GetSet(2).keys[0].m_CamType = EventScene2InfoCamera::kBlend;
    timeline.GetSet(2).keys[0].m_StratFrame = 12;
    // Set 2 is the one passed for saving. It comes back both in the play channel and in channel 2,
    // which the two checks after loading show.
    ASSERT_TRUE(timeline.SaveAll(EventSceneManager::kDataRoot, "ESeries_001/Race", 2));
    ES2E_EED_CamDataController read;
    read.Init();
    read.LoadSync(EventSceneManager::kDataRoot, "ESeries_001/Race");
    EXPECT_EQ(read.GetSet(kPlayChannel).keys[0].m_StratFrame, 12);
    EXPECT_EQ(read.GetSet(2).keys[0].m_CamType, EventScene2InfoCamera::kBlend);
    // No temporary file may be left next to the saved one.
    EXPECT_FALSE(fs::exists("data/Scene/ESeries_001/Race/CamData.EES.tmp"));
    // A folder that cannot be written keeps nothing half-written and says so.
    EXPECT_FALSE(timeline.SaveAll(EventSceneManager::kDataRoot, "ESeries_001/Missing", 2));
    read.Term();
    timeline.Term();
}

}  // namespace
