// The leader's two decisions on a versus race, taken from the wishes of those who have joined, and their copies.
#pragma once

#include <set>

#include "APP/Game/Link/Protocol/LinkState.h"
#include "APP/System/Data/Random.h"

namespace Mode::Link {

/// The run area with the most votes, drawn on a tie, and one of its start ramps.
void DecideRunArea(const Shop& shop, const std::set<int>& joined, Sys::Utility::Random& random, pb::Course& course);
void CopyRunArea(const pb::Course& leader, pb::Course& course);

/// The time of day, the assist, the race's length and its seed.
void DecideConditions(const Shop& shop, const std::set<int>& joined, Sys::Utility::Random& random, pb::Course& course);
void CopyConditions(const pb::Course& leader, pb::Course& course);

}  // namespace Mode::Link
