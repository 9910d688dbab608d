#include "APP/Shader/Programs.h"

#include <algorithm>
#include <array>
#include <span>

namespace Sys::Shader {
namespace {

constexpr int kVariantCount = 4;
using Variants = std::array<Category, kVariantCount>;

/// A kind that exists in four categories.
struct VariantRow {
    std::uint32_t kind;
    std::array<int, kVariantCount> programs;
    std::array<std::uint32_t, kVariantCount> entries;
};

struct SingleRow {
    int program;
    std::uint32_t kind;
    std::uint32_t entry;
    Category category = kCategoryPlain;
};

constexpr Variants kCarVariants = {kCategoryPlain, kCarNight, kCarEvent, kCarMenu};
constexpr VariantRow kCarRows[] = {
    {kCarBody, {7, 17, 27, 37}, {0, 10, 151, 114}},         {kCarVtxPhong, {8, 18, 28, 38}, {1, 11, 152, 141}},
    {kCarPhong, {9, 19, 29, 39}, {2, 12, 153, 140}},        {kCarUnsent, {10, 20, 30, 40}, {3, 13, 154, 3}},
    {kCarVtxPhongRef, {11, 21, 31, 41}, {4, 14, 155, 142}}, {kCarVtxLamb, {12, 22, 32, 42}, {5, 15, 156, 149}},
    {kCarShadow, {13, 23, 33, 43}, {6, 6, 157, 6}},         {kCarConstantAlpha, {14, 24, 34, 44}, {7, 16, 158, 7}},
    {kCarNeon, {15, 25, 35, 45}, {159, 159, 159, 159}},     {kCarPostShadow, {16, 26, 36, 46}, {177, 177, 177, 177}},
};

constexpr Variants kMapVariants = {kMapPlain, kMapBright, kMapMirror, kMapMirrorBright};
constexpr VariantRow kMapRows[] = {
    {kMapConstant, {89, 48, 171, 130}, {17, 42, 17, 42}},
    {kMapVtxColor, {94, 53, 176, 136}, {18, 43, 18, 43}},
    {kMapRefCube, {105, 64, 187, 146}, {20, 50, 20, 50}},
    {kMapRefProj, {122, 81, 204, 163}, {22, 57, 22, 57}},
    {kMapRefCubeVtxHighRef, {119, 78, 201, 160}, {161, 162, 161, 162}},
    {kMapRefRender, {95, 54, 177, 137}, {24, 24, 24, 24}},
    {kMapLamp, {106, 65, 188, 147}, {41, 41, 41, 41}},
    {kMapKanban0, {124, 83, 206, 165}, {26, 60, 26, 60}},
    {kMapKanban1, {125, 84, 207, 166}, {26, 60, 26, 60}},
    {kMapKanban2, {126, 85, 208, 167}, {26, 60, 26, 60}},
    {kMapEnvMap, {127, 86, 209, 168}, {38, 38, 147, 147}},
    {kMapEnvMapBG, {128, 87, 210, 169}, {37, 37, 148, 148}},
    {kMapRefCubeNormalMap, {129, 88, 211, 170}, {115, 117, 115, 117}},
    {kMapRefCubeHLTRef, {120, 79, 202, 161}, {165, 166, 165, 166}},
    {kMapRefProjNormalMap, {90, 49, 172, 131}, {116, 118, 116, 118}},
    {kMapVtxColorMT, {96, 55, 178, 138}, {19, 44, 19, 44}},
    {kMapRefCubeMT, {107, 66, 189, 148}, {21, 51, 21, 51}},
    {kMapRefProjMT, {123, 82, 205, 164}, {23, 58, 23, 58}},
    {kMapRefCubeHLTRefAdd, {121, 80, 203, 162}, {167, 168, 167, 168}},
    {kMapDepth, {91, 50, 173, 132}, {132, 133, 132, 133}},
    {kMapVtxColorSC, {97, 56, 179, 139}, {28, 45, 182, 45}},
    {kMapRefCubeSC, {108, 67, 190, 149}, {30, 52, 30, 52}},
    {kMapVtxColorMTSC, {98, 57, 180, 140}, {29, 46, 29, 46}},
    {kMapRefCubeMTSC, {109, 68, 191, 150}, {31, 53, 31, 53}},
    {kMapVtxColorHLT, {99, 58, 181, 141}, {39, 49, 39, 49}},
    {kMapRefCubeHLT, {110, 69, 192, 151}, {40, 56, 40, 56}},
    {kMapVtxColorHLTRef, {100, 59, 182, 135}, {163, 164, 163, 164}},
    {kMapRefCubeMTShadowMask, {111, 70, 193, 152}, {119, 120, 119, 120}},
    {kMapVtxColor2, {101, 60, 183, 142}, {171, 169, 171, 169}},
    {kMapRefCubeShadowMask, {112, 71, 194, 153}, {121, 122, 121, 122}},
    {kMapKanban3, {92, 51, 174, 133}, {26, 60, 26, 60}},
    {kMapVtxColorSC2, {102, 61, 184, 143}, {172, 170, 172, 170}},
    {kMapRefCubeAdd, {113, 72, 195, 154}, {126, 129, 126, 129}},
    {kMapConstantVtxAdd, {93, 52, 175, 134}, {145, 146, 145, 146}},
    {kMapVtxColor3, {103, 62, 185, 144}, {173, 174, 173, 174}},
    {kMapRefCubeMTShadowMaskAdd, {114, 73, 196, 155}, {127, 130, 127, 130}},
    {kMapVtxColorSC3, {104, 63, 186, 145}, {175, 176, 175, 176}},
    {kMapRefCubeShadowMaskAdd, {115, 74, 197, 156}, {128, 131, 128, 131}},
    {kMapRefCubeVtx, {116, 75, 198, 157}, {134, 135, 134, 135}},
    {kMapRefCubeHLTAdd, {117, 76, 199, 158}, {136, 137, 136, 137}},
    {kMapRefCubeWindow, {118, 77, 200, 159}, {138, 139, 138, 139}},
};

constexpr SingleRow kSingleRows[] = {
    {kEnvFilter, kMapEnvFilter, 27, kMapPlain},
    {kCarColorBlend, 0x020, 8},
    {kCarSpecularBlend, 0x021, 9},
    {kCarNumberColorBlend, 0x022, 124},
    {kCarNumberSpecularBlend, 0x023, 125},
    {4, 0x024, 143},
    {5, 0x025, 144},
    {kCarNeonColorBlend, 0x026, 150},
    {kEffConstant, 0x300, 61},
    {kEffVtxColor, 0x301, 62},
    {kEffParticle, 0x302, 107},
    {215, 0x303, 108},
    {kEffAura, 0x304, 109},
    {kEffConstUV, 0x310, 63},
    {kEffVtxConstUV, 0x311, 64},
    {kEffMdlTexConstant, 0x314, 105},
    {kEffMdlTexVtxColor, 0x315, 106},
    {kEffSprite2D, 0x316, 110},
    {kEffVtxColorScroll, 0x317, 160},
    {kPostDownScale4x4, 0x50b, 65},
    {kPostMeasureLumInitial, 0x50c, 66},
    {kPostMeasureLumIteratire, 0x50d, 67},
    {kPostMeasureLumFinal, 0x50e, 68},
    {kPostCalculateAdaptedLum, 0x50f, 69},
    {kPostCopy, 0x510, 70},
    {kPostBrightPassFilter, 0x511, 71},
    {kPostBrightMapFilter, 0x512, 72},
    {kPostGaussBlur5x5, 0x513, 73},
    {kPostBloomRow, 0x514, 74},
    {kPostBloomColumn, 0x515, 75},
    {kPostStar, 0x516, 76},
    {kPostStarMarge, 0x517, 77},
    {kPostStarBlur, 0x518, 78},
    {kPostFinalScenePass, 0x519, 79},
    {238, 0x520, 80},
    {kPostColor, 0x521, 81},
    {kPostGrayScalePE, 0x522, 82},
    {kPostSepia, 0x523, 83},
    {kPostNega, 0x524, 84},
    {kPostDepthBlend, 0x525, 85},
    {244, 0x526, 86},
    {kPostRadiationBlur, 0x527, 87},
    {kPostRolling, 0x528, 88},
    {kPostAura, 0x529, 103},
    {kPostCrossProcess, 0x530, 104},
    {249, 0x532, 89},
    {250, 0x533, 90},
    {251, 0x534, 91},
    {252, 0x535, 92},
    {253, 0x536, 93},
    {254, 0x537, 94},
    {kPostDownScale4x4Bilinear, 0x538, 95},
    {kPostBrightPassFilterBloom, 0x539, 96},
    {kPostBrightPassFilterBloomNight, 0x540, 97},
    {kPostBrightPassFilterNight, 0x541, 98},
    {kPostFinalScenePassNight, 0x542, 99},
    {kPostBrightPassFilterBloomDay, 0x543, 100},
    {kPostBrightPassFilterDay, 0x544, 101},
    {kPostFinalScenePassDay, 0x545, 102},
    {kPostBloomCells, 0x546, 183},
    {kPostCellsBloom, 0x547, 184},
    {kPostCellsLevel, 0x548, 185},
    {kPostCellsFinalNight, 0x549, 186},
    {kPostCellsFinalDay, 0x550, 187},
    {kPostGlowCells, 0x551, 188},
    {kPostCellsStar, 0x552, 189},
    {kPostCellsMerge, 0x553, 190},
    {kPostCellsBlur, 0x554, 191},
    {kPostGlowReach, 0x556, 193},
    {kSwfSprite, 0x400, 111},
    {kSwfSpriteMul, 0x401, 112},
    {kFont, 0x100, 113},
    {kFontMul, 0x101, 123},
};

constexpr auto kPrograms = [] {
    std::array<ProgramRow, kProgramCount> table{};
    const auto add = [&table](std::span<const VariantRow> rows, const Variants& categories) {
        for (const VariantRow& row : rows) {
            for (int variant = 0; variant < kVariantCount; ++variant) {
                table[row.programs[variant]] = {MakeIndex(categories[variant], row.kind), row.entries[variant]};
            }
        }
    };
    add(kCarRows, kCarVariants);
    add(kMapRows, kMapVariants);
    for (const SingleRow& row : kSingleRows) {
        table[row.program] = {MakeIndex(row.category, row.kind), row.entry};
    }
    return table;
}();

static_assert(std::ranges::count(kPrograms, 0u, &ProgramRow::baseIndex) == 0, "every number has a row");

/// A program's entry and those of its lean and gated forms: the course's programs lit by the head lights, the same
/// switches without them and with the lights gated; the cars' lit programs of the day, night and event sets (and so
/// the menu's kCarUnsent, which shares the day's entry), the same switches with LEAN, and no gated form.
struct LeanRow {
    std::uint32_t entry;
    std::uint32_t lean;
    std::uint32_t gated = kNoLeanEntry;
};

constexpr LeanRow kLeanRows[] = {
    {39, 18, 194},  {163, 18, 194},  {49, 43, 195},  {164, 43, 195}, {22, 178, 196}, {116, 178, 196},
    {57, 179, 197}, {118, 179, 197}, {23, 180, 198}, {58, 181, 199}, {40, 20, 200},  {165, 20, 200},
    {136, 20, 200}, {167, 20, 200},  {56, 50, 201},  {166, 50, 201}, {137, 50, 201}, {168, 50, 201},

    {0, 203},       {151, 203},      {10, 204},      {1, 205},       {2, 205},       {152, 205},
    {153, 205},     {11, 206},       {12, 206},      {4, 207},       {14, 207},      {155, 207},
    {3, 208},       {13, 208},       {154, 208},     {5, 208},       {15, 208},      {156, 208},
};

}  // namespace

const ProgramRow& GetProgramRow(int program) {
    return kPrograms[program];
}

bool IsMovieOrText(int program) {
    return program >= kSwfSprite && program <= kFontMul;
}

bool IsDrawnInMenus(int program) {
    constexpr int kMenuVariant = 3;
    static_assert(kCarVariants[kMenuVariant] == kCarMenu);
    const bool isMenuCar = std::ranges::any_of(
        kCarRows, [program](const VariantRow& row) { return row.programs[kMenuVariant] == program; });
    const bool isPaint = program >= kCarColorBlend && program <= kCarNeonColorBlend;
    const bool isEffect = program >= kEffConstant && program <= kEffVtxColorScroll;
    return isMenuCar || isPaint || isEffect || IsMovieOrText(program);
}

bool IsDrawnInEveryRace(int program, int group) {
    // The passes that are left out send their values to programs that other passes draw, or belong to no race.
    constexpr Program kPasses[] = {kPostCopy,
                                   kPostBrightMapFilter,
                                   kPostDownScale4x4Bilinear,
                                   kPostGaussBlur5x5,
                                   kPostStar,
                                   kPostStarMarge,
                                   kPostAura,
                                   kPostDepthBlend,
                                   kPostColor,
                                   kPostGrayScalePE,
                                   kPostSepia,
                                   kPostNega,
                                   kPostRadiationBlur,
                                   kPostRolling,
                                   kPostBloomCells,
                                   kPostCellsBloom,
                                   kPostCellsLevel,
                                   kPostGlowCells,
                                   kPostGlowReach};
    constexpr Program kByDay[] = {kPostBrightPassFilterBloomDay, kPostFinalScenePassDay, kPostCellsFinalDay,
                                  kPostCellsBlur};
    constexpr Program kAtNight[] = {kPostBrightPassFilterBloomNight, kPostFinalScenePassNight, kPostCellsFinalNight,
                                    kPostCellsStar, kPostCellsMerge};
    const auto isIn = [program](std::span<const Program> programs) {
        return std::ranges::find(programs, program) != programs.end();
    };
    const bool isPaint = program >= kCarColorBlend && program <= kCarNeonColorBlend;
    const bool isEffect = program == kEffParticle || program == kEffAura;
    // The first group's races are the developer's, which may be set at either time of day.
    const bool isPass =
        isIn(kPasses) || (group != kGroupNight && isIn(kByDay)) || (group != kGroupDay && isIn(kAtNight));
    return isPaint || program == kEnvFilter || isEffect || isPass || IsMovieOrText(program);
}

RaceBases GetRaceBases(int group, bool withEvents) {
    RaceBases race;
    const auto add = [&race, group](std::uint32_t variant) {
        race.bases[race.count++] = static_cast<std::uint32_t>(group) << kGroupShift | variant;
    };
    add(0);
    add(kVariantMirror);
    if (group != kGroupDay) {
        add(kVariantNight);
    }
    if (withEvents) {
        add(kVariantEvent);
    }
    return race;
}

std::uint32_t GetLeanEntry(std::uint32_t entry) {
    const auto* row = std::ranges::find(kLeanRows, entry, &LeanRow::entry);
    return row != std::end(kLeanRows) ? row->lean : kNoLeanEntry;
}

std::uint32_t GetGatedEntry(std::uint32_t entry) {
    const auto* row = std::ranges::find(kLeanRows, entry, &LeanRow::entry);
    return row != std::end(kLeanRows) ? row->gated : kNoLeanEntry;
}

}  // namespace Sys::Shader
