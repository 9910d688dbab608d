// The scene set beside a scene's data: "Scene.Lua" names the scene's folder and its environment file, and
// "Environment.Lua" names its four cars, its stage, stage root and time of day and its camera set. Both are Lua text
// that assigns globals, read by running them after a function script of getters. The editor writes and reads them;
// the race does not. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct EventSceneSetInfo {
    std::string dataRoot;             ///< S_DATA_ROOT
    std::string environmentName;      ///< S_ENVIRONMENT_DATA
    int eventCount = 0;               ///< I_EVENT_NUM
    std::vector<std::string> events;  ///< S_EVENT; written, never read back.
};

struct EventSceneEnvironmentInfo {
    std::array<std::string, 4> actors;  ///< Car names.
    std::string stage;
    std::string stageRoot;
    std::string stageDay;
    int cameraSet = 0;  ///< Which of "CamData0.EES" to "CamData3.EES" plays.
};

/// The four cars' parameters of "MovieParam.xmlt".
struct EventSceneCarParams {
    static constexpr int kCount = 29;
    std::array<bool, 4> present{};
    std::array<std::array<int, kCount>, 4> values{};
};

/// The tags of a car's seed in a movie parameter file, in the order of the protocol's car record.
inline constexpr const char* kMovieCarParamTags[EventSceneCarParams::kCount] = {
    "<CAR_ID>",
    "<REGION_ID>",
    "<MANUFACTURER>",
    "<MODEL>",
    "<VISUAL_MODEL>",
    "<DEFAULT_COLOR>",
    "<CUSTOM_COLOR>",
    "<WHEEL>",
    "<WHEEL_COLOR>",
    "<AERO>",
    "<BONNET>",
    "<WING>",
    "<MIRROR>",
    "<STICKER>",
    "<STICKER_COLOR>",
    "<NEON>",
    "<RTUNK>",
    "<PLATE>",
    "<PLATE_COLOR>",
    "<SP_STICKER>",
    "<SP_STICKER_COLOR>",
    "<TUNEPOWER>",
    "<TUNEHANDLING>",
    "<TITLE>",
    "<LEVEL>",
    "<TEAM_ID>",
    "<TEAM_ST_FONT>",
    "<LAST_PLAYEED_AT>",
    "<AURA>",
};

inline constexpr const char* kSceneFunctionScript = "data/Scene/func/Func_Scene.Lua";
inline constexpr const char* kEnvironmentFunctionScript = "data/Scene/func/Func_Environment.Lua";

/// Paths are those of the host below the working directory, as "data/Scene/...".
void readSceneSetFile(const char* path, EventSceneSetInfo& info);
void readSceneEnvironmentFile(const char* path, EventSceneEnvironmentInfo& info);

std::string SceneSetText(const EventSceneSetInfo& info);
std::string SceneEnvironmentText(const EventSceneEnvironmentInfo& info);
/// To "sim:" + path, or to the debug log file without one; false, logged, when the file could not be written.
bool writeSceneSetFile(const EventSceneSetInfo& info, const char* path);
bool writeSceneEnvironmentFile(const EventSceneEnvironmentInfo& info, const char* path);
void analyzeSceneSetFile(const char* path);
void analyzeSceneEnvironmentFile(const char* path);

/// Each "CAR_PARAM_1" to "CAR_PARAM_4" list fills a car; the others are only logged.
void parseMovieParams(std::span<const std::uint8_t> text, EventSceneCarParams& params);
