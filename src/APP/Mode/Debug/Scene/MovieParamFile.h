// A shot's movie parameter file, "MovieParam.xmlt" in a folder under "sim:/data/pr_movie/": up to twelve cars, the
// three motion files they and the camera follow, the output name and the background colour. Any one thread.
#pragma once

#include <array>
#include <span>
#include <string>

#include "APP/Game/Event/Data/SceneSet.h"

namespace k529::protobuf {
class Car;
}

inline constexpr int kShotCarCount = 12;
inline constexpr int kShotMotionCount = 3;
inline constexpr int kCarsPerMotion = 4;

struct ShotCarRecord {
    std::array<int, EventSceneCarParams::kCount> values{};  ///< In the order of kMovieCarParamTags.
};

struct ShotRecord {
    std::array<std::string, kShotMotionCount> motionFiles;  ///< Below "sim:/data/".
    std::string outputName;                                 ///< Below the capture folder.
    std::array<int, 4> background{};                        ///< r, g, b, a, 0 to 255.
    std::array<bool, kShotCarCount> visible{};
    std::array<int, kShotCarCount> displayModes{};
};

struct MovieParamFile {
    std::array<ShotCarRecord, kShotCarCount> cars;
    ShotRecord shot;
    int listCount = 0;  ///< Lists read, of any type.
};

/// Lists of other types, and tags missing from a seed, are passed over (0 or empty); a later seed of a list replaces
/// an earlier one. Values are cut at 511 bytes.
MovieParamFile parseMovieParamFile(std::span<const std::uint8_t> text);
/// Every field of the car record, from the file's values.
void FillShotCar(k529::protobuf::Car& car, const ShotCarRecord& record);
/// A name from the file kept inside its folder: only letters, digits, '_', '-' and '.' stay, any other character
/// (a separator among them) becomes '_', and a name of dots alone becomes empty.
std::string SafeOutputName(const std::string& name);
