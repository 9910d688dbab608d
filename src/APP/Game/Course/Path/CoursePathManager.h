// The lines along a map's roads and the junctions at which they meet, for the course viewer. Main thread only.
// Without an instance, or for a number that does not exist, a query answers 0 or nothing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math/Types.h"

namespace Game {

/// A path, and one of its ends; also the walk that starts at that end.
struct PathEnd {
    enum End : int { kFore, kBack };

    PathEnd Opposite() const { return {path, end == kFore ? kBack : kFore}; }
    bool operator==(const PathEnd&) const = default;

    int path = 0;
    End end = kFore;
};

struct PathJunction {
    PathEnd at;
    std::vector<PathEnd> connections;  ///< At most two.
    qoVector3 position;
};

namespace CoursePathManager {

bool Initialize();
void Finalize();

/// The first call reads the paths of the play state's map. Always false.
bool IsLoading();

int GetPathNum();
int GetPointNum(int path);
std::string GetPathName(int path);

/// A step counts the points from the walk's start.
std::optional<qoVector3> GetPoint(PathEnd walk, int step);
/// At the end of the walk's path, a point for each path that goes on.
std::vector<qoVector3> GetNextPoint(PathEnd walk, int step);
std::vector<qoVector3> GetPrevPoint(PathEnd walk, int step);

/// The ends, at most two, that meet this one.
std::vector<PathEnd> GetConnection(PathEnd end);

int GetJunctionNum();
std::optional<PathJunction> GetJunction(int junction);
std::string GetJunctionName(int junction);

}  // namespace CoursePathManager
}  // namespace Game
