// The calls that reach one program of the current group.

#include "APP/Shader/Manager.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Font/Font.h"

namespace Sys::Shader {
namespace {

// One send of a scroll position has to reach all of these kinds; SendMapVtxColorSC and its Bright
// twin loop over them with the same key value.
constexpr MapKind kScrollingKinds[] = {kMapVtxColorSC, kMapVtxColorSC2, kMapVtxColorSC3};
// The signboard number is the index, so the order matters: signboard 2 is kMapKanban2. If
// kKanbanCount grew without a new entry here, the gap would be filled with the MapKind of value
// zero and still compile.
constexpr MapKind kKanbanKinds[kKanbanCount] = {kMapKanban0, kMapKanban1, kMapKanban2, kMapKanban3};

// Both template arguments are deduced. Record comes from the member and from the argument, which
// must agree, so a record of the wrong type does not compile. Family is the class that declares
// the member, so a program has to be declared in the family itself, not in a base, for Get to be
// asked for the right type.
template <class Family, class Record>
void Send(RecordShader<Record> Family::*member, const Record& record) {
    // Without a manager the values are dropped silently. With one, SendToShader first sets the
    // engine's index base to the group offset alone, which ends a variant that SetCurrent had
    // added.
    if (Manager* const manager = Manager::Find()) {
        (manager->Get<Family>().*member).SendToShader(record, manager->GetGroupOffset());
    }
}

// Map programs are reached by an index made of category and kind, not by a member pointer as in
// Send, so one function serves all the kinds below.
void SendMap(Category category, MapKind kind, const ShaderMap::DrawValues& values) {
    if (Manager* const manager = Manager::Find()) {
        manager->Get<ShaderMap>().SendToShader(MakeIndex(category, kind), values, manager->GetGroupOffset());
    }
}

// The range test comes before the table is read: 0 to kKanbanCount - 1 are sent, while -1 or
// kKanbanCount does nothing and logs nothing.
void SendKanban(Category category, const qoVector4& keyValue, int signboard) {
    if (signboard >= 0 && signboard < kKanbanCount) {
        // Members that the braces leave out, here the reflectivity and the projection, take the
        // defaults of DrawValues. They are not carried over from an earlier call.
        SendMap(category, kKanbanKinds[signboard], {.keyValue = keyValue});
    }
}

}  // namespace

// The shadow takes a bare density and has its own method in the car family, so it does not pass
// through Send.
void SendCarCarShadow(float density) {
    if (Manager* const manager = Manager::Find()) {
        manager->Get<ShaderCar>().SendShadow(density, manager->GetGroupOffset());
    }
}

// Passes the plain category only. The Bright function of the same name passes kMapBright; a caller
// that draws with both calls both.
void SendMapMapKanban(const qoVector4& keyValue, int signboard) {
    SendKanban(kMapPlain, keyValue, signboard);
}

void SendMapMapKanbanBright(const qoVector4& keyValue, int signboard) {
    SendKanban(kMapBright, keyValue, signboard);
}

// Makes one send per kind, each with its own look-up of the manager.
void SendMapVtxColorSC(const qoVector4& keyValue) {
    for (const MapKind kind : kScrollingKinds) {
        SendMap(kMapPlain, kind, {.keyValue = keyValue});
    }
}

void SendMapVtxColorSCBright(const qoVector4& keyValue) {
    for (const MapKind kind : kScrollingKinds) {
        SendMap(kMapBright, kind, {.keyValue = keyValue});
    }
}

void SendMapVtxColorMTSC(const qoVector4& keyValue) {
    SendMap(kMapPlain, kMapVtxColorMTSC, {.keyValue = keyValue});
}

void SendMapVtxColorMTSCBright(const qoVector4& keyValue) {
    SendMap(kMapBright, kMapVtxColorMTSC, {.keyValue = keyValue});
}

void SendMapRefCubeSC(const qoVector4& keyValue) {
    SendMap(kMapPlain, kMapRefCubeSC, {.keyValue = keyValue});
}

void SendMapRefCubeSCBright(const qoVector4& keyValue) {
    SendMap(kMapBright, kMapRefCubeSC, {.keyValue = keyValue});
}

void SendMapRefCubeMTSC(const qoVector4& keyValue) {
    SendMap(kMapPlain, kMapRefCubeMTSC, {.keyValue = keyValue});
}

void SendMapRefCubeMTSCBright(const qoVector4& keyValue) {
    SendMap(kMapBright, kMapRefCubeMTSC, {.keyValue = keyValue});
}

// The only kind here that is given a reflectivity besides the key value.
void SendMapRefCubeNormalMap(const qoVector4& keyValue, const qoVector4& reflectivity) {
    SendMap(kMapPlain, kMapRefCubeNormalMap, {.keyValue = keyValue, .reflectivity = reflectivity});
}

void SendMapRefCubeNormalMapBright(const qoVector4& keyValue, const qoVector4& reflectivity) {
    SendMap(kMapBright, kMapRefCubeNormalMap, {.keyValue = keyValue, .reflectivity = reflectivity});
}

// The values hold the address of the caller's projection, not a copy, so the object must stay
// alive for the whole call.
void SendMapRefProjNormalMap(const qoVector4& keyValue, const Projection& projection) {
    SendMap(kMapPlain, kMapRefProjNormalMap, {.keyValue = keyValue, .projection = &projection});
}

void SendMapRefProjNormalMapBright(const qoVector4& keyValue, const Projection& projection) {
    SendMap(kMapBright, kMapRefProjNormalMap, {.keyValue = keyValue, .projection = &projection});
}

// Sends no values of its own. It goes through SetCurrent(0), which has the car and map families
// send what they hold for variant 0 and then sets the index base to the current group.
void SendMapEnvFilter() {
    ResetCurrent();
}

// The colour and specular programs take the same record but hold their own uniforms: filling one
// leaves the other with its earlier values, so each needs its own call.
void SendCarCarColorBlend(const CarPaintParam& param) {
    Send(&ShaderCar::CarColorBlend, param);
}

void SendCarCarSpecularBlend(const CarPaintParam& param) {
    Send(&ShaderCar::CarSpecularBlend, param);
}

void SendCarCarNumberColorBlend(const CarNumberParam& param) {
    Send(&ShaderCar::CarNumberColorBlend, param);
}

void SendCarCarNumberSpecularBlend(const CarNumberParam& param) {
    Send(&ShaderCar::CarNumberSpecularBlend, param);
}

void SendCarCarNeonColorBlend(const CarNeonParam& param) {
    Send(&ShaderCar::CarNeonColorBlend, param);
}

void SendEffVtxColorScroll(const EffScrollParam& param) {
    Send(&ShaderEff::VtxColorScroll, param);
}

// The Aura of the effects family. SendPostAura reaches a different program with a different
// record.
void SendEffAura(const EffAuraParam& param) {
    Send(&ShaderEff::Aura, param);
}

void SendPostDownScale4x4Bilinear(const PostSizeParam& param) {
    Send(&ShaderPost::DownScale4x4Bilinear, param);
}

void SendPostCopy(const PostSizeParam& param) {
    Send(&ShaderPost::Copy, param);
}

// This and the other PostBrightParam functions differ only in the program they fill. The caller
// has to choose the one it will draw with, as the current group does not choose between the night
// and day forms here.
void SendPostBrightPassFilter(const PostBrightParam& param) {
    Send(&ShaderPost::BrightPassFilter, param);
}

void SendPostBrightPassFilterNight(const PostBrightParam& param) {
    Send(&ShaderPost::BrightPassFilterNight, param);
}

void SendPostBrightPassFilterDay(const PostBrightParam& param) {
    Send(&ShaderPost::BrightPassFilterDay, param);
}

void SendPostBrightPassFilterBloom(const PostBrightParam& param) {
    Send(&ShaderPost::BrightPassFilterBloom, param);
}

void SendPostBrightPassFilterBloomNight(const PostBrightParam& param) {
    Send(&ShaderPost::BrightPassFilterBloomNight, param);
}

void SendPostBrightPassFilterBloomDay(const PostBrightParam& param) {
    Send(&ShaderPost::BrightPassFilterBloomDay, param);
}

void SendPostBrightMapFilter(const PostBrightParam& param) {
    Send(&ShaderPost::BrightMapFilter, param);
}

void SendPostGaussBlur5x5(const PostSizeParam& param) {
    Send(&ShaderPost::GaussBlur5x5, param);
}

// The row and column passes share a record type, but each call reaches one pass, so a change meant
// for both has to be sent twice.
void SendPostBloomRow(const PostBloomParam& param) {
    Send(&ShaderPost::BloomRow, param);
}

void SendPostBloomColumn(const PostBloomParam& param) {
    Send(&ShaderPost::BloomColumn, param);
}

void SendPostStar(const PostStarParam& param) {
    Send(&ShaderPost::Star, param);
}

void SendPostStarMarge(const PostStarMargeParam& param) {
    Send(&ShaderPost::StarMarge, param);
}

void SendPostStarBlur(const PostStarBlurParam& param) {
    Send(&ShaderPost::StarBlur, param);
}

// The final passes, those of the cells included, all take PostFinalParam, so the compiler does not
// notice when the wrong one of them is called.
void SendPostFinalScenePass(const PostFinalParam& param) {
    Send(&ShaderPost::FinalScenePass, param);
}

void SendPostFinalScenePassNight(const PostFinalParam& param) {
    Send(&ShaderPost::FinalScenePassNight, param);
}

void SendPostFinalScenePassDay(const PostFinalParam& param) {
    Send(&ShaderPost::FinalScenePassDay, param);
}

void SendPostBloomCells(const PostCellsParam& param) {
    Send(&ShaderPost::BloomCells, param);
}

void SendPostCellsBloom(const PostCellsDrawParam& param) {
    Send(&ShaderPost::CellsBloom, param);
}

void SendPostCellsLevel(const PostCellsDrawParam& param) {
    Send(&ShaderPost::CellsLevel, param);
}

void SendPostCellsFinalNight(const PostFinalParam& param) {
    Send(&ShaderPost::CellsFinalNight, param);
}

void SendPostCellsFinalDay(const PostFinalParam& param) {
    Send(&ShaderPost::CellsFinalDay, param);
}

// From here to SendPostRolling the functions share PostTimedParam, one program each.
void SendPostColor(const PostTimedParam& param) {
    Send(&ShaderPost::Color, param);
}

void SendPostGrayScalePE(const PostTimedParam& param) {
    Send(&ShaderPost::GrayScalePE, param);
}

void SendPostSepia(const PostTimedParam& param) {
    Send(&ShaderPost::Sepia, param);
}

void SendPostNega(const PostTimedParam& param) {
    Send(&ShaderPost::Nega, param);
}

void SendPostRadiationBlur(const PostTimedParam& param) {
    Send(&ShaderPost::RadiationBlur, param);
}

void SendPostRolling(const PostTimedParam& param) {
    Send(&ShaderPost::Rolling, param);
}

void SendPostDepthBlend(const PostDepthBlendParam& param) {
    Send(&ShaderPost::DepthBlend, param);
}

void SendPostAura(const PostAuraParam& param) {
    Send(&ShaderPost::Aura, param);
}

void SendSwfSwfSprite(const SwfSpriteParam& param) {
    Send(&ShaderSwf::SwfSprite, param);
}

void SendSwfSwfSpriteMul(const SwfSpriteParam& param) {
    Send(&ShaderSwf::SwfSpriteMul, param);
}

// The painter picks between the two font programs by a flag that is not known here, so both get
// the colours and either choice draws with the same ones.
void SendSwfFont(const FontParam& param) {
    Send(&ShaderSwf::Font, param);
    Send(&ShaderSwf::FontMul, param);
}

// Neither function captures anything, and the program index is worked out at each call. A painter
// fetched before a change of group therefore gives the new group's programs afterwards:
// program(true) is kFontMul in whatever group is then current.
Font::Painter GetFontPainter() {
    return {.program = [](bool multiplies) { return GetGlobalIdx(multiplies ? kFontMul : kFont); },
            .sendColors = [](const qoVector4& letter,
                             const qoVector4& shadow) { SendSwfFont({.letter = letter, .shadow = shadow}); }};
}

}  // namespace Sys::Shader
