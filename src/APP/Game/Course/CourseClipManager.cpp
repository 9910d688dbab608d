/*
 * Hides course models and changes clip distances according to where the viewer is. Setup is called
 * again and again and loads, a step at a time, the clip files and then the distance files that a
 * map's Lua lists name. SetPosition stores the viewer, and Update asks EnvParamManager for the
 * effect names at that place and applies the loaded effects of the same name. All of it shares
 * g_state, which exists from Initialize to Finalize.
 */
#include "APP/Game/Course/CourseClipManager.h"

#include <algorithm>
#include <cstdio>

#include "APP/Game/Course/CourseManager.h"
#include "APP/Game/Course/Environment/EnvParamManager.h"
#include "APP/Game/Course/Loader/LoadManager.h"
#include "APP/System/Lua/Query.h"

namespace CourseClipManager {
namespace {

using namespace Sys::Lua;

// Spreads the loading over several calls of Setup: 12 clip files take three calls, of 5, 5 and 2.
constexpr int kFilesPerStep = 5;
// Bounds the loops, whatever count a script returns; a negative count gives no turns at all.
constexpr int kMaxCount = 4096;  ///< Of files, and of a file's models.
// Stands in for a distance that the script fails to give, so that its models stay in view.
constexpr float kNeverClipped = 1000000.0f;

/// A clip list file, by its name.
std::string GetListPath(const LoadManager& loader, const std::string& list) {
    char path[256];
    std::snprintf(path, sizeof path, "%sCourseClip/%s", loader.GetCourseDataPath().c_str(), list.c_str());
    return path;
}

/// A clip or distance file, by the name that its list gives.
std::string GetClipPath(const LoadManager& loader, const std::string& clip) {
    char path[256];
    std::snprintf(path, sizeof path, "%sCourseClip/%s.lua", loader.GetCourseDataPath().c_str(), clip.c_str());
    return path;
}

/// Adds a file to the state; the failure text names the file with its one %s.
bool Run(LuaObject& lua, const std::string& path, const char* failureText) {
    const bool done = RunFile(lua, path);
    if (!done) {
        Sys::Printf(Sys::kLogError, failureText, path.c_str());
    }
    return done;
}

/// The lines of one of the two lists.
struct ListTexts {
    const char* tools;
    const char* loadFailure;      ///< With the file's name.
    const char* listNameFailure;  ///< With the map index and the night flag.
    const char* fileNumFailure;
    const char* fileNameFailure;  ///< With the file's number from 0.
    const char* loaded;           ///< With the step's counter, -1; null for a list that says nothing.
};

constexpr ListTexts kClipList = {
    "data/Course/Info/CourseClipTools.lua",
    "CourseClipManager::ClipEffect::loadLua() : failed load %s\n",
    "CourseClipManager::ClipEffect::loadLua() : failed call lua function GetClipListName(%d,%d)\n",
    "CourseClipManager::ClipEffect::getClipFileNum() : failed call lua function GetClipFileNum\n",
    "CourseClipManager::ClipEffect::getClipFileName() : failed call lua function GetClipFileName(%d)\n",
    "CourseClipManager::ClipEffect::create() : loadLua %d\n",
};

constexpr ListTexts kDistanceList = {
    "data/Course/Info/CourseClipDistTools.lua",
    "CourseClipManager::ClipDistEffect::loadLua() : failed load %s\n",
    "CourseClipManager::ClipDistEffect::loadLua() : failed call lua function GetClipListName(%d,%d)\n",
    "CourseClipManager::ClipDistEffect::getClipFileNum() : failed call lua function GetClipFileNum\n",
    "CourseClipManager::ClipDistEffect::getClipFileName() : failed call lua function GetClipFileName(%d)\n",
    nullptr,
};

/// The step's counter once the list file has been added.
constexpr int kListLoaded = -1;

/// The names of a map's clip files.
std::vector<std::string> ReadList(const LoadManager& loader, const ListTexts& texts, int map, int night) {
    // One Lua state takes both files. The tools script must run first, because its GetClipListName
    // gives the name of the list file, which is then added to the same state. A failure up to that
    // point gives an empty list, and Setup goes on without those effects.
    LuaObject lua;
    if (!Run(lua, texts.tools, texts.loadFailure)) {
        return {};
    }
    const std::string list = OrLog(AskText(lua, "GetClipListName", map, night), texts.listNameFailure, map, night);
    if (list.empty() || !Run(lua, GetListPath(loader, list), texts.loadFailure)) {
        return {};
    }
    if (texts.loaded != nullptr) {
        Sys::Printf(Sys::kLogInfoD, texts.loaded, kListLoaded);
    }
    const int count = OrLog(AskInt(lua, "GetClipFileNum"), texts.fileNumFailure);
    std::vector<std::string> names;
    for (int file = 0; file < std::min(count, kMaxCount); ++file) {
        // The script counts from 1 and the log line from 0. A name is added for each number even
        // when the call fails, so the positions in the list are kept.
        names.push_back(OrLog(AskText(lua, "GetClipFileName", file + 1), texts.fileNameFailure, file));
    }
    return names;
}

/// Hides models.
class CourseClipEffect {
public:
    void create(LoadManager& loader, const std::string& name) {
        LuaObject lua;
        if (!Run(lua, kClipList.tools, "CourseClipEffect::loadLua() : failed load %s\n") ||
            !Run(lua, GetClipPath(loader, name), "CourseClipEffect::loadLua() : failed load %s\n")) {
            return;
        }
        // Set once both scripts have run. An effect that failed to load thus keeps an empty name
        // and no entries, but still has its place in the vector.
        m_name = name;
        const int count = OrLog(AskInt(lua, "GetClipDataNum"),
                                "CourseClipEffect::getClipDataNum() : failed call lua function GetClipDataNum()\n");
        for (int i = 0; i < std::min(count, kMaxCount); ++i) {
            entry(loader.GetScript(),
                  OrLog(AskText(lua, "GetClipName", i + 1),
                        "CourseClipEffect::getClipName() : failed call lua function GetClipName(%d)\n", i));
        }
    }

    const std::string& GetName() const { return m_name; }

    // The entries were found in the registration script, not in loaded data, so a section may be
    // absent now or hold fewer models than it listed. Such an entry is skipped, and is tried again
    // at the next Update.
    void Apply(DataBlock& data) const {
        for (const Entry& entry : m_entries) {
            DataBlock::Section* const section = data.FindLoadedSection(entry.section);
            if (section != nullptr && entry.model < std::ssize(section->categories[entry.category])) {
                section->categories[entry.category][entry.model].clipped = true;
            }
        }
    }

private:
    // Numbers and not pointers, so that an entry outlives the loading and unloading of its
    // section.
    struct Entry {
        int section;
        int category;
        int model;
    };

    /// Adds the first model of that name.
    void entry(CourseLua& script, const std::string& name) {
        // The tokens stand in the order of ModelCategory, so the position of the one found is the
        // category: a name with "_ROAD_" gives 3, kCategoryRoad. With two tokens in a name, the
        // earlier in the table wins.
        const auto token = std::ranges::find_if(
            Game::kCategoryTokens, [&](std::string_view text) { return name.find(text) != std::string::npos; });
        if (token == Game::kCategoryTokens.end()) {
            Sys::Printf(Sys::kLogError, "CourseClipEffect::entry() : category not found[%s]\n", name.c_str());
            return;
        }
        const auto category = static_cast<int>(token - Game::kCategoryTokens.begin());
        const int sectionCount = std::min(script.getSectionMember(), DataBlock::kMaxSections);
        // Section numbers start at 1, while categories and models start at 0.
        for (int section = 1; section <= sectionCount; ++section) {
            const CourseLua::NumberList counts = script.getRegList(section);
            // Tested before the inner loop reads counts[category], which would otherwise run past
            // a short list.
            const bool listed = category < script.getRegMax(section) && category < std::ssize(counts);
            for (int model = 0; listed && model < std::min(counts[category], DataBlock::kMaxSectionModels); ++model) {
                // The search ends at the first match over all sections. A name that matches
                // nothing adds no entry and logs nothing.
                if (script.getRegName(section, category, model) == name) {
                    m_entries.push_back({section, category, model});
                    return;
                }
            }
        }
    }

    std::string m_name;
    std::vector<Entry> m_entries;
};

/// Replaces the clip distances.
class CourseClipDistEffect {
public:
    void create(const LoadManager& loader, const std::string& name) {
        LuaObject lua;
        if (!Run(lua, kDistanceList.tools, "CourseClipDistEffect::loadLua() : failed load %s\n") ||
            !Run(lua, GetClipPath(loader, name), "CourseClipDistEffect::loadLua() : failed load %s\n")) {
            return;
        }
        m_name = name;
        for (int position = 0; position < Game::kCategoryCount; ++position) {
            // Asked from position 0, unlike the clip and file names, which are asked from 1.
            const std::optional<float> distance = AskFloat(lua, "GetClipDist", position);
            if (!distance) {
                Sys::Printf(Sys::kLogError,
                            "CourseClipDistEffect::getClipDist() : failed call lua function GetClipDist(%d)\n",
                            position);
            }
            // A value is added even for a failed call, so that the index stays equal to the
            // position that Apply hands to SetClipDist.
            m_distances.push_back(distance.value_or(kNeverClipped));
        }
    }

    const std::string& GetName() const { return m_name; }

    // Overwrites the distances held by CourseManager, so the last effect applied wins. One whose
    // script failed has none and changes nothing.
    void Apply() const {
        for (int position = 0; position < std::ssize(m_distances); ++position) {
            Game::CourseManager::SetClipDist(position, m_distances[position]);
        }
    }

private:
    std::string m_name;
    std::vector<float> m_distances;  ///< Empty when its script failed.
};

// Setup goes through these in order, but passes over ClipFiles when the clip list is empty.
enum class Step { ClipList, ClipFiles, Distances, Done };

struct State {
    Step step = Step::ClipList;
    std::vector<std::string> clipNames;
    std::vector<CourseClipEffect> clips;
    std::vector<CourseClipDistEffect> distances;  ///< The first is the course's default.
    // Where Update looks for effects; SetPosition changes it.
    qoVector3 viewer;
};

// Empty before Initialize and after Finalize; Setup, SetPosition and Update then do nothing.
std::optional<State> g_state;

void CreateSomeClips(State& state, LoadManager& loader) {
    for (int i = 0; i < kFilesPerStep && state.clips.size() < state.clipNames.size(); ++i) {
        // The number of effects made so far is also the index of the next name, so no separate
        // counter is needed.
        const std::string& name = state.clipNames[state.clips.size()];
        // The effect is added before it loads and stays if that fails. Otherwise the count would
        // not move on, and the same name would be tried without end.
        state.clips.emplace_back().create(loader, name);
        Sys::Printf(Sys::kLogInfoD, "CourseClipManager::ClipEffect::create %d\n",
                    static_cast<int>(state.clips.size()) - 1);
    }
    // Tested after the loop, so the call that makes the last effect also moves the step on: 10
    // files take two calls, not three.
    if (state.clips.size() == state.clipNames.size()) {
        Sys::Printf(Sys::kLogInfoD, "CourseClipManager::ClipEffect::create() : End create %d\n",
                    static_cast<int>(state.clips.size()));
        Sys::Printf(Sys::kLogInfoD, "CourseClipManager::Setup() : create ClipEffect!\n");
        state.step = Step::Distances;
    }
}

// Undoes the hiding of the last Update in the loaded sections among the neighbours.
void ShowAllModels(DataBlock& data) {
    for (const DataBlock::Neighbour& neighbour : data.neighbours) {
        if (DataBlock::Section* const section = data.FindLoadedSection(neighbour.section)) {
            for (std::vector<DataBlock::Model>& models : section->categories) {
                for (DataBlock::Model& model : models) {
                    model.clipped = false;
                }
            }
        }
    }
}

}  // namespace

bool Initialize() {
    // A second call leaves the running state as it is, with its effects and its step.
    if (g_state) {
        Sys::Printf(Sys::kLogError, "CourseClipManager::Initialize() : ERROR already created\n");
        return false;
    }
    g_state = State{};
    return true;
}

// Drops the loaded effects as well, so after the next Initialize Setup begins again with the clip
// list.
void Finalize() {
    g_state.reset();
}

// Call it until it returns true. With 7 clip files, the first call reads the list, two more load 5
// and 2 files, the fourth loads the distances and the fifth returns true. It also returns false
// without Initialize or a LoadManager, so waiting on it alone would then not end.
bool Setup(int map, bool night) {
    LoadManager* const loader = g_state ? LoadManager::GetInstance() : nullptr;
    if (loader == nullptr) {
        return false;
    }
    State& state = *g_state;
    switch (state.step) {
    case Step::ClipList:
        state.clipNames = ReadList(*loader, kClipList, map, night);
        Sys::Printf(Sys::kLogInfoD, "CourseClipManager::ClipEffect::create() : getClipFileNum %d\n",
                    static_cast<int>(state.clipNames.size()));
        state.step = state.clipNames.empty() ? Step::Distances : Step::ClipFiles;
        return false;
    case Step::ClipFiles:
        CreateSomeClips(state, *loader);
        return false;
    case Step::Distances:
        for (const std::string& name : ReadList(*loader, kDistanceList, map, night)) {
            // Keeps the order of the list, since Update takes the first as the default and finds
            // the rest by name. All distance files are loaded in this one step.
            state.distances.emplace_back().create(*loader, name);
        }
        Sys::Printf(Sys::kLogInfoD, "CourseClipManager::Setup() : create ClipDispEffect!\n");
        // Discards a position given during the loading, so SetPosition has to be called again once
        // this step is over.
        state.viewer = {};
        state.step = Step::Done;
        return false;
    case Step::Done:
        break;
    }
    return true;
}

void SetPosition(const qoVector3& viewer) {
    if (g_state) {
        g_state->viewer = viewer;
    }
}

void Update() {
    DataBlock* const data = g_state ? DataBlock::GetInstance() : nullptr;
    if (data == nullptr) {
        return;
    }
    const State& state = *g_state;
    // Comes first, as the effects can only hide: without it a model would stay hidden after the
    // viewer had left the effect's area.
    ShowAllModels(*data);
    if (!state.distances.empty()) {
        // Set before the named effects, so that theirs replace it and it returns when none
        // applies.
        state.distances.front().Apply();
    }
    for (const std::string_view name : Game::EnvParamManager::GetEffectNames(state.viewer)) {
        // No early exit: clips that share the name all apply, and what several names hide adds up.
        for (const CourseClipEffect& clip : state.clips) {
            if (clip.GetName() == name) {
                clip.Apply(*data);
            }
        }
        // Starts at 1 because the default has been applied already; applying it again here could
        // undo the distances of an earlier name.
        for (std::size_t i = 1; i < state.distances.size(); ++i) {
            if (state.distances[i].GetName() == name) {
                state.distances[i].Apply();
            }
        }
    }
}

}  // namespace CourseClipManager
