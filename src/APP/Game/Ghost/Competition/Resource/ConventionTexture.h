// The pictures of the conventions: one file for the menus and one for the race, each.
#pragma once

#include <vector>

#include "APP/Game/Ghost/Competition/Info/InfoFiles.h"
#include "APP/Game/Ghost/Competition/Resource/CompetitionTexture.h"

class ConventionTexture final : public CompetitionTexture {
public:
    ConventionTexture();
    ~ConventionTexture() override { UnloadAll(); }

    /// `info` must outlive this object, and always be the same.
    void Load(LoadType type, const ConventionInfo& info);
    bool IsLoaded(LoadType type) const;
    std::uint32_t GetConventionTextureIndex(unsigned textureType) const;

private:
    std::uint32_t GetStartTextureIndex(LoadType type) const;
    std::uint32_t GetStartTextureIndexOffset(LoadType type) const;
    bool IsInFile(size_t slot, LoadType type) const;
    void SetTextureIndexOfSize(std::uint32_t start, int textureCount) override;
    void ResetTextureIndexOfSize(LoadType type) override;

    const ConventionInfo* conventionInfo = nullptr;
    std::vector<std::uint32_t> m_indices;  ///< By texture type.
};

class ConventionTextureControl {
public:
    using LoadType = GHOST_COMPETITION_LOAD_TYPE;

    explicit ConventionTextureControl(std::span<const ConventionInfo> records)
        : m_records(records), m_textures(records.size()) {}

    void Load(LoadType type, int conventionID);
    void Unload(LoadType type);

    /// Advances the first load that is under way.
    bool IsLoading();
    std::uint32_t GetConventionTextureIndex(unsigned textureType, int conventionID) const;

private:
    int GetCount() const { return static_cast<int>(m_records.size()); }

    LifeLog m_life{"[ ConventionTextureControl ] :: [ %s ]\n", "ConventionTextureControl", "~ConventionTextureControl"};
    std::span<const ConventionInfo> m_records;
    std::vector<ConventionTexture> m_textures;  ///< One for each record.
};
