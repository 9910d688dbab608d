/*
 * Takes the scene manager through its life: creating and finalising the instance, naming scene
 * folders, reserving and loading slots, and running a scene whose files are missing. A slot is
 * reserved first, then loaded by repeated steps, and becomes the current scene only through
 * EventInit. The fixture holds a plain pointer to the single instance, so a test that finalises it
 * has to fetch it again.
 */
#include "APP/Game/Event/Scene/EventSceneManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "APP/Game/Event/Layout/EventCutIns.h"

namespace {

class Manager : public testing::Test {
protected:
    void SetUp() override {
        EventSceneManager::Initialize();
        manager = EventSceneManager::GetInstance();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override { EventSceneManager::Finalize(); }

    /// Steps the load as a console does, a frame at a time; false when it never ends.
    bool LoadAll() {
        manager->StartLoad();
        // The limit of 1000 frames turns a load that never ends into a failed check instead of a
        // hang.
        for (int frame = 0; frame < 1000 && manager->IsLoading(); ++frame) {
            manager->StepLoad();
        }
        return !manager->IsLoading();
    }

    EventSceneManager* manager = nullptr;
};

TEST_F(Manager, NamesTheFoldersOfSceneNumbers) {
    EXPECT_EQ(std::string(manager->GetSceneDirName(0)), "ESeries_NONE/FrontEvent");
    EXPECT_EQ(std::string(manager->GetSceneDirName(4)), "ESeries_001/Race");
    EXPECT_EQ(std::string(manager->GetSceneDirName(221)), "ESeries_060B/RearEvent");
    // Numbers outside 0 to 221, on either side, get the folder of scene 0.
    EXPECT_EQ(std::string(manager->GetSceneDirName(-5)), "ESeries_NONE/FrontEvent");
    EXPECT_EQ(std::string(manager->GetSceneDirName(300)), "ESeries_NONE/FrontEvent");
    EXPECT_EQ(EventSceneManager::GetSceneCount(), 222);
}

TEST_F(Manager, InitializeKeepsTheFirstInstance) {
    EventSceneManager::Initialize();
    EXPECT_EQ(EventSceneManager::GetInstance(), manager);
    EventSceneManager::Finalize();
    EXPECT_EQ(EventSceneManager::GetInstance(), nullptr);
    // Finalising with no instance left must do no harm. A new instance is then made and fetched,
    // as the old pointer is dead.
    EventSceneManager::Finalize();
    EventSceneManager::Initialize();
    manager = EventSceneManager::GetInstance();
}

TEST_F(Manager, AnOverrideFolderHoldsTheEventList) {
    EventSceneInfo info;
    info.sceneNumber = 4;
    EXPECT_EQ(ES2E_EED_EventDataController::EventListPath(info), "sim:data/Scene/ESeries_001/Race/Event.xmlt");
    manager->SetScenePath("data/pr_movie/x");
    EXPECT_EQ(ES2E_EED_EventDataController::EventListPath(info), "sim:data/pr_movie/x/Event.xmlt");
    manager->SetScenePath(nullptr);
    // A null path takes the override away, and the getter then gives the text "NULL" rather than
    // an empty string.
    EXPECT_EQ(manager->GetScenePath(), "NULL");
}

TEST_F(Manager, MissingSceneFilesLoadAtOnceAndEndTheScene) {
    // Slot 2 gets scene 5. The slot number and the scene's index differ: slot 2 is the first one
    // reserved, so its index below is 0.
    manager->ReserveScene(2, 5);
    manager->ReserveScene(7, 5);  // Ignored.
    EXPECT_EQ(manager->GetCurrentScene(), nullptr);
    EXPECT_TRUE(manager->IsSceneEnd());
    ASSERT_TRUE(LoadAll());
    manager->EventInit(0);  // A free slot changes nothing.
    EXPECT_EQ(manager->GetCurrentScene(), nullptr);
    manager->EventInit(2);
    ASSERT_EQ(manager->GetCurrentScene(), &manager->GetSlotScene(2));
    // The only reserved slot is the first registered.
    EXPECT_EQ(manager->GetCurrentScene()->GetIndex(), 0);
    EXPECT_TRUE(manager->IsSceneEnd());
    manager->UpdateScene();
    manager->ApplySceneCamera();
    manager->Draw();
    EXPECT_TRUE(manager->IsSceneEnd());
}

// EXPECT_EXIT runs the exit in a child process, where the destructors of statics run; a crash
// there would not end with EXIT_SUCCESS. The parent's manager and texts are untouched, which is
// why the line can still be read afterwards.
TEST_F(Manager, OneStillThereAtExitDropsItsPublishedLines) {
    SetCutInSelifText("event_cutin_selif_00", "Not so fast.");
    SetCutInSelifText("race_cutin_selif_01", "See you at the finish.");
    // A program whose monitor ends leaves its loop and releases its mode without its term, so the manager goes with
    // the statics.
    EXPECT_EXIT(std::exit(EXIT_SUCCESS), testing::ExitedWithCode(EXIT_SUCCESS), "");
    EXPECT_STREQ(GetCutInSelifText("event_cutin_selif_00"), "Not so fast.");
}

}  // namespace
