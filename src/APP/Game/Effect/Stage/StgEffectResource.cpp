#include "APP/Game/Effect/Stage/StgEffectResource.h"

#include <cstdio>

#include "APP/Game/Course/Environment/StageName.h"
#include "APP/Game/Effect/Stage/EffectResServerEnv.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/File/Listing.h"
#include "APP/System/Log/Log.h"

namespace {

/// The name less its extension.
std::string Stem(const std::string& name) {
    return name.substr(0, name.rfind('.'));
}

/// A path of the stage's folder; `pattern` has a %s for the stage and may have another for a file.
std::string MakePath(const char* pattern, const std::string& stage, const std::string& file = {}) {
    char path[256];
    std::snprintf(path, sizeof path, pattern, stage.c_str(), file.c_str());
    return path;
}

/// The stage's files of one kind, in the order of their names, at most 64.
std::vector<std::string> Find(const char* pattern, const std::string& stage) {
    std::vector<std::string> names = Sys::File::List(MakePath(pattern, stage));
    if (names.size() > StgEffectResourceList::kMaxFiles) {
        names.resize(StgEffectResourceList::kMaxFiles);
    }
    return names;
}

}  // namespace

std::string GetEffectStageName() {
    return Game::GetStageName();
}

void LoadStgEffectResource(StgEffectResourceList& lists, EffectResServerEnv& server) {
    const std::string stage = GetEffectStageName();
    if (Mode::GameInfo::GetInstance().IsPerformanceMode()) {
        return;
    }
    // The name keeps its extension, which the sets' parameters match; the path drops it, as the resource adds its
    // own: "a.qod" loads a.qod and its textures a.qot.
    constexpr const char* kFilePath = "sim:data/Effect/StgEffect/%s/Model/%s";
    lists.modelFiles = Find("sim:data/Effect/StgEffect/%s/Model/*.qod", stage);
    for (const std::string& name : lists.modelFiles) {
        server.CreateEffectResModel(name, MakePath(kFilePath, stage, Stem(name)));
    }
    lists.actFiles = Find("sim:data/Effect/StgEffect/%s/Model/*.ACT", stage);
    for (const std::string& name : lists.actFiles) {
        server.CreateEffectResAct(name, MakePath(kFilePath, stage, Stem(name)));
    }
}

bool IsLoadEndStgEffectResource(EffectResServerEnv& server) {
    server.UpdateLoad();
    return server.IsLoadEndModel() && server.IsLoadEndAct();
}

void ReleaseStgEffectResource(EffectResServerEnv& server) {
    server.ReleaseModel();
    server.ReleaseAct();
}
