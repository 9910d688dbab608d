/*
 * Translates between the ids in a scene's settings and the names that its Lua files store, through
 * the SceneNames tables. Saving writes "Scene.Lua", which holds the root and name of the
 * environment file, and then that file; loading follows the same link back. Both take their folder
 * from EditorSceneFolder, so an override path redirects them together.
 */
#include "APP/Game/Event/Scene/EditorSceneSet.h"

#include <cstdio>
#include <filesystem>

#include "APP/Game/Event/Data/SceneNames.h"
#include "APP/Game/Event/Data/SceneSet.h"
#include "APP/Game/Event/Movie/SceneFile.h"
#include "APP/Game/Event/Scene/EventSceneManager.h"
#include "APP/System/Log/Log.h"

namespace {

constexpr int kDefaultActor = 5;

// A std::string must not be built from a null pointer, so an id without a name is saved as an
// empty string.
std::string NameOr(SceneNames::Table table, int id) {
    const char* name = SceneNames::GetName(table, id);
    return name != nullptr ? name : "";
}

// failure is a printf format with a single %s for the name. An unknown name is logged and its -1
// goes on into the settings.
int IdOf(SceneNames::Table table, const std::string& name, const char* failure) {
    const int id = SceneNames::FindId(table, name);
    if (id == -1) {
        Sys::Printf(Sys::kLogInfo, failure, name.c_str());
    }
    return id;
}

}  // namespace

std::string EditorSceneFolder(const EventSceneInfo& info) {
    EventSceneManager* manager = EventSceneManager::GetInstance();
    // The text "NULL", and not an empty path, marks that no override is set.
    if (manager != nullptr && manager->GetScenePath() != "NULL") {
        return manager->GetScenePath();
    }
    return std::string("data/Scene/") + (manager != nullptr ? manager->GetSceneDirName(info.sceneNumber) : "");
}

bool saveEditorSceneSet(const EventSceneInfo& info) {
    const std::string folder = EditorSceneFolder(info);
    EventSceneEnvironmentInfo environment;
    environment.stage = NameOr(SceneNames::Table::Stage, info.stage);
    environment.stageRoot = NameOr(SceneNames::Table::StageRoot, info.stageRoot);
    environment.stageDay = NameOr(SceneNames::Table::StageDay, info.stageDay);
    for (int actor = 0; actor < 4; ++actor) {
        environment.actors[actor] = NameOr(SceneNames::Table::Car, info.carIds[actor]);
    }
    environment.cameraSet = info.channel;
    EventSceneSetInfo set;
    set.dataRoot = folder;
    // The leading slash belongs to the name, because root and name are joined without a separator,
    // here and in the loader.
    set.environmentName = "/Environment.Lua";
    const std::string scenePath = folder + "/Scene.Lua";
    const std::string environmentPath = set.dataRoot + set.environmentName;
    // The environment is written only after the scene file succeeded, so a failed first write
    // leaves the second file as it was.
    const bool written =
        writeSceneSetFile(set, scenePath.c_str()) && writeSceneEnvironmentFile(environment, environmentPath.c_str());
    Sys::Printf(Sys::kLogInfo, "EventSceneEditor SAVE %s \n", environmentPath.c_str());
    return written;
}

void loadEditorSceneSet(EventSceneInfo& info) {
    const std::string folder = EditorSceneFolder(info);
    const std::string scenePath = folder + "/Scene.Lua";
    if (!std::filesystem::exists(scenePath)) {
        info.stage = 0;
        info.stageRoot = 0;
        info.stageDay = 0;
        // The flags are cleared too, so car parameters from an earlier scene do not count as
        // present.
        info.carIds.fill(kDefaultActor);
        info.channel = 0;
        info.carParamPresent.fill(false);
        Sys::Printf(Sys::kLogInfo, "EventSceneEditor Load NoFile  err \n");
        return;
    }
    EventSceneSetInfo set;
    readSceneSetFile(scenePath.c_str(), set);
    Sys::Printf(Sys::kLogInfo, "EventSceneEditor Load %s \n", scenePath.c_str());
    EventSceneEnvironmentInfo environment;
    // The path comes from what "Scene.Lua" stores and not from the folder it was read from, so a
    // copied scene file still points at its stored root.
    readSceneEnvironmentFile((set.dataRoot + set.environmentName).c_str(), environment);
    // Cleared before the optional file is tried; without an override path or a readable
    // "MovieParam.xmlt" no car counts as having parameters.
    info.carParamPresent.fill(false);
    EventSceneManager* manager = EventSceneManager::GetInstance();
    if (manager != nullptr && manager->GetScenePath() != "NULL") {
        char path[256];
        // An override path of "preview/a" gives "sim:/preview/a/MovieParam.xmlt".
        std::snprintf(path, sizeof path, "sim:/%s/MovieParam.xmlt", manager->GetScenePath().c_str());
        Sys::Printf(Sys::kLogInfo, "EventScene2EditorDataLoad  MovieParam.xmlt %s \n", path);
        if (const std::optional<std::vector<std::uint8_t>> text = SceneFile::Load(path)) {
            Sys::Printf(Sys::kLogInfo, "EventScene2EditorDataLoad  ok \n");
            EventSceneCarParams params;
            parseMovieParams(*text, params);
            info.carParamPresent = params.present;
            info.carParams = params.values;
        } else {
            Sys::Printf(Sys::kLogInfo, "EventScene2EditorDataLoad  no \n");
        }
    }
    info.stage = IdOf(SceneNames::Table::Stage, environment.stage, "EventSceneEditorGetStageId     Err %s \n");
    info.stageRoot =
        IdOf(SceneNames::Table::StageRoot, environment.stageRoot, "EventSceneEditorGetStageRootId Err %s \n");
    info.stageDay = IdOf(SceneNames::Table::StageDay, environment.stageDay, "EventSceneEditorGetStageDayId  Err %s \n");
    constexpr const char* kActorFailures[] = {
        "EventSceneEditorGetActId_1     Err %s \n", "EventSceneEditorGetActId_2     Err %s \n",
        "EventSceneEditorGetActId_3     Err %s \n", "EventSceneEditorGetActId_4     Err %s \n"};
    for (int actor = 0; actor < 4; ++actor) {
        info.carIds[actor] = IdOf(SceneNames::Table::Car, environment.actors[actor], kActorFailures[actor]);
    }
    info.channel = environment.cameraSet;
    Sys::Printf(Sys::kLogInfo, "EventSceneEditor Load \n");
}
