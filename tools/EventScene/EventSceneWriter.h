// Writes the files of an event scene's folder from plain records: the event list and the message file in the game's
// tag text, and the camera and car data in the layouts the game reads.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "APP/Game/Event/Data/EventSceneCamData.h"
#include "APP/Game/Event/Movie/EventSceneCarFile.h"
#include "common/ByteReader.h"

namespace tools {

/// One seed of an event list: its list's type and its tags, in order, without angle brackets.
struct EventSeed {
    std::string list;
    std::vector<std::pair<std::string, std::string>> values;
};

/// Each seed in a list of its own, in order: the game reads lists in file order.
std::string WriteEventList(const std::vector<EventSeed>& seeds);
std::string WriteMessageFile(const std::vector<std::string>& messages);

/// A car driving straight along +z from `start` (on the ground) at `speed` units a frame, wheels turning, for `frames`
/// frames.
EventSceneCarData MakeStraightRun(int frames, const rk::Vec3& start, float speed);

}  // namespace tools
