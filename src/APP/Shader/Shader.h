// The shader library: loads the game's programs, keeps the values that all of a scene's draws share, and sends each
// program its uniforms. A value that has been sent holds for the draws that are queued afterwards.
//
// Main thread only. Outside Initialize and Finalize nothing is loaded, kept or sent.
#pragma once

#include "APP/Shader/Params.h"
#include "APP/Shader/Programs.h"

namespace Sys::Font {
struct Painter;
}

namespace Sys::Shader {

/// The engine's shader bank that holds them all.
inline constexpr int kEngineBank = 17;

void Initialize();
void Finalize();

/// Takes the programs out of the engine. Finalize does so too, but comes after the renderer has gone.
void ReleasePrograms();

// Loading. The banks of all three groups are read once; from then on a load only chooses the current group.

/// Each makes the group current and reads the banks that are not registered yet; only the first waits for the files.
void Load(int group);
void LoadASync(int group);

/// Once a frame after a load, until it answers false: registers the banks as they arrive.
bool IsLoading();

/// Drops the banks that have arrived but are not registered. The next load reads them again.
void ReleaseLoadBuffer();

/// Has IsLoading, from its next call, link those of the current group's programs that a mode may draw, and the engine's
/// own, a few milliseconds a call, and answer true until they are all linked. The driver forgets at each change of mode
/// the programs that the mode before did not draw with, and the first draw of such a program would link it again in the
/// middle of the play, which a player sees. A load that is still linking for one set and asks for another links both. A
/// race's set grows with the models that its load brings: each call looks at them anew, until a load asks for
/// another set or makes another group current.
void LinkAhead(Drawn drawn);

// Indices.

/// The current group.
int GetGrpIdx();
/// What a group adds to a global index.
std::uint32_t GetGroupIndex(int group);
/// For a number that is no program: an index under which nothing is drawn.
std::uint32_t GetGlobalIdx(int program, int group = kCurrentGroup);
/// The number of the program with that index in the first group; 0 when there is none.
int GetShaderIdxFromGlobalIdx(std::uint32_t globalIndex);

/// How much of what a scene's course draws the head lights may light. The course's programs that they light draw the
/// same pixels in each case, for what costs least: with none, without reading the head-light map; with a small share,
/// reading it only where a lamp may light the pixel, a test that adds at a lit pixel about half of what it saves at an
/// unlit one, and so pays only where most are unlit; with most, at every pixel.
enum class HeadLightShare { None, Small, Most };

/// For the course's draws queued from now on. Most at start.
void SetHeadLightShare(HeadLightShare share);

/// For a car's model draws queued from now on, until EndCarForm: the cars' lean programs, without the fog, where the
/// sphere (in the world, around all that the draws cover) lies wholly nearer than the fog of the car values last sent
/// begins, so that it adds nothing to a pixel; the full ones otherwise.
void BeginCarForm(const qoVector3& centre, float radius);
/// Gives the course's draws queued from now on the form of the last SetHeadLightShare again.
void EndCarForm();
/// On at start. Off, BeginCarForm chooses the full programs everywhere, so that the two can be compared.
void SetCarLeanForms(bool enabled);
/// The BeginCarForm calls since the start that chose the lean programs.
std::uint64_t CountLeanCarForms();

/// Has later model draws add the variant, such as kVariantMirror, and the current group to their materials' programs.
/// Every send resets the variant.
void SetCurrent(std::uint32_t variant);
void ResetCurrent();

// The scene's values. They reach the programs through the three Apply calls.

void SetEyePosition(const qoVector3& position);
void SetLightDirection(const qoVector3& towardsLight);
void SetLightColor(const qoVector4& color);
void SetAmbientColor(const qoVector4& color);
void SetFog(const FogBlock& fog);
void SetOverBright(float value);
void SetRefParam(float y, float w);
qoVector4 GetRefParam();                   ///< Its y and w are those of the last SetRefParam.
void SetVtxColorShadow(float a, float b);  ///< Each is held within 0 and 1.

/// An index beyond the five shadow maps is passed over.
void SetLightViewProj(int index, const qoMatrix& matrix);
void SetLightViewProjBias(int index, const qoMatrix& matrix);
void SetShadowMap(int index, std::uint32_t texture, float size);
void SetShadowParamX(float value);
void SetShadowParamY(float value);
void SetShadowParamW(float value);
void SetShadowCascade(const qoVector4& cascade);

/// Each completes the record with the scene's values and sends it to a whole family of the current group.
void ApplyCarParam(CarParam& param);
void ApplyMapParam(MapParam& param);
void ApplyEffParam(EffParam& param);

/// For tuning: has every program of the current group write what it is next sent to data/Shader/fixParameter.lst.
void RequestCapture();

// Single programs of the current group.

void SendCarCarShadow(float density);
void SendCarCarColorBlend(const CarPaintParam& param);
void SendCarCarSpecularBlend(const CarPaintParam& param);
void SendCarCarNumberColorBlend(const CarNumberParam& param);
void SendCarCarNumberSpecularBlend(const CarNumberParam& param);
void SendCarCarNeonColorBlend(const CarNeonParam& param);

/// A key value's x is the scroll position in frames, or a signboard's picture. Signboards beyond 3 are passed over.
void SendMapMapKanban(const qoVector4& keyValue, int signboard);
void SendMapMapKanbanBright(const qoVector4& keyValue, int signboard);
void SendMapVtxColorSC(const qoVector4& keyValue);
void SendMapVtxColorSCBright(const qoVector4& keyValue);
void SendMapVtxColorMTSC(const qoVector4& keyValue);
void SendMapVtxColorMTSCBright(const qoVector4& keyValue);
void SendMapRefCubeSC(const qoVector4& keyValue);
void SendMapRefCubeSCBright(const qoVector4& keyValue);
void SendMapRefCubeMTSC(const qoVector4& keyValue);
void SendMapRefCubeMTSCBright(const qoVector4& keyValue);
void SendMapRefCubeNormalMap(const qoVector4& keyValue, const qoVector4& reflectivity);
void SendMapRefCubeNormalMapBright(const qoVector4& keyValue, const qoVector4& reflectivity);
void SendMapRefProjNormalMap(const qoVector4& keyValue, const Projection& projection);
void SendMapRefProjNormalMapBright(const qoVector4& keyValue, const Projection& projection);
void SendMapEnvFilter();

void SendEffVtxColorScroll(const EffScrollParam& param);
void SendEffAura(const EffAuraParam& param);

void SendPostDownScale4x4Bilinear(const PostSizeParam& param);
void SendPostCopy(const PostSizeParam& param);
void SendPostBrightPassFilter(const PostBrightParam& param);
void SendPostBrightPassFilterNight(const PostBrightParam& param);
void SendPostBrightPassFilterDay(const PostBrightParam& param);
void SendPostBrightPassFilterBloom(const PostBrightParam& param);
void SendPostBrightPassFilterBloomNight(const PostBrightParam& param);
void SendPostBrightPassFilterBloomDay(const PostBrightParam& param);
void SendPostBrightMapFilter(const PostBrightParam& param);
void SendPostGaussBlur5x5(const PostSizeParam& param);
void SendPostBloomRow(const PostBloomParam& param);
void SendPostBloomColumn(const PostBloomParam& param);
void SendPostStar(const PostStarParam& param);
void SendPostStarMarge(const PostStarMargeParam& param);
void SendPostStarBlur(const PostStarBlurParam& param);
void SendPostFinalScenePass(const PostFinalParam& param);
void SendPostFinalScenePassNight(const PostFinalParam& param);
void SendPostFinalScenePassDay(const PostFinalParam& param);
void SendPostBloomCells(const PostCellsParam& param);
void SendPostCellsBloom(const PostCellsDrawParam& param);
void SendPostCellsLevel(const PostCellsDrawParam& param);
void SendPostCellsFinalNight(const PostFinalParam& param);
void SendPostCellsFinalDay(const PostFinalParam& param);
void SendPostColor(const PostTimedParam& param);
void SendPostGrayScalePE(const PostTimedParam& param);
void SendPostSepia(const PostTimedParam& param);
void SendPostNega(const PostTimedParam& param);
void SendPostRadiationBlur(const PostTimedParam& param);
void SendPostRolling(const PostTimedParam& param);
void SendPostDepthBlend(const PostDepthBlendParam& param);
void SendPostAura(const PostAuraParam& param);

void SendSwfSwfSprite(const SwfSpriteParam& param);
void SendSwfSwfSpriteMul(const SwfSpriteParam& param);
void SendSwfFont(const FontParam& param);  ///< To both font programs.

/// What the fonts draw with: the two font programs of the current group, and SendSwfFont.
Font::Painter GetFontPainter();

}  // namespace Sys::Shader
