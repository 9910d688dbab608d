#include "APP/Game/Effect/Stage/StgEffectResource.h"

#include "APP/Game/Effect/Stage/EffectResServerEnv.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/File/Listing.h"
#include "APP/System/Log/Log.h"

namespace {

constexpr const char* kDefaultMapCode = "TKY";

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
    const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    const char* const code = info.GetMapCode();
    std::string stage = code != nullptr && code[0] != '\0' ? code : kDefaultMapCode;
    stage += info.IsNight() ? 'N' : 'D';
    return stage;
}

void LoadStgEffectResource(StgEffectResourceList& lists, EffectResServerEnv& server) {
    const std::string stage = GetEffectStageName();
    if (Mode::GameInfo::GetInstance().IsPerformanceMode()) {
        return;
    }
    const std::string folder = ModelFolder(stage);
    // A found name keeps its extension, and the resource adds its own: "a.qod" loads "a.qod.qod" and "a.qod.qot".
    lists.modelFiles = Find(folder, ".qod");
    for (const std::string& name : lists.modelFiles) {
        server.CreateEffectResModel(name, folder + name);
    }
    lists.actFiles = Find(folder, ".ACT");
    for (const std::string& name : lists.actFiles) {
        server.CreateEffectResAct(name, folder + name);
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
