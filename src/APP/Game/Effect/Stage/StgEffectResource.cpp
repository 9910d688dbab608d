#include "APP/Game/Effect/Stage/StgEffectResource.h"

#include "APP/Game/Course/Environment/StageName.h"
#include "APP/Game/Effect/Stage/EffectResServerEnv.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/File/Listing.h"
#include "APP/System/Log/Log.h"

namespace {

constexpr const char* kModelExtension = ".qod";
constexpr const char* kActExtension = ".ACT";

/// The name less its extension.
std::string Stem(const std::string& name) {
    return name.substr(0, name.rfind('.'));
}

std::string ModelFolder(const std::string& stage) {
    return "sim:data/Effect/StgEffect/" + stage + "/Model/";
}

/// The folder's files of one kind, in the order of their names, at most 64.
std::vector<std::string> Find(const std::string& folder, const char* extension) {
    std::vector<std::string> names = Sys::File::List(folder + "*" + extension);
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
    const std::string folder = ModelFolder(stage);
    // The name keeps its extension, which the sets' parameters match; the path drops it, as the resource adds its
    // own: "a.qod" loads a.qod and its textures a.qot.
    lists.modelFiles = Find(folder, kModelExtension);
    for (const std::string& name : lists.modelFiles) {
        server.CreateEffectResModel(name, folder + Stem(name));
    }
    lists.actFiles = Find(folder, kActExtension);
    for (const std::string& name : lists.actFiles) {
        server.CreateEffectResAct(name, folder + Stem(name));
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
