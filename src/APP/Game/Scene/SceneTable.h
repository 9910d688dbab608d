// The render scenes of a race, which the renderer draws in the order of their numbers.
#pragma once

#include <cstdint>

namespace Game {

enum Scene : int {
    kSceneReflection,  ///< What the cars mirror.
    kSceneRoadLights,  ///< What a wet road mirrors, at night; and the same, filtered.
    kSceneRoadLightsFiltered,

    // A picture whose alpha holds its glow, the same picture as the glow that the post effects read, and under a name
    // of its own.
    kSceneMirror,
    kSceneMirrorGlow,
    kSceneMirrorPicture,

    // The same for the main camera.
    kSceneRace,
    kSceneRaceGlow,
    kSceneRacePicture,

    // The post effects.
    kSceneBrightMap,
    kSceneBloomSource,
    kSceneGlowCells,  ///< Which cells of the bloom's and the streaks' sources, and of the last trail, are not black.
    kSceneGlowReach,  ///< Which of those cells each pass that is drawn cell by cell reaches, a channel for each, and
                      ///< in the last which cells of the finished picture the bloom may add to.
    kSceneBloomScaled,
    kSceneBloomHalfway,
    kSceneBloom,
    kSceneStarSource,
    kSceneStarAlongShort,
    kSceneStarAlong,
    kSceneStarAcrossShort,
    kSceneStarAcross,
    kSceneStars,        ///< Nothing draws the merged streaks alone: their merge draws the trail from them.
    kSceneStarHistory,  ///< The streaks' trail is drawn into this scene and the next in turn.
    kSceneStarTrail,
    kSceneFinal,
    kSceneAura,
    kSceneAuraMask,
    kSceneDepthSmallest,  ///< Five ever larger pictures follow.
    kSceneDepthLargest = kSceneDepthSmallest + 5,
    kSceneDepthBlend,
    kSceneScreenEffect,
    kSceneBloomCells,  ///< Which cells of the finished picture on the screen the bloom adds anything to.
    kSceneRaceLevel,   ///< The race view's picture brightened to the finished picture's level, in its colour alone.

    kSceneText,  ///< The movies' glyph cache.
    kSceneScreen,
    kSceneCount
};

/// Which scenes a host draws, and so which get render textures.
enum class SceneUse {
    kRace,  ///< Every scene.
    kMenu,  ///< Only the movies' glyphs and the screen: the menus draw their cars into textures of their own.
};

inline constexpr std::uint32_t kNoSceneTexture = 0xFFFFFFFF;

constexpr std::uint32_t MakeSceneTexture(std::uint32_t number) {
    constexpr std::uint32_t kRenderTextureBank = 80;
    return kRenderTextureBank << 24 | number;
}

/// Pixels on a side of a cell of the finished picture, the steps in which the bloom is added only where it shows: the
/// software rasteriser's tile, so that a cell is shaded as one.
inline constexpr int kBloomCellPixels = 64;
/// Texels on a side of a cell of the bloom's and the streaks' pictures, which are a quarter of the race view's size on
/// a side: they have the finished picture's cells.
inline constexpr int kGlowCellTexels = kBloomCellPixels / 4;
/// The cells of the race view's 1360 x 768 pixels.
inline constexpr int kBloomCellColumns = (1360 + kBloomCellPixels - 1) / kBloomCellPixels;
inline constexpr int kBloomCellRows = (768 + kBloomCellPixels - 1) / kBloomCellPixels;

/// The depth buffer of the race view.
inline constexpr std::uint32_t kRaceDepthTexture = MakeSceneTexture(260);

struct SceneRow {
    static constexpr int kNoGroup = -1;

    int width;  ///< 0 for the screen's size.
    int height;
    std::uint32_t clearFlags;
    std::uint32_t texture;
    std::uint32_t formats;
    std::uint32_t depthTexture = kNoSceneTexture;  ///< For a depth buffer that is shared.
    int leader = kNoGroup;
    /// The scene whose first target this one names, without a target of its own; or kNoGroup.
    int pictureOf = kNoGroup;
    std::uint32_t targetFlags = 0;  ///< qoTargetFlag
    /// A scene that names another's picture draws into that colour buffer alone, without its depth and stencil.
    bool colourAlone = false;
};

const SceneRow& GetSceneRow(int scene);
int GetScenePacketCapacity(int scene);

}  // namespace Game
