/*
 * Keeps the competition's info files and textures behind one shared object and turns records into
 * texts and numbers for display. Initialize reads both files and builds the texture controls over
 * their records, and Finalize takes them down again. LoadConventionResource remembers the
 * convention id and loads its picture and, outside a race, its name plate awards;
 * UnloadConventionResource works from that id. Started loads need repeated calls of IsLoading.
 * Display structures and the schedule text live in members, so what a returned pointer shows
 * changes with the next call that fills the same member.
 */
#include "APP/Game/Ghost/Competition/Resource/GhostCompetitionTargetResource.h"

#include <memory>

#include "APP/Game/Ghost/Competition/Resource/ScheduleText.h"
#include "APP/System/Message/MessageDBManager.h"

namespace {

// Message ids.
constexpr int kConventionNames[] = {80710, 80711, 80712, 80713, 80714, 80715, 80716, 80717};
// Indexed by pattern id, with entry 0 for no plate. The 25 entries cover patterns up to 24; a
// higher one gets a null text.
constexpr int kPlateNames[] = {55008, 54003, 54004, 54005, 54006, 54018, 54022, 54007, 54008,
                               54009, 54015, 54019, 54023, 54010, 54011, 54012, 54013, 54020,
                               12634, 54014, 80718, 54016, 54017, 54021, 54024};
constexpr int kPlateGroupNames[] = {55008, 80720, 80721, 80722, 80723};

/// A convention's four types each count from their own row of this table.
constexpr int kTypeTexts[] = {80666, 80589, 80591, 80593};
// The value is added to the type's first row: limit type 1 reads row 1 + 1 = 2, message 80591,
// which is also the row of elimination condition 0. Final condition 1 would be row 4, past the
// end, and gives null.
enum TypeRow : std::int64_t { kRaceTypeRow, kLimitTypeRow, kEliminationConditionRow, kFinalConditionRow };

std::unique_ptr<GhostCompetitionTargetResource> g_pInstance;

// An index outside the list gives null, not an error. It is 64 bits wide so that callers can add a
// row or subtract 1 from an int without overflow before the range check.
const char* FindText(std::span<const int> messageIds, std::int64_t index) {
    const bool isListed = index >= 0 && index < std::ssize(messageIds);
    return isListed ? Sys::MessageDBManager::GetInstance().GetMessageText(messageIds[index]) : nullptr;
}

std::vector<int> Concatenate(std::vector<int> first, const std::vector<int>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

GhostCompetitionTargetResourceInterface* GetGhostCompetitionTargetResource() {
    return GhostCompetitionTargetResource::GetInstance();
}

GhostCompetitionTargetResourceAdminInterface* GetGhostCompetitionTargetResourceAdmin() {
    return GhostCompetitionTargetResource::GetInstance();
}

void DestroyGhostCompetitionTargetResource() {
    GhostCompetitionTargetResource::DestroyInstance();
}

GhostCompetitionTargetResource* GhostCompetitionTargetResource::GetInstance() {
    if (!g_pInstance) {
        g_pInstance = std::make_unique<GhostCompetitionTargetResource>();
    }
    return g_pInstance.get();
}

// Pointers handed out earlier dangle after this. The next GetInstance builds a fresh object, which
// needs its own Initialize.
void GhostCompetitionTargetResource::DestroyInstance() {
    g_pInstance.reset();
}

void GhostCompetitionTargetResource::Initialize() {
    Sys::Printf(Sys::kLogInfo, "[ GhostCompetitionTargetResource ] :: [ %s ]\n", "Initialize");
    m_niConvention = kNoConvention;
    // A repeated call resets the remembered convention but keeps the loaded files and textures.
    // The files come first because the controls are built from their records, one texture object
    // for each.
    if (!m_conventionFile) {
        m_conventionFile.emplace().LoadConventionInfoFile();
        m_namePlateFile.emplace().LoadNamePlateInfoFile();
        m_conventionTextures.emplace(m_conventionFile->GetRecords());
        m_namePlateTextures.emplace(m_namePlateFile->GetRecords());
    }
}

void GhostCompetitionTargetResource::Finalize() {
    m_conventionDispInfo = {};
    // The textures go before the files, since they hold pointers into the files' records and may
    // still read them while unloading.
    m_namePlateTextures.reset();
    m_conventionTextures.reset();
    m_namePlateFile.reset();
    m_conventionFile.reset();
}

bool GhostCompetitionTargetResource::IsLoading() {
    // Reports true before Initialize, so a caller that waits for the end of loading also waits for
    // the setup. Name plates come first: while one is loading, the short circuit keeps the
    // convention textures from being advanced. Testing one control is enough for both, as they
    // exist together.
    return !m_namePlateTextures || m_namePlateTextures->IsLoading() || m_conventionTextures->IsLoading();
}

const char* GhostCompetitionTargetResource::MakeScheduleText(unsigned kind, bool zeroPadded, const std::time_t* from,
                                                             const std::time_t* to) {
    // The member keeps the characters alive for the returned pointer; the next call replaces them.
    m_scheduleText = FormatSchedule(kind, zeroPadded, from, to);
    return m_scheduleText.c_str();
}

// ---- Name plates ----------------------------------------------------------------------------------------------------

void GhostCompetitionTargetResource::LoadNamePlateTexture(LoadType loadType, int patternID, int colorID) {
    if (RequireLoadType(loadType, "LoadNamePlateTexture") &&
        RequirePart(m_namePlateTextures.has_value(), "[%s] None NamePlateTextureControl\n", "LoadNamePlateTexture")) {
        m_namePlateTextures->Load(loadType, patternID, colorID);
    }
}

void GhostCompetitionTargetResource::UnloadNamePlateTexture(LoadType loadType) {
    if (RequireLoadType(loadType, "UnloadNamePlateTexture") &&
        RequirePart(m_namePlateTextures.has_value(), "[%s] None NamePlateTextureControl\n", "UnloadNamePlateTexture")) {
        m_namePlateTextures->Unload(loadType);
    }
}

void GhostCompetitionTargetResource::LoadTakeAwardNamePlateTexture(std::uint32_t plateBits) {
    if (!RequirePart(m_namePlateFile.has_value(), "[%s] None NamePlateInfoFile\n", "LoadTakeAwardNamePlateTexture")) {
        return;
    }
    // Bit 0 stands for pattern 1, so plateBits 0x5 loads patterns 1 and 3, each in colour 0. Bits
    // above the highest pattern are ignored, and patterns above 32 have no bit, as the shift
    // brings in zeros.
    for (int patternID = 1; patternID <= m_namePlateFile->GetPatternMaxNum(); ++patternID, plateBits >>= 1) {
        if ((plateBits & 1) != 0) {
            LoadNamePlateTexture(kCompetitionLoadAwards, patternID, 0);
        }
    }
}

void GhostCompetitionTargetResource::UnloadTakeAwardNamePlateTexture() {
    if (RequirePart(m_namePlateFile.has_value(), "[%s] None NamePlateInfoFile\n", "UnloadTakeAwardNamePlateTexture")) {
        // Needs no bits, because the unload covers each pattern held under the awards type.
        UnloadNamePlateTexture(kCompetitionLoadAwards);
    }
}

std::uint32_t GhostCompetitionTargetResource::GetNamePlateTextureIndex(unsigned sizeType, int patternID,
                                                                       int colorID) const {
    return m_namePlateTextures ? m_namePlateTextures->GetNamePlateTextureIndex(sizeType, patternID, colorID)
                               : CompetitionTexture::kNoTexture;
}

const NamePlateDispInfo* GhostCompetitionTargetResource::GetNamePlateDispInfo(int plateID) {
    if (!RequirePart(m_namePlateFile.has_value(), "[%s] None NamePlateInfoFile\n", "GetNamePlateDispInfo") ||
        plateID < 0) {
        return nullptr;
    }
    // Plate 0 means no plate and has no record. It gets a structure of its own with just the name
    // filled in, so asking for it does not overwrite the details of a real plate.
    if (plateID == 0) {
        m_noPlateDispInfo.nameText = FindText(kPlateNames, plateID);
        return &m_noPlateDispInfo;
    }
    // The plate id gives the position in the file, from 1; the texts below go by the pattern and
    // group ids inside the record.
    const NamePlateInfo* info = m_namePlateFile->GetNamePlateInfo(plateID - 1);
    if (!RequirePart(info != nullptr, "[%s] None NamePlateInfo\n", "GetNamePlateDispInfo")) {
        return nullptr;
    }
    m_namePlateDispInfo = {
        .PatternID = info->PatternID,
        .GroupID = info->GroupID,
        .ColorNum = info->ColorNum,
        .nameText = FindText(kPlateNames, info->PatternID),
        .groupText = FindText(kPlateGroupNames, info->GroupID),
        .PatternMaxNum = info->PatternMaxNum,
        .SizeMaxNum = info->SizeMaxNum,
        .GroupMaxNum = info->GroupMaxNum,
    };
    return &m_namePlateDispInfo;
}

// ---- Conventions ----------------------------------------------------------------------------------------------------

void GhostCompetitionTargetResource::LoadConventionResource(LoadType loadType, int conventionID) {
    const int typeNumber = static_cast<int>(loadType);
    Sys::Printf(Sys::kLogInfo, "[%s] Start loadType:%d conventionID:%d\n", "LoadConventionResource", typeNumber,
                conventionID);
    if (!RequirePart(m_conventionFile.has_value(), "[%s] None ConventionInfoFile\n", "LoadConventionResource") ||
        !RequireLoadType(loadType, "LoadConventionResource")) {
        return;
    }
    if (loadType == kCompetitionLoadRaceNamePlate) {
        Sys::Printf(Sys::kLogError, "[%s] None RaceLoadType:%d\n", "LoadConventionResource", typeNumber);
        return;
    }
    // Remembered before the range checks, so that id 0 is known to the later unload as a case with
    // nothing to remove. Calls refused above leave the earlier id in place.
    m_niConvention = conventionID;
    if (conventionID == kNoCompetition) {
        Sys::Printf(Sys::kLogInfo, "[%s] No competition\n", "LoadConventionResource");
        return;
    }
    if (conventionID < 1 || conventionID > m_conventionFile->GetConventionMaxNum()) {
        Sys::Printf(Sys::kLogError, "[%s] Over ConventionID:%d\n", "LoadConventionResource", conventionID);
        return;
    }
    LoadConventionTexture(loadType, conventionID);
    // A race needs the picture alone here; NamePlateTexture::Load turns this load type away.
    if (loadType == kCompetitionLoadRace) {
        return;
    }
    // The dereference relies on the range check above.
    const ConventionInfo& info = *m_conventionFile->GetConventionInfo(conventionID - 1);
    LoadAwards(loadType, info.EliminationAwardTypeID, info.EliminationAwardPatternID);
    LoadAwards(loadType, info.FinalAwardTypeID, info.FinalAwardPatternID);
    Sys::Printf(Sys::kLogInfo, "[%s] End loadType:%d conventionID:%d\n", "LoadConventionResource", typeNumber,
                conventionID);
}

void GhostCompetitionTargetResource::LoadAwards(LoadType loadType, std::span<const int> types,
                                                std::span<const int> patterns) {
    // The two lists run in parallel, so patterns needs at least as many entries as types. Awards
    // of other types are skipped. A plate given in both rounds is requested twice, and the second
    // request meets the idle and already-loaded checks in NamePlateTexture::Load.
    for (size_t award = 0; award < types.size(); ++award) {
        if (types[award] == kAwardNamePlate) {
            LoadNamePlateTexture(loadType, patterns[award], 0);
        }
    }
}

void GhostCompetitionTargetResource::UnloadConventionResource(LoadType loadType) {
    if (m_niConvention == kNoCompetition) {
        // Nothing was loaded for it.
        m_niConvention = kNoConvention;
        return;
    }
    if (m_niConvention < 0) {
        Sys::Printf(Sys::kLogError, "[%s] Over ConventionID:%d\n", "UnloadConventionResource", m_niConvention);
        return;
    }
    if (!RequirePart(m_conventionFile.has_value(), "[%s] None ConventionInfoFile\n", "UnloadConventionResource") ||
        !RequireLoadType(loadType, "UnloadConventionResource")) {
        return;
    }
    const ConventionInfo* info = m_conventionFile->GetConventionInfo(m_niConvention - 1);
    if (!RequirePart(info != nullptr, "[%s] None pConventionInfo\n", "UnloadConventionResource")) {
        return;
    }
    UnloadConventionTexture(loadType);
    // A race unload keeps the remembered id, so that a later unload for another load type still
    // finds its convention.
    if (loadType == kCompetitionLoadRace) {
        return;
    }
    // This removes the plates of each pattern held under the load type, not just this convention's
    // awards.
    if (info->EliminationAwardMaxNum + info->FinalAwardMaxNum > 0) {
        UnloadNamePlateTexture(loadType);
    }
    m_niConvention = kNoConvention;
}

// Leaves m_niConvention alone when called directly; UnloadConventionTexture is then the
// counterpart.
void GhostCompetitionTargetResource::LoadConventionTexture(LoadType loadType, int conventionID) {
    if (RequireLoadType(loadType, "LoadConventionTexture") &&
        RequirePart(m_conventionTextures.has_value(), "[%s] None ConventionTextureControl\n",
                    "LoadConventionTexture")) {
        m_conventionTextures->Load(loadType, conventionID);
    }
}

void GhostCompetitionTargetResource::UnloadConventionTexture(LoadType loadType) {
    if (RequireLoadType(loadType, "UnloadConventionTexture") &&
        RequirePart(m_conventionTextures.has_value(), "[%s] None ConventionTextureControl\n",
                    "UnloadConventionTexture")) {
        m_conventionTextures->Unload(loadType);
    }
}

std::uint32_t GhostCompetitionTargetResource::GetConventionTextureIndex(unsigned textureType, int conventionID) const {
    return m_conventionTextures ? m_conventionTextures->GetConventionTextureIndex(textureType, conventionID)
                                : CompetitionTexture::kNoTexture;
}

const ConventionDispInfo* GhostCompetitionTargetResource::GetConventionDispInfo(int conventionID) {
    if (!RequirePart(m_conventionFile.has_value(), "[%s] None ConventionInfoFile\n", "GetConventionDispInfo") ||
        conventionID <= 0) {
        return nullptr;
    }
    const ConventionInfo* info = m_conventionFile->GetConventionInfo(conventionID - 1);
    if (!RequirePart(info != nullptr, "[%s] None ConventionInfo\n", "GetConventionDispInfo")) {
        return nullptr;
    }
    // Names count from id 1: convention 1 reads entry 0, message 80710, and convention 9 is past
    // the end and gets null. The joined award lists both put elimination before final, so one
    // index finds an award's type and its pattern as long as the record's lists match in length.
    // With 1 elimination and 2 final awards, the first final one is at index 1.
    m_conventionDispInfo = {
        .ConventionID = info->ConventionID,
        .ConventionMaxNum = info->ConventionMaxNum,
        .nameText = FindText(kConventionNames, std::int64_t{info->ConventionID} - 1),
        .RaceTypeID = info->RaceTypeID,
        .raceTypeText = FindText(kTypeTexts, kRaceTypeRow + info->RaceTypeID),
        .LimitTypeID = info->LimitTypeID,
        .limitTypeText = FindText(kTypeTexts, kLimitTypeRow + info->LimitTypeID),
        .EliminationAwardMaxNum = info->EliminationAwardMaxNum,
        .EliminationAwardConditionType = info->EliminationAwardConditionType,
        .eliminationConditionText =
            FindText(kTypeTexts, kEliminationConditionRow + info->EliminationAwardConditionType),
        .FinalAwardMaxNum = info->FinalAwardMaxNum,
        .FinalAwardConditionType = info->FinalAwardConditionType,
        .finalConditionText = FindText(kTypeTexts, kFinalConditionRow + info->FinalAwardConditionType),
        .awardCount = info->EliminationAwardMaxNum + info->FinalAwardMaxNum,
        .EliminationAwardPatternID = info->EliminationAwardPatternID,
        .FinalAwardPatternID = info->FinalAwardPatternID,
        .awardTypes = Concatenate(info->EliminationAwardTypeID, info->FinalAwardTypeID),
        .awardPatterns = Concatenate(info->EliminationAwardPatternID, info->FinalAwardPatternID),
    };
    return &m_conventionDispInfo;
}
