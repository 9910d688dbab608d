/*
 * Builds a network from path files and answers walks along it. The first IsLoading after
 * Initialize does all the work: it reads the paths, finds for each end the ends of other paths
 * that lie close by, and gathers them into junctions. A walk is a PathEnd plus a step, so the same
 * points serve both directions, and at a path's last point the stored connections lead on to the
 * next paths. The helpers read g_state through the public queries, so Load works only on the state
 * held there.
 */
#include "APP/Game/Course/Path/CoursePathManager.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "APP/Game/Course/Environment/RecordFile.h"
#include "APP/Game/Math/Vectors.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/File/Listing.h"
#include "APP/System/Log/Log.h"

namespace Game::CoursePathManager {
namespace {

constexpr int kMaxPaths = 128;
constexpr int kMaxJunctions = 128;
constexpr std::size_t kMaxConnections = 2;
constexpr float kMeetingDistance = 0.1f;
constexpr PathEnd::End kEnds[] = {PathEnd::kFore, PathEnd::kBack};

struct Path {
    std::string name;
    std::vector<qoVector3> points;
    std::array<std::vector<PathEnd>, 2> connections;  ///< By end.
};

struct State {
    bool loaded = false;
    std::vector<Path> paths;
    std::vector<PathJunction> junctions;
};

std::optional<State> g_state;

const Path* FindPath(int path) {
    // GetPathNum is 0 without a state, so g_state is dereferenced only when there is one.
    return path >= 0 && path < GetPathNum() ? &g_state->paths[path] : nullptr;
}

bool Meets(PathEnd end, const qoVector3& point) {
    const std::optional<qoVector3> own = GetPoint(end, 0);
    return own && Length(*own - point) < kMeetingDistance;
}

void ReadPaths(State& state) {
    const char* const code = Mode::GameInfo::GetInstance().GetMapCode();
    char pattern[256];
    std::snprintf(pattern, sizeof pattern, "sim:data/Course/CoursePath/%s/*.bin", code);
    Sys::Printf(Sys::kLogInfo, "Load Path: %s\n", pattern);
    std::vector<std::string> names = Sys::File::List(pattern);
    if (names.empty()) {
        Sys::Printf(Sys::kLogError, "Error: can't FindDescriptor...\n");
    } else if (names.size() > kMaxPaths) {
        Sys::Printf(Sys::kLogError, "PathNum is over ... limit is %d\n", kMaxPaths);
        names.resize(kMaxPaths);
    }
    for (const std::string& name : names) {
        char path[256];
        std::snprintf(path, sizeof path, "sim:data/Course/CoursePath/%s/%s", code, name.c_str());
        // A path without points is kept too, so a path's number is its place in the listing.
        state.paths.push_back({name, ReadRecordFile<qoVector3>(path)});
    }
}

std::vector<PathEnd> FindConnections(PathEnd at) {
    std::vector<PathEnd> found;
    const std::optional<qoVector3> point = GetPoint(at, 0);
    for (int path = 0; point && path < GetPathNum(); ++path) {
        for (const PathEnd::End end : kEnds) {
            // The first two matches win, by path number, Fore before Back. The path's own other
            // end is left out, so a closed path does not connect to itself.
            if (path != at.path && found.size() < kMaxConnections && Meets({path, end}, *point)) {
                found.push_back({path, end});
            }
        }
    }
    return found;
}

void AddJunction(State& state, PathEnd at) {
    const auto covers = [&](const PathJunction& junction) {
        // The place alone is not enough: when the Fore ends of paths 0 to 3 meet, the junction of
        // 0, 1 and 2 covers paths 1 and 2, but path 3 gets one of its own at the same point.
        return Meets(at, junction.position) &&
               (junction.at.path == at.path || std::ranges::count(junction.connections, at.path, &PathEnd::path) > 0);
    };
    const std::optional<qoVector3> point = GetPoint(at, 0);
    if (!point || std::ranges::any_of(state.junctions, covers)) {
        return;
    }
    if (state.junctions.size() == kMaxJunctions) {
        Sys::Printf(Sys::kLogError, "JunctionNum is over ... limit is %d\n", kMaxJunctions);
        return;
    }
    // An end that meets nothing gets a junction too, with no connections.
    state.junctions.push_back({at, GetConnection(at), *point});
}

void LogNetwork(const State& state) {
    for (int path = 0; path < GetPathNum(); ++path) {
        Sys::Printf(Sys::kLogInfo, "-Connection %d-\n", path);
        for (const PathEnd::End end : kEnds) {
            Sys::Printf(Sys::kLogContinue, "%s", end == PathEnd::kFore ? "Fore " : "Back ");
            for (const PathEnd& other : state.paths[path].connections[end]) {
                Sys::Printf(Sys::kLogContinue, "%d,", other.path);
            }
            Sys::Printf(Sys::kLogContinue, "\n");
        }
    }
    for (int number = 0; number < GetJunctionNum(); ++number) {
        const PathJunction& junction = state.junctions[number];
        Sys::Printf(Sys::kLogInfo, "-Junction %d-\n", number);
        Sys::Printf(Sys::kLogContinue, "%2d,", junction.at.path);
        for (const PathEnd& other : junction.connections) {
            Sys::Printf(Sys::kLogContinue, "%2d,", other.path);
        }
        const qoVector3& at = junction.position;
        Sys::Printf(Sys::kLogContinue, "Pos:%8.2f,%8.2f,%8.2f\n", at.x, at.y, at.z);
    }
}

void Load(State& state) {
    ReadPaths(state);
    for (const PathEnd::End end : kEnds) {
        for (int path = 0; path < GetPathNum(); ++path) {
            // ReadPaths must be finished, since every path is searched, and the connections are
            // stored before AddJunction reads them back through GetConnection.
            state.paths[path].connections[end] = FindConnections({path, end});
            AddJunction(state, {path, end});
        }
    }
    LogNetwork(state);
}

}  // namespace

bool Initialize() {
    g_state = State{};
    Sys::Printf(Sys::kLogInfo, "Game::CoursePathManager::Initialize() : finish\n");
    return true;
}

void Finalize() {
    if (!g_state) {
        Sys::Printf(Sys::kLogError, "Game::CoursePathManager::Finalize() : It has not been generated yet\n");
    }
    g_state.reset();
}

bool IsLoading() {
    if (!g_state) {
        Sys::Printf(Sys::kLogError, "Game::CoursePathManager::IsLoading() : It has not been generated yet\n");
    } else if (!std::exchange(g_state->loaded, true)) {
        // The flag is set before the load and whatever comes of it, so Load runs once per
        // Initialize. It completes inside this call, which is why the answer can be false.
        Load(*g_state);
    }
    return false;
}

int GetPathNum() {
    return g_state ? static_cast<int>(g_state->paths.size()) : 0;
}

int GetPointNum(int path) {
    const Path* const found = FindPath(path);
    return found != nullptr ? static_cast<int>(found->points.size()) : 0;
}

std::string GetPathName(int path) {
    const Path* const found = FindPath(path);
    return found != nullptr ? found->name : "No Name Path";
}

std::optional<qoVector3> GetPoint(PathEnd walk, int step) {
    const int count = GetPointNum(walk.path);
    if (step < 0 || step >= count) {
        return std::nullopt;
    }
    // With 5 points, step 0 from the Back end is index 4 and step 4 is index 0.
    return g_state->paths[walk.path].points[walk.end == PathEnd::kFore ? step : count - step - 1];
}

std::vector<qoVector3> GetNextPoint(PathEnd walk, int step) {
    if (!GetPoint(walk, step)) {
        return {};
    }
    if (const std::optional<qoVector3> next = GetPoint(walk, step + 1)) {
        return {*next};
    }
    std::vector<qoVector3> points;
    // The walk arrives at the end opposite its start. The connected ends begin new walks whose
    // step 0 lies at the meeting point, so step 1 is the next; a path of one point adds nothing.
    for (const PathEnd& onward : GetConnection(walk.Opposite())) {
        if (const std::optional<qoVector3> next = GetPoint(onward, 1)) {
            points.push_back(*next);
        }
    }
    return points;
}

std::vector<qoVector3> GetPrevPoint(PathEnd walk, int step) {
    // The step before is the next one of the reverse walk: of 5 points, step 1 becomes step 3 from
    // the other end, and its next, step 4, is this walk's step 0.
    return GetNextPoint(walk.Opposite(), GetPointNum(walk.path) - step - 1);
}

std::vector<PathEnd> GetConnection(PathEnd end) {
    const Path* const found = FindPath(end.path);
    return found != nullptr ? found->connections[end.end] : std::vector<PathEnd>();
}

int GetJunctionNum() {
    return g_state ? static_cast<int>(g_state->junctions.size()) : 0;
}

std::optional<PathJunction> GetJunction(int junction) {
    if (junction < 0 || junction >= GetJunctionNum()) {
        return std::nullopt;
    }
    return g_state->junctions[junction];
}

std::string GetJunctionName(int junction) {
    return GetJunction(junction) ? "No Name Junction" : "";
}

}  // namespace Game::CoursePathManager
