/*
 * Reads scene set and environment descriptions by running Lua scripts, writes them back as Lua
 * assignments, and fills car parameters from tag text. The two Lua readers load a script of
 * functions and then the data file into one LuaObject, and ask one getter after another for its
 * value. The write functions build the text first and pass it to WriteText, which saves and logs
 * it. parseMovieParams does without Lua and walks its lists with a ScannerBase cursor.
 */
#include "APP/Game/Event/Data/SceneSet.h"

#include <cmath>
#include <cstdio>

#include "APP/Game/Event/Data/ScannerBase.h"
#include "APP/Game/Event/Movie/SceneFile.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Lua/LuaObject.h"
#include "common/ByteReader.h"

namespace {

constexpr int kStackSlots = 1024;
constexpr const char* kSceneLog = "data/Scene/DebugAnalyzLog.txt";
constexpr const char* kEnvironmentLog = "data/Scene/DebugEnvironmentAnalyzLog.txt";

// A getter that is missing or fails gives an empty string. endFunction follows each successful
// selectFunction, also when the call fails.
std::string GetString(LuaObject& lua, const char* getter) {
    if (!lua.selectFunction(getter)) {
        Sys::Printf(Sys::kLogInfo, "=====selectFunctionErr [ %s ]\n", getter);
        return {};
    }
    std::string value;
    if (lua.call()) {
        // Copied into value before endFunction, as a Lua string's pointer is only good while Lua
        // still holds the string.
        value = lua.getReturnStringAdrs(-1);
    }
    lua.endFunction();
    return value;
}

int GetNumber(LuaObject& lua, const char* getter) {
    if (!lua.selectFunction(getter)) {
        Sys::Printf(Sys::kLogInfo, "=====selectFunctionErr [ %s ]\n", getter);
        return 0;
    }
    const double value = lua.call() ? lua.getReturnNumber(-1) : 0.0;
    lua.endFunction();
    // Converting a double outside int's range is undefined, hence the clamp; NaN and infinities
    // give 0. So 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647.
    return std::isfinite(value) ? static_cast<int>(std::trunc(std::clamp(value, -2147483648.0, 2147483647.0))) : 0;
}

// A null path selects the fallback, and either one gets the "sim:" prefix. The text is logged
// whether or not the save succeeded.
bool WriteText(const std::string& text, const char* path, const char* fallback) {
    const std::string target = std::string("sim:") + (path != nullptr ? path : fallback);
    const bool written = SceneFile::Save(target, common::AsBytes(text));
    Sys::Printf(Sys::kLogInfo, "========\"====================LogDATA  \n  %s", text.c_str());
    Sys::Printf(Sys::kLogInfo, "LogDATAEnd============================  \n");
    Sys::Printf(Sys::kLogInfo, "FileWrite　 to %s \n", target.c_str());
    return written;
}

}  // namespace

// Leaves info.events as the caller had it.
void readSceneSetFile(const char* path, EventSceneSetInfo& info) {
    LuaObject lua(kStackSlots);
    lua.open(kSceneFunctionScript);
    lua.addOpen(path);
    info.dataRoot = GetString(lua, "GetDataRoot");
    info.environmentName = GetString(lua, "GetEnvironmentDataName");
    info.eventCount = GetNumber(lua, "GetEventNum");
}

void readSceneEnvironmentFile(const char* path, EventSceneEnvironmentInfo& info) {
    LuaObject lua(kStackSlots);
    lua.open(kEnvironmentFunctionScript);
    lua.addOpen(path);
    constexpr const char* kActors[] = {"GetActor0", "GetActor1", "GetActor2", "GetActor3"};
    for (int actor = 0; actor < 4; ++actor) {
        info.actors[actor] = GetString(lua, kActors[actor]);
    }
    info.stage = GetString(lua, "GetStageId");
    info.stageRoot = GetString(lua, "GetStageRootId");
    info.stageDay = GetString(lua, "GetStageDay");
    info.cameraSet = GetNumber(lua, "GetCamid");
    for (const std::string* text : {&info.actors[0], &info.actors[1], &info.actors[2], &info.actors[3], &info.stage,
                                    &info.stageRoot, &info.stageDay}) {
        Sys::Printf(Sys::kLogInfo, "%s  \n", text->c_str());
    }
    Sys::Printf(Sys::kLogInfo, "%d  \n", info.cameraSet);
}

std::string SceneSetText(const EventSceneSetInfo& info) {
    char count[32];
    std::snprintf(count, sizeof count, " %d", info.eventCount);
    std::string text = "S_DATA_ROOT = \"" + info.dataRoot + "\"\n";
    text += "S_ENVIRONMENT_DATA = \"" + info.environmentName + "\"\n";
    // Takes eventCount, not the length of events.
    text += std::string("I_EVENT_NUM = ") + count + "\n";
    text += "S_EVENT = {\n";
    for (const std::string& event : info.events) {
        // The comma after the last entry is valid in a Lua table.
        text += "\"" + event + "\",\n";
    }
    return text + "}";
}

std::string SceneEnvironmentText(const EventSceneEnvironmentInfo& info) {
    std::string text;
    constexpr const char* kActorKeys[] = {"ACTOR_0 = ", "ACTOR_1 = ", "ACTOR_2 = ", "ACTOR_3 = "};
    for (int actor = 0; actor < 4; ++actor) {
        text += std::string(kActorKeys[actor]) + "\"" + info.actors[actor] + "\"\n";
    }
    text += "STAGE = \"" + info.stage + "\"\n";
    text += "STAGE_ROOT = \"" + info.stageRoot + "\"\n";
    text += "STAGE_DAY = \"" + info.stageDay + "\"\n";
    // Unlike I_EVENT_NUM the number is quoted: camera set 2 gives CAM_ID = "2".
    return text + "CAM_ID = \"" + std::to_string(info.cameraSet) + "\"\n";
}

bool writeSceneSetFile(const EventSceneSetInfo& info, const char* path) {
    return WriteText(SceneSetText(info), path, kSceneLog);
}

bool writeSceneEnvironmentFile(const EventSceneEnvironmentInfo& info, const char* path) {
    return WriteText(SceneEnvironmentText(info), path, kEnvironmentLog);
}

void analyzeSceneSetFile(const char* path) {
    EventSceneSetInfo info;
    readSceneSetFile(path, info);
    writeSceneSetFile(info, nullptr);
}

void analyzeSceneEnvironmentFile(const char* path) {
    EventSceneEnvironmentInfo info;
    readSceneEnvironmentFile(path, info);
    writeSceneEnvironmentFile(info, nullptr);
}

void parseMovieParams(std::span<const std::uint8_t> text, EventSceneCarParams& params) {
    ScannerBase scanner;
    scanner.SetText(text);
    scanner.SkipTo("<LIST>");
    while (scanner.HasBefore("<LIST_TYPE>", nullptr)) {
        // Fresh in each round, so a failed read leaves it empty and it matches no car list.
        std::string type;
        scanner.ReadText(type, "<LIST_TYPE>", nullptr);
        Sys::Printf(Sys::kLogInfo, "===========WhileLOOP [%s] \n", type.c_str());
        constexpr const char* kCarLists[] = {"CAR_PARAM_1", "CAR_PARAM_2", "CAR_PARAM_3", "CAR_PARAM_4"};
        for (int car = 0; car < 4; ++car) {
            if (type != kCarLists[car]) {
                continue;
            }
            // Set for the list itself, even one without a SEED; cars without a list keep what the
            // caller had.
            params.present[car] = true;
            while (scanner.HasBefore("<SEED>", "</LIST>")) {
                // Reads from the cursor up to the next closing SEED tag without moving, so the
                // fields may stand in any order. A missing tag stores 0, and a later SEED of the
                // same list overwrites the one before.
                for (int field = 0; field < EventSceneCarParams::kCount; ++field) {
                    std::int32_t value = 0;
                    scanner.ReadInt(value, kMovieCarParamTags[field], "</SEED>");
                    params.values[car][field] = value;
                }
                // Moving on is what ends the loop: with the cursor left in place the same SEED
                // would be found again without end.
                if (!scanner.SkipTo("</SEED>")) {
                    return;
                }
            }
        }
        if (!scanner.SkipTo("</LIST>")) {
            return;
        }
        // May fail after the last list; the cursor then stays put and the loop condition decides.
        scanner.SkipTo("<LIST>");
    }
}
