// The one implementation of the competition's resource. Others reach it through its interface.
#pragma once

#include <optional>

#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Game/Ghost/Competition/Resource/ConventionTexture.h"
#include "APP/Game/Ghost/Competition/Resource/NamePlateTexture.h"

class GhostCompetitionTargetResource final : public GhostCompetitionTargetResourceInterface {
public:
    static GhostCompetitionTargetResource* GetInstance();  ///< Creates it when there is none.
    static void DestroyInstance();

    void Initialize() override;
    void Finalize() override;

    bool IsLoading() override;
    void LoadNamePlateTexture(LoadType loadType, int patternID, int colorID) override;
    void UnloadNamePlateTexture(LoadType loadType) override;
    void LoadTakeAwardNamePlateTexture(std::uint32_t plateBits) override;
    void UnloadTakeAwardNamePlateTexture() override;
    std::uint32_t GetNamePlateTextureIndex(unsigned sizeType, int patternID, int colorID) const override;
    const NamePlateDispInfo* GetNamePlateDispInfo(int plateID) override;
    void LoadConventionResource(LoadType loadType, int conventionID) override;
    void UnloadConventionResource(LoadType loadType) override;
    void LoadConventionTexture(LoadType loadType, int conventionID) override;
    void UnloadConventionTexture(LoadType loadType) override;
    std::uint32_t GetConventionTextureIndex(unsigned textureType, int conventionID) const override;
    const ConventionDispInfo* GetConventionDispInfo(int conventionID) override;
    const char* MakeScheduleText(unsigned kind, bool zeroPadded, const std::time_t* from,
                                 const std::time_t* to) override;

private:
    static constexpr int kNoConvention = -1;
    /// The id that the menus and races give while no competition is held: it loads nothing, and is no error.
    static constexpr int kNoCompetition = 0;

    void LoadAwards(LoadType loadType, std::span<const int> types, std::span<const int> patterns);

    LifeLog m_life{"[ GhostCompetitionTargetResource ] :: [ %s ]\n", "GhostCompetitionTargetResource",
                   "~GhostCompetitionTargetResource"};

    // These four exist together, from Initialize to Finalize. The controls refer to the files' records.
    std::optional<ConventionInfoFile> m_conventionFile;
    std::optional<NamePlateInfoFile> m_namePlateFile;
    std::optional<ConventionTextureControl> m_conventionTextures;
    std::optional<NamePlateTextureControl> m_namePlateTextures;

    int m_niConvention = kNoConvention;  ///< The last one given to LoadConventionResource.
    ConventionDispInfo m_conventionDispInfo;
    NamePlateDispInfo m_namePlateDispInfo;
    NamePlateDispInfo m_noPlateDispInfo;
    std::string m_scheduleText;
};
