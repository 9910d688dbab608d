/*
 * Loads the picture files of conventions and keeps, per convention, a table from texture type to
 * texture index. The control checks the 1-based id and passes the call to that record's texture
 * object, which works out a path and a first index and starts the load through its base class.
 * SetTextureIndexOfSize fills the table and ResetTextureIndexOfSize clears it. Race and menu files
 * use different slots of one table, so both can be present together. Loads advance through
 * IsLoading.
 */
#include "APP/Game/Ghost/Competition/Resource/ConventionTexture.h"

#include <algorithm>

#include "APP/Game/Ghost/Competition/Info/TexturePaths.h"

namespace {

constexpr std::uint32_t kFirstIndex = 0x56000000;

// Load types other than the race one share the menu segment, and so the same slots and start
// index.
int GetSegment(GHOST_COMPETITION_LOAD_TYPE type) {
    return type == kCompetitionLoadRace ? kSegmentRace : kSegmentMenu;
}

constexpr ConventionTexture::Lines kLines = {
    .className = "ConventionTexture",
    .life = "[ ConventionTexture ] :: [ %s ]\n",
    .endName = "~ConventionTexture",
    .status = "ConventionTexture::%s ConventionID:%d loadStatus:%d\n",
    .finished = "ConventionTexture::%s LoadFinish\n",
    .unloaded = "[%s] Already Unloaded[%d] ConventionID:%d\n",
    .unload = "ConventionTexture::%s\n",
    .unloadId = "\t ConventionID:%d\n",
    .unloadTitle = "Unload",
};

}  // namespace

ConventionTexture::ConventionTexture() : CompetitionTexture(kLines) {}

void ConventionTexture::Load(LoadType type, const ConventionInfo& info) {
    if (!RequireLoadType(type, "Load", kCompetitionLoadRace) || !IsIdle()) {
        return;
    }
    if (IsLoaded(type)) {
        Sys::Printf(Sys::kLogError, "[%s] Already Loaded[%d]:%d ConventionID:%d\n", "Load", static_cast<int>(type),
                    IsMarkedLoaded(type), info.ConventionID);
        return;
    }
    Sys::Printf(Sys::kLogInfo, "ConventionTexture::%s\n", "Load");
    // Both members must be set before GetStartTextureIndex reads them below. If the other file is
    // already loaded, resize finds the size unchanged and keeps its indices.
    conventionInfo = &info;
    m_indices.resize(info.ConventionTextureNum, kNoTexture);

    const std::string path = "sim:" + GetConventionTexturePath(info.ConventionID, type == kCompetitionLoadRace);
    Sys::Printf(Sys::kLogInfo, "\t ConventinID:%d FileName:%s\n", info.ConventionID, path.c_str());
    StartLoad(type, info.ConventionID, path, GetStartTextureIndex(type));
}

bool ConventionTexture::IsLoaded(LoadType type) const {
    return RequireLoadType(type, "IsLoaded") && IsMarkedLoaded(type);
}

std::uint32_t ConventionTexture::GetConventionTextureIndex(unsigned textureType) const {
    if (!RequirePart(conventionInfo != nullptr, "[%s] None ConventionInfo \n", "GetConventionTextureIndex")) {
        return kNoTexture;
    }
    if (textureType >= kConventionTextureTypeCount || textureType >= m_indices.size()) {
        Sys::Printf(Sys::kLogError, "[%s] Over textureType:%d\n", "GetConventionTextureIndex",
                    static_cast<int>(textureType));
        return kNoTexture;
    }
    return m_indices[textureType];
}

// Each convention has a block as long as its table: with 4 slots, convention 3 and offset 1, the
// start is 0x56000000 + 4 * 3 + 1 = 0x5600000D.
std::uint32_t ConventionTexture::GetStartTextureIndex(LoadType type) const {
    const auto slots = static_cast<std::uint32_t>(m_indices.size());
    return kFirstIndex + slots * conventionInfo->ConventionID + GetStartTextureIndexOffset(type);
}

// The offset is the position of the segment's first slot: with segments menu, menu, race, the menu
// file starts at 0 and the race file at 2. Slots of one segment must stand together to keep the
// two ranges apart.
std::uint32_t ConventionTexture::GetStartTextureIndexOffset(LoadType type) const {
    const std::vector<int>& segments = conventionInfo->TextureUsedSegment;
    return static_cast<std::uint32_t>(std::ranges::find(segments, GetSegment(type)) - segments.begin());
}

bool ConventionTexture::IsInFile(size_t slot, LoadType type) const {
    return conventionInfo->TextureUsedSegment[slot] == GetSegment(type) && conventionInfo->isTexture[slot];
}

// Textures take consecutive numbers, and a slot without a picture uses none up: if menu slots 0 to
// 2 lack a picture at 1, slot 0 gets start and slot 2 gets start + 1.
void ConventionTexture::SetTextureIndexOfSize(std::uint32_t start, int textureCount) {
    Sys::Printf(Sys::kLogInfo, "[%s] LoopSetting\n", "SetTextureIndexOfSize");
    Sys::Printf(Sys::kLogInfo, "conventionNum:%d\n", conventionInfo->ConventionTextureNum);
    Sys::Printf(Sys::kLogInfo, "conventionStartPos:%d\n", 0);
    Sys::Printf(Sys::kLogInfo, "usedSegmentType:%d\n", GetSegment(GetLoadType()));
    Sys::Printf(Sys::kLogInfo, "[%s] TextureNum:%d startTextureIndex:0x%x\n", "SetTextureIndexOfSize", textureCount,
                start);
    for (size_t slot = 0; slot < m_indices.size() && textureCount > 0; ++slot) {
        if (IsInFile(slot, GetLoadType())) {
            m_indices[slot] = start++;
            --textureCount;
        }
    }
    LogSlots(m_indices);
    Sys::Printf(Sys::kLogInfo, "[%s] End\n", "SetTextureIndexOfSize");
}

// Picks slots by the same test as the setter, so the other segment's indices stay.
void ConventionTexture::ResetTextureIndexOfSize(LoadType type) {
    Sys::Printf(Sys::kLogInfo, "[%s] loadType:%d\n", "ResetTextureIndexOfSize", static_cast<int>(type));
    for (size_t slot = 0; slot < m_indices.size(); ++slot) {
        if (IsInFile(slot, type)) {
            m_indices[slot] = kNoTexture;
        }
    }
    LogSlots(m_indices);
}

void ConventionTextureControl::Load(LoadType type, int conventionID) {
    Sys::Printf(Sys::kLogInfo, "ConventionTextureControl::%s LoadType:%d ConventionID:%d \n", "Load",
                static_cast<int>(type), conventionID);
    if (!RequireLoadType(type, "Load")) {
        return;
    }
    if (conventionID < 1 || conventionID > GetCount()) {
        Sys::Printf(Sys::kLogError, "[%s] Over conventionID:%d/%d\n", "Load", conventionID, GetCount());
        return;
    }
    m_textures[conventionID - 1].Load(type, m_records[conventionID - 1]);
}

void ConventionTextureControl::Unload(LoadType type) {
    if (!RequireLoadType(type, "Unload")) {
        return;
    }
    for (ConventionTexture& texture : m_textures) {
        if (texture.Holds(type)) {
            texture.Unload(type);
        }
    }
}

bool ConventionTextureControl::IsLoading() {
    // any_of stops at the first texture that reports true, so those behind it wait their turn.
    return std::ranges::any_of(m_textures, &ConventionTexture::IsLoading);
}

std::uint32_t ConventionTextureControl::GetConventionTextureIndex(unsigned textureType, int conventionID) const {
    if (conventionID < 1 || conventionID > GetCount()) {
        Sys::Printf(Sys::kLogError, "[%s] Over conventionID:%d\n", "GetConventionTextureIndex", conventionID);
        return ConventionTexture::kNoTexture;
    }
    return m_textures[conventionID - 1].GetConventionTextureIndex(textureType);
}
