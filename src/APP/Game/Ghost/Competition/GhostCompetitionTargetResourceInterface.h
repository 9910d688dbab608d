// What never changes about the ghost competitions ("conventions") and their prizes, the name plates: descriptions,
// pictures and date texts. Conventions and plate patterns count from 1, colours from 0. Main thread only.
//
//     resource->LoadConventionResource(kCompetitionLoadMenu, id);
//     once a frame, until false: resource->IsLoading();
//     resource->GetConventionTextureIndex(kConventionFinalTitle, id);
#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <vector>

/// What pictures are loaded for. Each has one texture bank, which conventions and plates share: unloading either
/// releases both.
enum GHOST_COMPETITION_LOAD_TYPE : unsigned {
    kCompetitionLoadMenu = 0,           ///< A convention's titles; a plate's menu sizes in all colours.
    kCompetitionLoadRace = 1,           ///< Conventions only.
    kCompetitionLoadRaceNamePlate = 2,  ///< Plates only: the race size in one colour.
    kCompetitionLoadAwards = 3,         ///< Plates only, as for the menu.
    kCompetitionLoadTypeCount = 4,
};

enum ConventionTextureType : unsigned {
    kConventionQualifyingTitle = 0,
    kConventionFinalTitle = 1,
    kConventionRaceBanner = 2,
    kConventionTextureTypeCount = 3,
};

enum NamePlateSizeType : unsigned {
    kNamePlateRace = 0,
    kNamePlateSmall = 1,
    kNamePlateMedium = 2,
    kNamePlateLarge = 3,
    kNamePlateIcon = 4,
    kNamePlateSwatch = 5,  ///< Shows a colour.
    kNamePlateSizeTypeCount = 6,
};

/// The texts belong to the message database; one whose id is outside its table is null.
struct ConventionDispInfo {
    int ConventionID = 0;
    int ConventionMaxNum = 0;
    const char* nameText = nullptr;
    int RaceTypeID = 0;
    const char* raceTypeText = nullptr;
    int LimitTypeID = 0;
    const char* limitTypeText = nullptr;
    int EliminationAwardMaxNum = 0;
    int EliminationAwardConditionType = 0;
    const char* eliminationConditionText = nullptr;
    int FinalAwardMaxNum = 0;
    int FinalAwardConditionType = 0;
    const char* finalConditionText = nullptr;
    int awardCount = 0;
    std::span<const int> EliminationAwardPatternID;
    std::span<const int> FinalAwardPatternID;
    std::vector<int> awardTypes;  ///< The qualifying's awards, then the final's; 0 is a name plate.
    std::vector<int> awardPatterns;
};

struct NamePlateDispInfo {
    int PatternID = 0;
    int GroupID = 0;
    int ColorNum = 0;
    const char* nameText = nullptr;
    const char* groupText = nullptr;
    int PatternMaxNum = 0;
    int SizeMaxNum = 0;
    int GroupMaxNum = 0;
};

/// Each even kind writes plain digits; the odd one after it is the same in the menus' display digits.
enum ScheduleTextKind : unsigned {
    kScheduleDateAndTime = 0,
    kScheduleDate = 2,
    kScheduleMonthAndDay = 4,
    kScheduleTimeRange = 6,
    kScheduleDateRange = 8,
    kScheduleDisplayDigits = 1,  ///< Add it to one of the others.
};

class GhostCompetitionTargetResourceAdminInterface {
public:
    virtual ~GhostCompetitionTargetResourceAdminInterface() = default;

    virtual void Initialize() = 0;
    virtual void Finalize() = 0;
};

/// A request that is out of range is refused with an error line. A picture that is not there has the index 0x7F000000.
class GhostCompetitionTargetResourceInterface : public GhostCompetitionTargetResourceAdminInterface {
public:
    using LoadType = GHOST_COMPETITION_LOAD_TYPE;

    /// Loads advance only while this is asked. True before Initialize; a load that fails ends all the same.
    virtual bool IsLoading() = 0;

    virtual void LoadNamePlateTexture(LoadType loadType, int patternID, int colorID) = 0;
    virtual void UnloadNamePlateTexture(LoadType loadType) = 0;
    virtual void LoadTakeAwardNamePlateTexture(std::uint32_t plateBits) = 0;  ///< Bit n - 1 for plate n.
    virtual void UnloadTakeAwardNamePlateTexture() = 0;
    virtual std::uint32_t GetNamePlateTextureIndex(unsigned sizeType, int patternID, int colorID) const = 0;

    /// Plate 0 is the standard one. Null for an unknown plate; valid until the next call.
    virtual const NamePlateDispInfo* GetNamePlateDispInfo(int plateID) = 0;

    /// A convention's pictures and, but for the race, those of the plates that it awards.
    virtual void LoadConventionResource(LoadType loadType, int conventionID) = 0;
    virtual void UnloadConventionResource(LoadType loadType) = 0;

    virtual void LoadConventionTexture(LoadType loadType, int conventionID) = 0;
    virtual void UnloadConventionTexture(LoadType loadType) = 0;
    virtual std::uint32_t GetConventionTextureIndex(unsigned textureType, int conventionID) const = 0;

    /// Null for an unknown convention; valid until the next call.
    virtual const ConventionDispInfo* GetConventionDispInfo(int conventionID) = 0;

    /// In local time; a time that is null gives blanks. `kind` is a ScheduleTextKind. Valid until the next call.
    virtual const char* MakeScheduleText(unsigned kind, bool zeroPadded, const std::time_t* from,
                                         const std::time_t* to) = 0;
};

/// Both create the one resource when there is none.
GhostCompetitionTargetResourceInterface* GetGhostCompetitionTargetResource();
GhostCompetitionTargetResourceAdminInterface* GetGhostCompetitionTargetResourceAdmin();
void DestroyGhostCompetitionTargetResource();
