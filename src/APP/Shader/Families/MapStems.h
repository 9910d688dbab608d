// What each kind of course program is sent. A stem's variants are plain, Bright, Mirror and MirrorBright.
#pragma once

#include "APP/Shader/Programs.h"

namespace Sys::Shader::MapStems {

/// The groups of uniforms that a program may be sent.
enum Part : unsigned {
    kFog = 1 << 0,
    kOverRange = 1 << 1,
    kEye = 1 << 2,
    kRef = 1 << 3,
    kHeadLight = 1 << 4,
    kReflectMap = 1 << 5,
    kKeyValue = 1 << 6,  ///< These programs are sent one by one, and their mirror variants never.
    kReflectivity = 1 << 7,
    kLamp = 1 << 8,
    kMirrorKey = 1 << 9,
    kMirrorBackgroundKey = 1 << 10,
    kHeadLightSizeFirst = 1 << 11,  ///< Asks for the head-light texture's size even where the program lacks the map.

    kFogAndRange = kFog | kOverRange,
    kReflective = kFogAndRange | kEye | kRef,
};

struct Stem {
    MapKind kind;
    const char* name;
    unsigned parts;
    unsigned brightLacks;  ///< The parts that both bright variants go without.
    const char* capturePath;
    const char* brightCapturePath;
    bool sendsMirror = true;
    unsigned brightAdds = 0;  ///< What both bright variants do besides.
};

inline constexpr bool kWithoutMirror = false;

// clang-format off
inline constexpr Stem kStems[] = {
    {kMapConstant, "Constant", kFogAndRange, kOverRange, "map/MapConstant", "map/MapConstant_Bright"},
    {kMapVtxColor, "VtxColor", kFogAndRange, kOverRange, "map/MapVtxColor", "map/MapVtxColor_Bright"},
    {kMapRefCube, "RefCube", kReflective, kOverRange, "map/MapRefCube", "map/MapRefCube_Bright"},
    {kMapRefProj, "RefProj", kFogAndRange | kHeadLight | kReflectMap, kOverRange, "map/MapRefProj", "map/MapRefProj_Bright"},
    {kMapRefCubeVtxHighRef, "RefCubeVtxHighRef", kReflective, 0, "map/RefCubeVtxHighRef", "map/RefCubeVtxHighRefBright"},
    {kMapLamp, "MapLamp", kFog | kLamp, 0, "map/MapLamp", "map/MapLamp"},
    {kMapKanban0, "MapKanban", kFogAndRange | kKeyValue, kOverRange, "map/MapKanban", "map/MapKanban_Bright"},
    {kMapKanban1, "MapKanban", kFogAndRange | kKeyValue, kOverRange, "map/MapKanban", "map/MapKanban_Bright"},
    {kMapKanban2, "MapKanban", kFogAndRange | kKeyValue, kOverRange, "map/MapKanban", "map/MapKanban_Bright"},
    {kMapRefCubeNormalMap, "RefCubeNormalMap", kReflective | kKeyValue | kReflectivity, 0, "map/RefCubeNormalMap", "map/RefCubeNormalMapBright"},
    {kMapRefCubeHLTRef, "RefCubeHLTRef", kReflective | kHeadLight, kOverRange, "map/MapRefCubeHLTRef", "map/MapRefCubeHLTRef_Bright"},
    {kMapRefProjNormalMap, "RefProjNormalMap", kFogAndRange | kEye | kHeadLight | kReflectMap | kKeyValue, kEye, "map/MapRefProjNormalMap", "map/MapRefProjNormalMapBright"},
    {kMapVtxColorMT, "VtxColorMT", kFogAndRange, kOverRange, "map/MapVtxColorMT", "map/MapVtxColorMT_Bright"},
    {kMapRefCubeMT, "RefCubeMT", kReflective, kOverRange, "map/MapRefCubeMT", "map/MapRefCubeMT_Bright"},
    {kMapRefProjMT, "RefProjMT", kFogAndRange | kHeadLight | kReflectMap, kOverRange, "map/MapRefProjMT", "map/MapRefProjMT_Bright"},
    {kMapRefCubeHLTRefAdd, "RefCubeHLTRefAdd", kReflective | kHeadLight, 0, "map/RefCubeHLTRefAdd", "map/RefCubeHLTRefAddBright"},
    {kMapDepth, "MapDepth", kFogAndRange, 0, "map/MapDepth", "map/MapDepthBright"},
    {kMapVtxColorSC, "VtxColorSC", kFogAndRange | kKeyValue, kOverRange, "map/MapVtxColorSC", "map/MapVtxColorSC_Bright"},
    {kMapRefCubeSC, "RefCubeSC", kReflective | kKeyValue, kOverRange, "map/MapRefCubeSC", "map/MapRefCubeSC_Bright"},
    {kMapVtxColorMTSC, "VtxColorMTSC", kFogAndRange | kKeyValue, kOverRange, "map/MapVtxColorMTSC", "map/MapVtxColorMTSC_Bright"},
    {kMapRefCubeMTSC, "RefCubeMTSC", kReflective | kKeyValue, kOverRange, "map/MapRefCubeMTSC", "map/MapRefCubeMTSC_Bright"},
    {kMapVtxColorHLT, "VtxColorHLT", kFogAndRange | kHeadLight, kOverRange, "map/MapVtxColorHLT", "map/MapVtxColorHLT_Bright", true, kHeadLightSizeFirst},
    {kMapRefCubeHLT, "RefCubeHLT", kReflective | kHeadLight, kOverRange, "map/MapRefCubeHLT", "map/MapRefCubeHLT_Bright"},
    {kMapVtxColorHLTRef, "VtxColorHLTRef", kFogAndRange | kHeadLight, kOverRange, "map/MapVtxColorHLTRef", "map/MapVtxColorHLTRef_Bright", true, kHeadLightSizeFirst},
    {kMapRefCubeMTShadowMask, "RefCubeMTShadowMask", kReflective, kOverRange, "map/MapRefCubeMTShadowMask", "map/MapRefCubeMTShadowMask_Bright"},
    {kMapVtxColor2, "VtxColor", kFogAndRange, kOverRange, "map/MapVtxColor", "map/MapVtxColor_Bright", kWithoutMirror},
    {kMapRefCubeShadowMask, "RefCubeShadowMask", kReflective, kOverRange, "map/MapRefCubeShadowMask", "map/MapRefCubeShadowMask_Bright"},
    {kMapKanban3, "MapKanban", kFogAndRange | kKeyValue, kOverRange, "map/MapKanban", "map/MapKanban_Bright"},
    {kMapVtxColorSC2, "VtxColorSC", kFogAndRange | kKeyValue, kOverRange, "map/MapVtxColorSC", "map/MapVtxColorSC_Bright", kWithoutMirror},
    {kMapRefCubeAdd, "RefCubeAdd", kReflective, kOverRange, "map/MapRefCubeAdd", "map/MapRefCube_Add_Bright"},
    {kMapConstantVtxAdd, "ConstantVtxAdd", kFogAndRange, 0, "map/MapConstantVtxAdd", "map/MapConstantVtxAdd_Bright"},
    {kMapVtxColor3, "VtxColor", kFogAndRange, kOverRange, "map/MapVtxColor", "map/MapVtxColor_Bright", kWithoutMirror},
    {kMapRefCubeMTShadowMaskAdd, "RefCubeMTShadowMaskAdd", kReflective, kOverRange, "map/MapRefCubeMTShadowMask_Add", "map/MapRefCubeMTShadowMask_Add_Bright"},
    {kMapVtxColorSC3, "VtxColorSC", kFogAndRange | kKeyValue, kOverRange, "map/MapVtxColorSC", "map/MapVtxColorSC_Bright", kWithoutMirror},
    {kMapRefCubeShadowMaskAdd, "RefCubeShadowMaskAdd", kReflective, kOverRange, "map/MapRefCubeShadowMask_Add", "map/MapRefCubeShadowMask_Add_Bright"},
    {kMapRefCubeVtx, "RefCubeVtx", kReflective, 0, "map/RefCubeVtx", "map/RefCubeVtxBright"},
    {kMapRefCubeHLTAdd, "RefCubeHLTAdd", kReflective | kHeadLight, 0, "map/RefCubeHLTAdd", "map/RefCubeHLTAddBright"},
    {kMapRefCubeWindow, "RefCubeWindow", kReflective, 0, "map/RefCubeWindow", "map/RefCubeWindowBright"},
};
// clang-format on

/// The programs that draw the pictures which cars mirror.
struct Single {
    std::uint32_t baseIndex;
    const char* name;
    unsigned parts;
};

inline constexpr Single kSingles[] = {
    {MakeIndex(kMapBright, kMapEnvMap), "MapMirror", kMirrorKey},
    {MakeIndex(kMapBright, kMapEnvMapBG), "MapMirrorBG", kMirrorBackgroundKey},
    {MakeIndex(kMapMirror, kMapEnvMap), "MapRefCarMirror", kFog},
    {MakeIndex(kMapMirrorBright, kMapEnvMap), "MapRefCarMirrorBright", kFog},
    {MakeIndex(kMapMirror, kMapEnvMapBG), "MapRefCarMirrorBG", kFog},
    {MakeIndex(kMapMirrorBright, kMapEnvMapBG), "MapRefCarMirrorBGBright", kFog},
};

}  // namespace Sys::Shader::MapStems
