// The stage's effect files: every model (.qod) and motion (.ACT) in "sim:data/Effect/StgEffect/STAGE/Model/", found,
// registered with the resource server, loaded and released again. STAGE is the map code with "N" at night or "D" by
// day, as TKYN. The versus race registers none. Main thread only.
#pragma once

#include <string>
#include <vector>

class EffectResServerEnv;

struct StgEffectResourceList {
    static constexpr std::size_t kMaxFiles = 64;  ///< Of each kind; further files are left out.

    std::vector<std::string> modelFiles;  ///< As found, with their extension.
    std::vector<std::string> actFiles;
};

/// The effect folders' name for the current course and time of day, as the course's own folders have it.
std::string GetEffectStageName();

/// Registers the stage's files; they load during the IsLoadEndStgEffectResource polls.
void LoadStgEffectResource(StgEffectResourceList& lists, EffectResServerEnv& server);
/// One step of loading; true once every registered file has loaded (or failed).
bool IsLoadEndStgEffectResource(EffectResServerEnv& server);
/// Also releases texture bank 50.
void ReleaseStgEffectResource(EffectResServerEnv& server);
/// A release is immediate.
inline bool IsReleaseEndStgEffectResource() {
    return true;
}
