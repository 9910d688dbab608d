/*
 * Turns the two Lua scripts into plain records that outlive the script object. Each load first
 * asks for record 0, whose counts bound all that follows, then calls the script's function once
 * per index and appends the records in that order. Counts are clamped before they size a loop or a
 * list, so a record's lists agree with its counts whatever the script holds. The getters then only
 * look up finished records and answer null outside them.
 */
#include "APP/Game/Ghost/Competition/Info/InfoFiles.h"

#include <algorithm>

#include "APP/System/Lua/LuaObject.h"

namespace {

using Sys::Lua::Value;

/// No count is taken to be higher: they size tables, and the ranges of texture indices.
constexpr int kMaxCount = 99;

/// Nil when the script, the function or the call fails.
Value Ask(LuaObject& script, const char* function, int index) {
    // Stays nil unless all steps succeed. Once a function has been selected, endFunction is called
    // even when the push or the call failed, so each selection is paired with one end. The result
    // is fetched before that end.
    Value table;
    if (script.selectFunction(function)) {
        if (script.pushNumber(index) && script.call()) {
            table = script.getReturnValue();
        }
        script.endFunction();
    }
    return table;
}

// Forces a number from the script into the range 0 to limit: by default 120 becomes 99 and -3
// becomes 0. For a record the limit is the file's own maximum, so with a maximum of 4 a record
// that claims 6 gets 4.
int ReadCount(const Value& value, int limit = kMaxCount) {
    return std::clamp(value.ToInt(), 0, limit);
}

// Lua lists count from 1, so position 1 lands in element 0. The result has exactly count elements,
// however long the script's list is; for bool elements a number other than 0 is true.
template <typename Element>
std::vector<Element> ReadList(const Value& list, int count) {
    std::vector<Element> elements;
    for (int position = 1; position <= count; ++position) {
        elements.push_back(static_cast<Element>(list[position].ToInt()));
    }
    return elements;
}

// The int loop variable lets one template serve int and bool lists alike: true, false, true gives
// 1,0,1. An empty list gives an empty text.
template <typename Element>
std::string Join(const std::vector<Element>& elements) {
    std::string text;
    for (const int element : elements) {
        text += (text.empty() ? "" : ",") + std::to_string(element);
    }
    return text;
}

void LogRecord(const NamePlateInfo& plate) {
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ View NamePlateInfo @-@-@-@-@-@-@-@-@-@-@\n");
    Sys::Printf(Sys::kLogInfo, "patternID:%d\n", plate.PatternID);
    Sys::Printf(Sys::kLogInfo, "groupID:%d\n", plate.GroupID);
    Sys::Printf(Sys::kLogInfo, "colorNum:%d\n", plate.ColorNum);
    Sys::Printf(Sys::kLogInfo, "patternMaxNum:%d\n", plate.PatternMaxNum);
    Sys::Printf(Sys::kLogInfo, "colorMaxNum:%d\n", plate.ColorMaxNum);
    Sys::Printf(Sys::kLogInfo, "sizeMaxNum:%d\n", plate.SizeMaxNum);
    Sys::Printf(Sys::kLogInfo, "groupMaxNum:%d\n", plate.GroupMaxNum);
    Sys::Printf(Sys::kLogInfo, "textureUsedSegment:%s\n", Join(plate.TextureUsedSegment).c_str());
    // isSize has a row for each colour below ColorMaxNum, even for those that the plate lacks, so
    // this index stays in range.
    for (int color = 0; color < plate.ColorMaxNum; ++color) {
        Sys::Printf(Sys::kLogInfo, "isSize[%d]:%s\n", color, Join(plate.isSize[color]).c_str());
    }
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ View NamePlateInfo End @-@-@-@-@-@-@-@-@-@-@\n");
}

}  // namespace

// ---- Conventions ----------------------------------------------------------------------------------------------------

void ConventionInfoFile::LoadConventionInfoFile() {
    LuaObject script;
    script.open(kPath);
    Sys::Printf(Sys::kLogInfo, "---- ConventionInfoFile::%s Loading File (%s)----\n", "LoadConventionInfoFile",
                "conventionFile");
    // Must come first: it sets the record count for the loop and the limits that
    // GetConventionInfoFromFile applies. Record 0 is asked for twice, here for its counts and in
    // the loop as a record.
    InitConventionInfo(script);
    // A repeated load replaces the old records, so pointers and spans handed out earlier must not
    // be used after it.
    m_records.clear();
    for (int index = 0; index < m_ConventionMaxNum; ++index) {
        m_records.push_back(GetConventionInfoFromFile(script, index));
    }
}

void ConventionInfoFile::InitConventionInfo(LuaObject& script) {
    const Value first = Ask(script, "GetConventionInfo", 0);
    m_ConventionMaxNum = ReadCount(first["ConventionMaxNum"]);
    m_ConventionTextureNum = ReadCount(first["ConventionTextureNum"]);
    m_EliminationAwardMaxNum = ReadCount(first["EliminationAwardMaxNum"]);
    m_FinalAwardMaxNum = ReadCount(first["FinalAwardMaxNum"]);

    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ Set ConventionInfoFile Param @-@-@-@-@-@-@-@-@-@-@\n");
    Sys::Printf(Sys::kLogInfo, "m_ConventionMaxNum:%d\n", m_ConventionMaxNum);
    Sys::Printf(Sys::kLogInfo, "m_ConventionTextureNum:%d\n", m_ConventionTextureNum);
    Sys::Printf(Sys::kLogInfo, "m_EliminationAwardMaxNum:%d\n", m_EliminationAwardMaxNum);
    Sys::Printf(Sys::kLogInfo, "m_FinalAwardMaxNum:%d\n", m_FinalAwardMaxNum);
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ Set ConventionInfoFile Param End @-@-@-@-@-@-@-@-@-@-@\n");
}

ConventionInfo ConventionInfoFile::GetConventionInfoFromFile(LuaObject& script, int index) const {
    const Value table = Ask(script, "GetConventionInfo", index);
    // The lists below are read with the capped counts that are stored beside them, so count and
    // length cannot differ. With a file maximum of 3 final awards, a record that claims 5 stores 3
    // and two lists of 3. Type and pattern lists of a round share one count, so a position in one
    // is valid in the other.
    const int textures = ReadCount(table["ConventionTextureNum"], m_ConventionTextureNum);
    const int eliminationAwards = ReadCount(table["EliminationAwardMaxNum"], m_EliminationAwardMaxNum);
    const int finalAwards = ReadCount(table["FinalAwardMaxNum"], m_FinalAwardMaxNum);
    return {
        .ConventionID = table["ConventionID"].ToInt(),
        .ConventionMaxNum = m_ConventionMaxNum,
        .ConventionTextureNum = textures,
        .TextureUsedSegment = ReadList<int>(table["TextureUsedSegment"], textures),
        .isTexture = ReadList<bool>(table["isTexture"], textures),
        .RaceTypeID = table["RaceTypeID"].ToInt(),
        .LimitTypeID = table["LimitTypeID"].ToInt(),
        .EliminationAwardMaxNum = eliminationAwards,
        .EliminationAwardConditionType = table["EliminationAwardConditionType"].ToInt(),
        .FinalAwardMaxNum = finalAwards,
        .FinalAwardConditionType = table["FinalAwardConditionType"].ToInt(),
        .EliminationAwardTypeID = ReadList<int>(table["EliminationAwardTypeID"], eliminationAwards),
        .EliminationAwardPatternID = ReadList<int>(table["EliminationAwardPatternID"], eliminationAwards),
        .FinalAwardTypeID = ReadList<int>(table["FinalAwardTypeID"], finalAwards),
        .FinalAwardPatternID = ReadList<int>(table["FinalAwardPatternID"], finalAwards),
    };
}

const ConventionInfo* ConventionInfoFile::GetConventionInfo(int index) const {
    if (m_records.empty()) {
        Sys::Printf(Sys::kLogInfo, "ConventionInfoFile::%s() : None ConventionInfo\n", "GetConventionInfo");
        return nullptr;
    }
    // The load appended one record for each index below m_ConventionMaxNum, so this bound is also
    // the size of m_records.
    if (index < 0 || index >= m_ConventionMaxNum) {
        Sys::Printf(Sys::kLogInfo, "ConventionInfoFile::%s() : Over ConventionID:%d/%d\n", "GetConventionInfo", index,
                    m_ConventionMaxNum);
        return nullptr;
    }
    return &m_records[index];
}

// ---- Name plates ----------------------------------------------------------------------------------------------------

void NamePlateInfoFile::LoadNamePlateInfoFile() {
    LuaObject script;
    script.open(kPath);
    Sys::Printf(Sys::kLogInfo, "---- NamePlateInfoFile::%s Loading File (%s)----\n", "LoadNamePlateInfoFile",
                "conventionFile");
    InitNamePlateInfo(script);
    m_records.clear();
    int groupMaxNum = 0;
    for (int index = 0; index < m_PatternMaxNum; ++index) {
        m_records.push_back(GetNamePlateInfoFromFile(script, index));
        groupMaxNum = std::max(groupMaxNum, m_records.back().GroupID);
    }
    // The highest group is known only after the last record is read, hence a second pass: groups
    // 1, 3 and 2 give each plate a GroupMaxNum of 3. Logging waits for that value too.
    for (NamePlateInfo& plate : m_records) {
        plate.GroupMaxNum = groupMaxNum;
        LogRecord(plate);
    }
}

// Sets the limits that GetNamePlateInfoFromFile applies, so it has to run before the first record
// is read.
void NamePlateInfoFile::InitNamePlateInfo(LuaObject& script) {
    const Value first = Ask(script, "GetNamePlateInfo", 0);
    m_PatternMaxNum = ReadCount(first["PatternMaxNum"]);
    m_ColorMaxNum = ReadCount(first["ColorMaxNum"]);
    m_SizeMaxNum = ReadCount(first["SizeMaxNum"]);

    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ Set NamePlateInfoFile Param @-@-@-@-@-@-@-@-@-@-@\n");
    Sys::Printf(Sys::kLogInfo, "m_PatternMaxNum:%d\n", m_PatternMaxNum);
    Sys::Printf(Sys::kLogInfo, "m_ColorMaxNum:%d\n", m_ColorMaxNum);
    Sys::Printf(Sys::kLogInfo, "m_SizeMaxNum:%d\n", m_SizeMaxNum);
    Sys::Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ Set NamePlateInfoFile Param End @-@-@-@-@-@-@-@-@-@-@\n");
}

NamePlateInfo NamePlateInfoFile::GetNamePlateInfoFromFile(LuaObject& script, int index) const {
    const Value table = Ask(script, "GetNamePlateInfo", index);
    const int colors = ReadCount(table["ColorMaxNum"], m_ColorMaxNum);
    const int sizes = ReadCount(table["SizeMaxNum"], m_SizeMaxNum);

    NamePlateInfo plate;
    plate.PatternID = table["PatternID"].ToInt();
    plate.GroupID = table["GroupID"].ToInt();
    plate.ColorNum = ReadCount(table["ColorNum"], m_ColorMaxNum);
    plate.PatternMaxNum = m_PatternMaxNum;
    plate.ColorMaxNum = m_ColorMaxNum;
    plate.SizeMaxNum = m_SizeMaxNum;
    plate.TextureUsedSegment = ReadList<int>(table["TextureUsedSegment"], sizes);
    // Unlike a convention's lists, a plate's are filled up to the file's maximum. The added
    // entries are 0, which equals kSegmentMenu, but isSize is false for those same sizes.
    plate.TextureUsedSegment.resize(m_SizeMaxNum);
    // Makes one row per colour of the file. With 3 colours and 6 sizes in the file, but 2 colours
    // and 4 sizes in the record, rows 0 and 1 take four flags and gain two false ones, while row 2
    // reads nothing and becomes six false ones.
    for (int color = 0; color < m_ColorMaxNum; ++color) {
        plate.isSize.push_back(ReadList<bool>(table["isSize"][color + 1], color < colors ? sizes : 0));
        plate.isSize.back().resize(m_SizeMaxNum);
    }
    return plate;
}

const NamePlateInfo* NamePlateInfoFile::GetNamePlateInfo(int index) const {
    if (m_records.empty()) {
        Sys::Printf(Sys::kLogInfo, "NamePlateInfoFile::%s() : None NamePlateInfo\n", "GetNamePlateInfo");
        return nullptr;
    }
    // A caller that passes pattern 0 as index -1 is refused here, just like one above the maximum.
    if (index < 0 || index >= m_PatternMaxNum) {
        Sys::Printf(Sys::kLogInfo, "NamePlateInfoFile::%s() : Over PatternID:%d/%d\n", "GetNamePlateInfo", index,
                    m_PatternMaxNum);
        return nullptr;
    }
    return &m_records[index];
}
