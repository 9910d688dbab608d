// The pictures of the name plates: for each pattern one file for the menus, and one for the race in each colour.
#pragma once

#include <vector>

#include "APP/Game/Ghost/Competition/Info/InfoFiles.h"
#include "APP/Game/Ghost/Competition/Resource/CompetitionTexture.h"

class NamePlateTexture final : public CompetitionTexture {
public:
    NamePlateTexture();
    ~NamePlateTexture() override { UnloadAll(); }

    /// `info` must outlive this object, and always be the same. `color` must be one of its colours.
    void Load(LoadType type, const NamePlateInfo& info, int color);

    /// The menu sizes count as loaded whichever load type brought them.
    bool IsLoaded(LoadType type, int color) const;
    std::uint32_t GetNamePlateTextureIndex(unsigned sizeType, int color) const;

private:
    std::uint32_t GetStartTextureIndex(LoadType type) const;
    void SetTextureIndexOfSize(std::uint32_t start, int textureCount) override;
    void ResetTextureIndexOfSize(LoadType type) override;
    void LogTable(const char* operation) const;

    const NamePlateInfo* nameplateInfo = nullptr;
    int colorID = 0;                                    ///< Of the last load.
    std::vector<std::vector<std::uint32_t>> m_indices;  ///< By colour, then size.
};

class NamePlateTextureControl {
public:
    using LoadType = GHOST_COMPETITION_LOAD_TYPE;

    explicit NamePlateTextureControl(std::span<const NamePlateInfo> records)
        : m_records(records), m_textures(records.size()) {}

    void Load(LoadType type, int patternID, int colorID);
    void Unload(LoadType type);

    /// Advances the first load that is under way.
    bool IsLoading();
    std::uint32_t GetNamePlateTextureIndex(unsigned sizeType, int patternID, int colorID) const;

private:
    int GetCount() const { return static_cast<int>(m_records.size()); }

    LifeLog m_life{"[ NamePlateTextureControl ] :: [ %s ]\n", "NamePlateTextureControl", "~NamePlateTextureControl"};
    std::span<const NamePlateInfo> m_records;
    std::vector<NamePlateTexture> m_textures;  ///< One for each record.
};
