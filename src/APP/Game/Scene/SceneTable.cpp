#include "APP/Game/Scene/SceneTable.h"

#include <iterator>

#include "APP/Layout/Player/Work.h"
#include "engine/Draw/Draw.h"
#include "engine/Target/RenderTexture.h"

namespace Game {
namespace {

constexpr std::uint32_t kKeep = 0;
constexpr std::uint32_t kClearDepth = qoClearDepth | qoClearStencil;
constexpr std::uint32_t kWithDepth = qoTargetRgba8 | qoTargetDepth24Stencil8;
/// The race's programs keep the glow in the picture's alpha, and blend by the colour's alpha in their second output.
constexpr std::uint32_t kGlowInAlpha = qoTargetSecondSourceAlpha;
/// The race view is kept as the window keeps its rows, so that the finished picture is a copy of it with the bloom
/// added; the aura's mask shares its depth buffer, and so its rows.
constexpr std::uint32_t kWindowRows = qoTargetWindowRows;
constexpr int kNoGroup = SceneRow::kNoGroup;
constexpr std::uint32_t kRoadLightsDepth = MakeSceneTexture(259);
constexpr Sys::Flash::WorkParam kGlyphCache;

// The pictures that the race's programs draw keep their glow in their alpha, which the post effects read in the same
// sample as the colour: a software rasteriser pays for a second output in every course and car pixel. The streak
// targets (16 to 23) hold bytes too, four a pixel, as their programs keep a streak at a share of its brightness that
// stays below 1. The bloom's and the streaks' sources are read only by passes of a sixteenth of the race view's pixels,
// so they are drawn at that size, each pixel the mean of what a picture of half the view's size would hold there; the
// bloom, the merged streaks and their trail are kept at that size too: the finished picture's filter spreads them out
// as smoothly, for a quarter of their passes' pixels. A pixel of the bloom's cells (texture 25) stands for a cell of
// 64 x 64 of the finished picture, as one of the glow's cells (26) does for its 16 x 16 texels of those pictures, and
// one of their reaches (27) says which of their passes reach that cell. The race view's picture is brightened to the
// finished picture's level in a scene of its own, through its colour buffer alone, after the passes that read it.
// What the cars mirror is drawn at 256 x 256: their curved bodies squeeze it into a few pixels each, where a larger
// picture shows no more.
constexpr SceneRow kScenes[] = {
    {256, 256, kClearDepth, MakeSceneTexture(256), kWithDepth, kNoSceneTexture, kNoGroup, kNoGroup, kGlowInAlpha},
    {128, 128, qoClearAll, MakeSceneTexture(257), kWithDepth, kRoadLightsDepth, kNoGroup, kNoGroup, kGlowInAlpha},
    {128, 128, qoClearColor, MakeSceneTexture(258), kWithDepth, kRoadLightsDepth},
    {272, 104, kClearDepth, MakeSceneTexture(0), kWithDepth, kNoSceneTexture, kNoGroup, kNoGroup, kGlowInAlpha},
    {272, 104, kKeep, MakeSceneTexture(0), qoTargetRgba8, kNoSceneTexture, kNoGroup, kSceneMirror},
    {272, 104, kKeep, MakeSceneTexture(0), qoTargetRgba8, kNoSceneTexture, kNoGroup, kSceneMirror},
    {1360, 768, kClearDepth, MakeSceneTexture(1), kWithDepth, kRaceDepthTexture, kNoGroup, kNoGroup,
     kGlowInAlpha | kWindowRows},
    {1360, 768, kKeep, MakeSceneTexture(1), qoTargetRgba8, kNoSceneTexture, kNoGroup, kSceneRace},
    {1360, 768, kKeep, MakeSceneTexture(1), qoTargetRgba8, kNoSceneTexture, kNoGroup, kSceneRace},
    {1360, 768, kKeep, MakeSceneTexture(3), qoTargetRgba16F},
    {340, 192, kKeep, MakeSceneTexture(12), qoTargetRgba8},
    {kBloomCellColumns, kBloomCellRows, kKeep, MakeSceneTexture(26), qoTargetRgba8},
    {kBloomCellColumns, kBloomCellRows, kKeep, MakeSceneTexture(27), qoTargetRgba8},
    {340, 192, kKeep, MakeSceneTexture(13), qoTargetRgba8},
    {340, 192, kKeep, MakeSceneTexture(14), qoTargetRgba8},
    {340, 192, kKeep, MakeSceneTexture(15), qoTargetRgba8},
    {340, 192, kKeep, MakeSceneTexture(16), qoTargetRgba8},
    {340, 192, kKeep, MakeSceneTexture(18), qoTargetRgba8},
    {340, 192, kKeep, MakeSceneTexture(19), qoTargetRgba8},
    {340, 192, kKeep, MakeSceneTexture(20), qoTargetRgba8},
    {340, 192, kKeep, MakeSceneTexture(21), qoTargetRgba8},
    {340, 192, kKeep, MakeSceneTexture(22), qoTargetRgba8},
    {340, 192, kKeep, MakeSceneTexture(23), qoTargetRgba8},
    {340, 192, kKeep, MakeSceneTexture(24), qoTargetRgba8},
    {1360, 768, kKeep, MakeSceneTexture(32), qoTargetRgba8},
    {1360, 768, kKeep, MakeSceneTexture(1024), qoTargetRgba8},
    {1360, 768, qoClearColor, MakeSceneTexture(1025), kWithDepth, kRaceDepthTexture, kNoGroup, kNoGroup, kWindowRows},
    {170, 96, kKeep, MakeSceneTexture(48), kWithDepth},
    {340, 192, kKeep, MakeSceneTexture(41), kWithDepth},
    {680, 384, kKeep, MakeSceneTexture(40), kWithDepth},
    {680, 384, kKeep, MakeSceneTexture(39), kWithDepth},
    {680, 384, kKeep, MakeSceneTexture(38), kWithDepth},
    {1360, 768, kKeep, MakeSceneTexture(37), kWithDepth},
    {1360, 768, kKeep, MakeSceneTexture(33), kWithDepth},
    {1360, 768, kKeep, MakeSceneTexture(34), kWithDepth},
    {kBloomCellColumns, kBloomCellRows, kKeep, MakeSceneTexture(25), qoTargetRgba8},
    {1360, 768, kKeep, MakeSceneTexture(1), qoTargetRgba8, kNoSceneTexture, kNoGroup, kSceneRace, 0, true},
    // Glyphs and the boxes that erase them neither test nor write depth or stencil, so these are never cleared.
    {kGlyphCache.width, kGlyphCache.height, kKeep, kGlyphCache.textureIndex, kWithDepth},
    {0, 0, kClearDepth, kNoSceneTexture, kWithDepth},
};
static_assert(std::size(kScenes) == kSceneCount);

}  // namespace

const SceneRow& GetSceneRow(int scene) {
    return kScenes[scene];
}

int GetScenePacketCapacity(int scene) {
    constexpr int kWorldCapacity = 65280;
    constexpr int kPassCapacity = 3840;
    return scene <= kSceneMirror || scene == kSceneRace ? kWorldCapacity : kPassCapacity;
}

}  // namespace Game
