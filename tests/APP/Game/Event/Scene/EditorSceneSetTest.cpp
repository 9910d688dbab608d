/*
 * Checks the editor's scene set as text and as files: the exact text written, a save read back,
 * the defaults when no file exists, and the car parameters of a movie's list. The fixture lays out
 * the Lua scripts by relative path and starts the scene manager before each test. Saving writes
 * Scene.Lua into the folder of the scene number, and loading finds it again by that number alone.
 */
#include "APP/Game/Event/Scene/EditorSceneSet.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "APP/Game/Event/Data/SceneSet.h"
#include "APP/Game/Event/Scene/EventSceneManager.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

namespace fs = std::filesystem;

class SceneSetFiles : public test::SystemFixture {
protected:
    void SetUp() override {
        // The folder must exist before the copy, and copy_file throws when the target is already
        // there, so each test needs a working directory without these scripts.
        fs::create_directories("data/Scene/func");
        for (const char* script : {"Func_Scene.Lua", "Func_Environment.Lua"}) {
            fs::copy_file(test::SourcePath("content/verbatim/data/Scene/func") / script,
                          fs::path("data/Scene/func") / script);
        }
        EventSceneManager::Initialize();
    }
    void TearDown() override { EventSceneManager::Finalize(); }
};

TEST_F(SceneSetFiles, TheTextsAreThoseTheScriptsRead) {
    EventSceneSetInfo set{.dataRoot = "data/x", .environmentName = "/Environment.Lua", .eventCount = 0, .events = {}};
    EXPECT_EQ(SceneSetText(set),
              "S_DATA_ROOT = \"data/x\"\nS_ENVIRONMENT_DATA = \"/Environment.Lua\"\nI_EVENT_NUM =  0\nS_EVENT = {\n}");
    EventSceneEnvironmentInfo environment;
    environment.cameraSet = 2;
    EXPECT_NE(SceneEnvironmentText(environment).find("CAM_ID = \"2\"\n"), std::string::npos);
}

TEST_F(SceneSetFiles, ASavedSetLoadsBack) {
    EventSceneInfo info;
    info.sceneNumber = 3;
    info.stage = 5;
    info.stageRoot = 12;
    info.stageDay = 1;
    info.carIds = {10, 11, 12, 13};
    info.channel = 2;
    fs::create_directories("data/Scene/ESeries_001/FrontEvent");
    ASSERT_TRUE(saveEditorSceneSet(info));
    EventSceneSetInfo set;
    readSceneSetFile("data/Scene/ESeries_001/FrontEvent/Scene.Lua", set);
    EXPECT_EQ(set.dataRoot, "data/Scene/ESeries_001/FrontEvent");
    EXPECT_EQ(set.environmentName, "/Environment.Lua");
    EXPECT_EQ(set.eventCount, 0);

    EventSceneInfo loaded;
    loaded.sceneNumber = 3;
    loadEditorSceneSet(loaded);
    EXPECT_EQ(loaded.stage, 5);
    // Stage, day, channel and car ids come back as saved, but the root does not: 12 went in and 9
    // comes out for stage 5.
    EXPECT_EQ(loaded.stageRoot, 9);
    EXPECT_EQ(loaded.stageDay, 1);
    EXPECT_EQ(loaded.channel, 2);
    EXPECT_EQ(loaded.carIds[2], 12);
}

TEST_F(SceneSetFiles, WithoutASceneFileTheDefaultsHold) {
    EventSceneInfo info;
    info.sceneNumber = 9;
    // Set to a value other than the default, so the 0 below shows that a missing file overwrites
    // what was there.
    info.stage = 3;
    loadEditorSceneSet(info);
    EXPECT_EQ(info.stage, 0);
    EXPECT_EQ(info.carIds[0], 5);
}

TEST_F(SceneSetFiles, MovieParamsFillOnlyTheirCars) {
    EventSceneCarParams params;
    // List types count cars from 1 while the arrays count from 0, so CAR_PARAM_2 fills index 1 and
    // CAR_PARAM_4 index 3. The CAR_PARAM_5 list has no seed and stands before CAR_PARAM_4, which
    // must still be read.
    const std::string text =
        "<LIST><LIST_TYPE>CAR_PARAM_2</LIST_TYPE><SEED><CAR_ID>40</CAR_ID><AURA>3</AURA></SEED></LIST>"
        "<LIST><LIST_TYPE>CAR_PARAM_5</LIST_TYPE></LIST>"
        "<LIST><LIST_TYPE>CAR_PARAM_4</LIST_TYPE><SEED><LEVEL>7</LEVEL></SEED></LIST>";
    parseMovieParams(common::AsBytes(text), params);
    EXPECT_FALSE(params.present[0]);
    EXPECT_TRUE(params.present[1]);
    EXPECT_FALSE(params.present[2]);
    EXPECT_TRUE(params.present[3]);
    EXPECT_EQ(params.values[1][0], 40);
    EXPECT_EQ(params.values[1][28], 3);
    EXPECT_EQ(params.values[3][24], 7);
}

}  // namespace
