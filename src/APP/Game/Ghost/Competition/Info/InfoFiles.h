// The two scripts that describe the conventions and the name plates. Each has a function that answers a table of
// numbers for an index from 0. Record 0 says how many records there are, and how long their lists may be.
#pragma once

#include <span>
#include <vector>

#include "APP/Game/Ghost/Competition/Info/CompetitionLog.h"

class LuaObject;

/// The values of TextureUsedSegment: which file holds a picture.
enum TextureSegment : int { kSegmentMenu = 0, kSegmentRace = 1 };

inline constexpr int kAwardNamePlate = 0;

/// Every list is as long as its count says.
struct ConventionInfo {
    int ConventionID = 0;
    int ConventionMaxNum = 0;
    int ConventionTextureNum = 0;
    std::vector<int> TextureUsedSegment;  ///< By texture type, like the next.
    std::vector<bool> isTexture;
    int RaceTypeID = 0;
    int LimitTypeID = 0;
    int EliminationAwardMaxNum = 0;
    int EliminationAwardConditionType = 0;
    int FinalAwardMaxNum = 0;
    int FinalAwardConditionType = 0;
    std::vector<int> EliminationAwardTypeID;
    std::vector<int> EliminationAwardPatternID;
    std::vector<int> FinalAwardTypeID;
    std::vector<int> FinalAwardPatternID;
};

/// The four maximum counts are the file's, and the same in every record.
struct NamePlateInfo {
    int PatternID = 0;
    int GroupID = 0;
    int ColorNum = 0;
    int PatternMaxNum = 0;
    int ColorMaxNum = 0;
    int SizeMaxNum = 0;
    int GroupMaxNum = 0;
    std::vector<int> TextureUsedSegment;    ///< By size.
    std::vector<std::vector<bool>> isSize;  ///< By colour, then size.
};

class ConventionInfoFile {
public:
    static constexpr char kPath[] = "data/MENU/GhostCompetitionTargetResource/ConventionInfo.lua";

    /// A script that is missing or fails gives no records.
    void LoadConventionInfoFile();

    /// Convention n has the index n - 1. Null when there is no such record.
    const ConventionInfo* GetConventionInfo(int index) const;
    std::span<const ConventionInfo> GetRecords() const { return m_records; }

    int GetConventionMaxNum() const { return m_ConventionMaxNum; }
    int GetConventionTextureNum() const { return m_ConventionTextureNum; }
    int GetEliminationAwardMaxNum() const { return m_EliminationAwardMaxNum; }
    int GetFinalAwardMaxNum() const { return m_FinalAwardMaxNum; }

private:
    void InitConventionInfo(LuaObject& script);
    ConventionInfo GetConventionInfoFromFile(LuaObject& script, int index) const;

    LifeLog m_life{"[ ConventionInfoFile ] :: [ %s ]\n", "ConventionInfoFile", "~ConventionInfoFile"};
    std::vector<ConventionInfo> m_records;
    int m_ConventionMaxNum = 0;
    int m_ConventionTextureNum = 0;
    int m_EliminationAwardMaxNum = 0;
    int m_FinalAwardMaxNum = 0;
};

class NamePlateInfoFile {
public:
    static constexpr char kPath[] = "data/MENU/GhostCompetitionTargetResource/NamePlateInfo.lua";

    /// A script that is missing or fails gives no records.
    void LoadNamePlateInfoFile();

    /// Pattern p has the index p - 1. Null when there is no such record.
    const NamePlateInfo* GetNamePlateInfo(int index) const;
    std::span<const NamePlateInfo> GetRecords() const { return m_records; }

    int GetPatternMaxNum() const { return m_PatternMaxNum; }
    int GetColorMaxNum() const { return m_ColorMaxNum; }
    int GetSizeMaxNum() const { return m_SizeMaxNum; }

private:
    void InitNamePlateInfo(LuaObject& script);
    NamePlateInfo GetNamePlateInfoFromFile(LuaObject& script, int index) const;

    LifeLog m_life{"[ NamePlateInfoFile ] :: [ %s ]\n", "NamePlateInfoFile", "~NamePlateInfoFile"};
    std::vector<NamePlateInfo> m_records;
    int m_PatternMaxNum = 0;
    int m_ColorMaxNum = 0;
    int m_SizeMaxNum = 0;
};
