/*
 * Loads name plate pictures and keeps, per pattern, a table of texture indices by colour and size.
 * A menu file brings the colours of a pattern together, while a race file brings a single colour.
 * The control checks pattern and colour and passes the call on; the texture object then derives
 * the path and first index and starts the load through its base class. Index ranges are split by
 * load type and pattern, which lets ResetTextureIndexOfSize find what a load type brought by
 * looking at the numbers alone.
 */
#include "APP/Game/Ghost/Competition/Resource/NamePlateTexture.h"

#include <algorithm>

#include "APP/Game/Ghost/Competition/Info/TexturePaths.h"

namespace {

constexpr std::uint32_t kFirstIndex = 0x53000000;

int GetSegment(GHOST_COMPETITION_LOAD_TYPE type) {
    return type == kCompetitionLoadRaceNamePlate ? kSegmentRace : kSegmentMenu;
}

/// Every load type has a range of indices with room for all patterns, colours and sizes.
std::uint32_t GetRangeSize(const NamePlateInfo& info) {
    // The three maximums must be the same in each record, or the ranges of different patterns and
    // load types would overlap.
    return info.PatternMaxNum * info.ColorMaxNum * info.SizeMaxNum;
}

/// Where the pattern's indices begin in the range of a load type.
std::uint32_t GetPatternStart(const NamePlateInfo& info, GHOST_COMPETITION_LOAD_TYPE type) {
    const std::uint32_t perPattern = info.ColorMaxNum * info.SizeMaxNum;
    // With 10 patterns, 4 colours and 3 sizes, a range has 120 indices and a pattern 12. Load type
    // value 2 and pattern 3 start at 0x53000000 + 240 + 24 = 0x53000108. Pattern ids count from 1,
    // hence the subtraction.
    return kFirstIndex + type * GetRangeSize(info) + perPattern * (static_cast<std::uint32_t>(info.PatternID) - 1);
}

constexpr NamePlateTexture::Lines kLines = {
    .className = "NamePlateTexture",
    .life = "[ NamePlateTexture ] :: [ %s ]\n",
    .endName = "~NamePlateTexture",
    .status = "NamePlateTexture::%s PatternID:%d loadStatus:%d\n",
    .finished = "NamePlateTexture::%s LoadFinish\n",
    .unloaded = "[%s] Already Unloaded[%d] PatternID:%d\n",
    .unload = "%s::%s\n",
    .unloadId = "\t PatternID:%d\n",
    .unloadTitle = "void NamePlateTexture::Unload(GHOST_COMPETITION_LOAD_TYPE)",
};

}  // namespace

NamePlateTexture::NamePlateTexture() : CompetitionTexture(kLines) {}

void NamePlateTexture::Load(LoadType type, const NamePlateInfo& info, int color) {
    if (!RequireLoadType(type, "Load") || !IsIdle()) {
        return;
    }
    if (type == kCompetitionLoadRace) {
        Sys::Printf(Sys::kLogError, "[%s] None Data LoadType:%d\n", "Load", static_cast<int>(type));
        return;
    }
    if (IsLoaded(type, color)) {
        Sys::Printf(Sys::kLogError, "[%s] Already Loaded[%d]:%d PatternID:%d\n", "Load", static_cast<int>(type),
                    IsMarkedLoaded(type), info.PatternID);
        return;
    }
    Sys::Printf(Sys::kLogInfo, "NamePlateTexture::%s\n", "Load");
    // The record, colour and table must be set before GetStartTextureIndex reads them. The colour
    // is read again when the indices are stored, so it must not change during a load; the idle
    // check above sees to that. Rows that already exist keep their indices.
    nameplateInfo = &info;
    colorID = color;
    m_indices.resize(info.ColorMaxNum, std::vector<std::uint32_t>(info.SizeMaxNum, kNoTexture));

    const bool isRace = type == kCompetitionLoadRaceNamePlate;
    const std::string path =
        "sim:" + (isRace ? GetRaceNamePlatePath(info.PatternID, color) : GetMenuNamePlatePath(info.PatternID));
    Sys::Printf(Sys::kLogInfo, "\t PatternID:%d FileName:%s\n", info.PatternID, path.c_str());
    StartLoad(type, info.PatternID, path, GetStartTextureIndex(type));
}

bool NamePlateTexture::IsLoaded(LoadType type, int color) const {
    if (!RequireLoadType(type, "IsLoaded") || nameplateInfo == nullptr) {
        return false;
    }
    // The first size of the segment stands for the whole file. A race plate counts as loaded only
    // for a colour whose index is set, so another colour can still be loaded. For the other types
    // an index in colour 0 is enough, whichever of them brought it, so a plate loaded for one menu
    // type also counts as loaded for the next.
    const std::vector<int>& segments = nameplateInfo->TextureUsedSegment;
    const size_t size = std::ranges::find(segments, GetSegment(type)) - segments.begin();
    const bool hasSize = size < segments.size();
    if (type == kCompetitionLoadRaceNamePlate) {
        return IsMarkedLoaded(type) && (!hasSize || m_indices[color][size] != kNoTexture);
    }
    return IsMarkedLoaded(type) || (hasSize && m_indices.front()[size] != kNoTexture);
}

std::uint32_t NamePlateTexture::GetNamePlateTextureIndex(unsigned sizeType, int color) const {
    if (!RequirePart(nameplateInfo != nullptr, "[%s] None NamePlateInfo \n", "GetNamePlateTextureIndex")) {
        return kNoTexture;
    }
    // The colour has to be checked first, because the size check below reads that colour's row.
    if (color < 0 || color >= std::ssize(m_indices)) {
        Sys::Printf(Sys::kLogError, "[%s] Over colorID:%d\n", "GetNamePlateTextureIndex", color);
        return kNoTexture;
    }
    if (sizeType >= kNamePlateSizeTypeCount || sizeType >= m_indices[color].size()) {
        Sys::Printf(Sys::kLogError, "[%s] Over sizeType:%d\n", "GetNamePlateTextureIndex", static_cast<int>(sizeType));
        return kNoTexture;
    }
    return m_indices[color][sizeType];
}

std::uint32_t NamePlateTexture::GetStartTextureIndex(LoadType type) const {
    const std::uint32_t start = GetPatternStart(*nameplateInfo, type);
    if (type != kCompetitionLoadRaceNamePlate) {
        return start;
    }
    // Race files of one pattern follow each other by colour: with 2 race sizes, colour 3 starts 6
    // indices after the pattern's start.
    const auto raceSizes = std::ranges::count(nameplateInfo->TextureUsedSegment, kSegmentRace);
    return start + static_cast<std::uint32_t>(raceSizes * colorID);
}

void NamePlateTexture::SetTextureIndexOfSize(std::uint32_t start, int textureCount) {
    const NamePlateInfo& info = *nameplateInfo;
    const int segment = GetSegment(GetLoadType());
    const int firstColor = segment == kSegmentRace ? colorID : 0;
    const int colorEnd = segment == kSegmentRace ? colorID + 1 : info.ColorMaxNum;
    Sys::Printf(Sys::kLogInfo, "[%s] LoopSetting\n", "SetTextureIndexOfSize");
    Sys::Printf(Sys::kLogInfo, "colorNum:%d\n", colorEnd);
    Sys::Printf(Sys::kLogInfo, "sizeNum:%d\n", info.SizeMaxNum);
    Sys::Printf(Sys::kLogInfo, "colorStartPos:%d\n", firstColor);
    Sys::Printf(Sys::kLogInfo, "sizeStartPos:%d\n", 0);
    Sys::Printf(Sys::kLogInfo, "usedSegmentType:%d\n", segment);
    Sys::Printf(Sys::kLogInfo, "[%s] TextureNum:%d startTextureIndex:0x%x\n", "SetTextureIndexOfSize", textureCount,
                start);

    // Numbers run on from colour to colour and skip missing sizes. With menu sizes 0 and 1 and
    // colour 0 lacking size 1, colour 0 gets start, and colour 1 gets start + 1 and start + 2.
    // Once the count is used up, the remaining slots keep their values.
    for (int color = firstColor; color < colorEnd; ++color) {
        for (int size = 0; size < info.SizeMaxNum && textureCount > 0; ++size) {
            if (info.TextureUsedSegment[size] == segment && info.isSize[color][size]) {
                m_indices[color][size] = start++;
                --textureCount;
            }
        }
    }
    LogTable("SetTextureIndexOfSize");
}

/// An index tells which load type has brought it.
void NamePlateTexture::ResetTextureIndexOfSize(LoadType type) {
    // The range takes in both ends: 4 colours and 3 sizes cover first to first + 11. For a race
    // type it spans the pattern's colours, so each one loaded is cleared at once.
    const std::uint32_t first = GetPatternStart(*nameplateInfo, type);
    const std::uint32_t last = first + nameplateInfo->ColorMaxNum * nameplateInfo->SizeMaxNum - 1;
    Sys::Printf(Sys::kLogInfo, "[%s] loadType:%d\n", "ResetTextureIndexOfSize", static_cast<int>(type));
    Sys::Printf(Sys::kLogInfo, "TextureIndexRange:0x%x - 0x%x\n", first, last);
    for (std::vector<std::uint32_t>& sizes : m_indices) {
        std::ranges::replace_if(
            sizes, [&](std::uint32_t index) { return index >= first && index <= last; }, kNoTexture);
    }
    LogTable("ResetTextureIndexOfSize");
}

void NamePlateTexture::LogTable(const char* operation) const {
    std::ranges::for_each(m_indices, LogSlots);
    Sys::Printf(Sys::kLogInfo, "[%s] End\n", operation);
}

void NamePlateTextureControl::Load(LoadType type, int patternID, int colorID) {
    Sys::Printf(Sys::kLogInfo, "NamePlateTextureControl::%s LoadType:%d PatternID:%d ColorID:%d\n", "Load",
                static_cast<int>(type), patternID, colorID);
    if (!RequireLoadType(type, "Load")) {
        return;
    }
    if (patternID < 1 || patternID > GetCount()) {
        Sys::Printf(Sys::kLogError, "[%s] None PatternID:%d/%d\n", "Load", patternID, GetCount());
        return;
    }
    const NamePlateInfo& info = m_records[patternID - 1];
    // The limit is the pattern's own number of colours, not ColorMaxNum, which sets the number of
    // rows in the table.
    if (colorID < 0 || colorID >= info.ColorNum) {
        Sys::Printf(Sys::kLogError, "[%s] None colorID:%d/%d/%d\n", "Load", colorID, info.ColorNum - 1,
                    info.ColorMaxNum - 1);
        return;
    }
    m_textures[patternID - 1].Load(type, info, colorID);
}

void NamePlateTextureControl::Unload(LoadType type) {
    if (!RequireLoadType(type, "Unload")) {
        return;
    }
    for (NamePlateTexture& texture : m_textures) {
        if (texture.Holds(type)) {
            texture.Unload(type);
        }
    }
}

bool NamePlateTextureControl::IsLoading() {
    // The search ends at the first pattern still loading, so patterns load in turn.
    return std::ranges::any_of(m_textures, &NamePlateTexture::IsLoading);
}

std::uint32_t NamePlateTextureControl::GetNamePlateTextureIndex(unsigned sizeType, int patternID, int colorID) const {
    if (patternID < 1 || patternID > GetCount()) {
        Sys::Printf(Sys::kLogError, "[%s] Over patternID:%d\n", "GetNamePlateTextureIndex", patternID);
        return NamePlateTexture::kNoTexture;
    }
    // Colour and size are checked by the texture object, against its own table.
    return m_textures[patternID - 1].GetNamePlateTextureIndex(sizeType, colorID);
}
