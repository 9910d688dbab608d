// The fixed names under which the scene scripts store stages, times of day, cars and areas, and the editor lists
// them. Each table answers a name by id (null outside it) and an id by exact name (-1 when none matches).
#pragma once

#include <string_view>

namespace SceneNames {

enum class Table : int { Stage, StageRoot, StageDay, Car, StageTime, Area };

inline constexpr int kStageCount = 6;
inline constexpr int kStageRootCount = 10;
inline constexpr int kStageDayCount = 5;
inline constexpr int kCarCount = 189;
inline constexpr int kStageTimeCount = 12;
inline constexpr int kAreaCount = 84;

int GetCount(Table table);
/// Null for an id outside the table, except the stage roots, where every id of 10 or more is the last.
const char* GetName(Table table, int id);
int FindId(Table table, std::string_view name);

/// A stage-and-time entry: its stage and 0 morning or 1 night. False, with the values untouched, outside 0-11.
bool GetStageTime(int id, int& stage, int& zero, int& time);

}  // namespace SceneNames
