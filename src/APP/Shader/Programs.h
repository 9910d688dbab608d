// The game's shader programs. Code names one by its number, a model's material by its global index.
//
//     global index = category << 28 | group << 24 | kind
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Sys::Shader {

inline constexpr int kProgramCount = 277;
inline constexpr int kBankEntryCount = 209;
inline constexpr int kCategoryShift = 28;
inline constexpr int kGroupShift = 24;

/// Every program exists once in each group. Each has its own bank, data/Shader/NAME.BIN.
enum Group : int { kCurrentGroup = -1, kGroupEdit, kGroupDay, kGroupNight, kGroupCount };
inline constexpr const char* kBankNames[kGroupCount] = {"SHD_ALL_EDIT", "SHD_ALL_DAY", "SHD_ALL_NIGHT"};

enum Category : std::uint32_t {
    kCategoryPlain = 1,  ///< Cars by day, and whatever is neither car nor course.
    kCarNight = 5,
    kCarEvent = 8,
    kCarMenu = 9,

    kMapBright = 1,  ///< Surfaces that glow.
    kMapPlain = 2,
    kMapMirrorBright = 3,
    kMapMirror = 4,
};

constexpr std::uint32_t MakeIndex(Category category, std::uint32_t kind) {
    return category << kCategoryShift | kind;
}

/// For SetCurrent: these move a material's program into another category.
inline constexpr std::uint32_t kVariantMirror = (kMapMirror - kMapPlain) << kCategoryShift;
inline constexpr std::uint32_t kVariantNight = (kCarNight - kCategoryPlain) << kCategoryShift;
inline constexpr std::uint32_t kVariantEvent = (kCarEvent - kCategoryPlain) << kCategoryShift;
inline constexpr std::uint32_t kVariantMenu = (kCarMenu - kCategoryPlain) << kCategoryShift;

enum CarKind : std::uint32_t {
    kCarBody = 0x000,
    kCarVtxPhong = 0x005,
    kCarPhong = 0x006,
    kCarUnsent = 0x007,  ///< Keeps its default light.
    kCarVtxPhongRef = 0x008,
    kCarVtxLamb = 0x009,
    kCarShadow = 0x00a,
    kCarConstantAlpha = 0x00b,
    kCarNeon = 0x00c,
    kCarPostShadow = 0x00d,
};

/// docs/graphics.md says what the parts of these names mean to a model.
enum MapKind : std::uint32_t {
    kMapConstant = 0x200,
    kMapVtxColor = 0x201,
    kMapRefCube = 0x202,
    kMapRefProj = 0x203,
    kMapRefCubeVtxHighRef = 0x20a,
    kMapRefRender = 0x211,
    kMapLamp = 0x212,
    kMapKanban0 = 0x214,
    kMapKanban1 = 0x215,
    kMapKanban2 = 0x216,
    kMapEnvMap = 0x217,
    kMapEnvMapBG = 0x218,
    kMapRefCubeNormalMap = 0x219,
    kMapRefCubeHLTRef = 0x21a,
    kMapRefProjNormalMap = 0x220,
    kMapVtxColorMT = 0x221,
    kMapRefCubeMT = 0x222,
    kMapRefProjMT = 0x223,
    kMapRefCubeHLTRefAdd = 0x22a,
    kMapDepth = 0x230,
    kMapVtxColorSC = 0x231,
    kMapRefCubeSC = 0x232,
    kMapVtxColorMTSC = 0x241,
    kMapRefCubeMTSC = 0x242,
    kMapVtxColorHLT = 0x271,
    kMapRefCubeHLT = 0x272,
    kMapVtxColorHLTRef = 0x281,
    kMapRefCubeMTShadowMask = 0x282,
    kMapVtxColor2 = 0x291,
    kMapRefCubeShadowMask = 0x292,
    kMapKanban3 = 0x2a0,
    kMapVtxColorSC2 = 0x2a1,
    kMapRefCubeAdd = 0x2a2,
    kMapConstantVtxAdd = 0x2b0,
    kMapVtxColor3 = 0x2b1,
    kMapRefCubeMTShadowMaskAdd = 0x2b2,
    kMapVtxColorSC3 = 0x2c1,
    kMapRefCubeShadowMaskAdd = 0x2c2,
    kMapRefCubeVtx = 0x2d2,
    kMapRefCubeHLTAdd = 0x2e2,
    kMapEnvFilter = 0x2f0,
    kMapRefCubeWindow = 0x2f2,
};

/// The numbers of the programs that code draws with.
enum Program : int {
    kCarColorBlend = 0,
    kCarSpecularBlend = 1,
    kCarNumberColorBlend = 2,
    kCarNumberSpecularBlend = 3,
    kCarNeonColorBlend = 6,

    kEnvFilter = 47,

    kEffConstant = 212,
    kEffVtxColor = 213,
    kEffParticle = 214,
    kEffAura = 216,
    kEffConstUV = 217,
    kEffVtxConstUV = 218,
    kEffMdlTexConstant = 219,
    kEffMdlTexVtxColor = 220,
    kEffSprite2D = 221,
    kEffVtxColorScroll = 222,

    kPostDownScale4x4 = 223,
    kPostMeasureLumInitial = 224,
    kPostMeasureLumIteratire = 225,
    kPostMeasureLumFinal = 226,
    kPostCalculateAdaptedLum = 227,
    kPostCopy = 228,
    kPostBrightPassFilter = 229,
    kPostBrightMapFilter = 230,
    kPostGaussBlur5x5 = 231,
    kPostBloomRow = 232,
    kPostBloomColumn = 233,
    kPostStar = 234,
    kPostStarMarge = 235,
    kPostStarBlur = 236,
    kPostFinalScenePass = 237,
    kPostColor = 239,
    kPostGrayScalePE = 240,
    kPostSepia = 241,
    kPostNega = 242,
    kPostDepthBlend = 243,
    kPostRadiationBlur = 245,
    kPostRolling = 246,
    kPostAura = 247,
    kPostCrossProcess = 248,
    kPostDownScale4x4Bilinear = 255,
    kPostBrightPassFilterBloom = 256,
    kPostBrightPassFilterBloomNight = 257,
    kPostBrightPassFilterNight = 258,
    kPostFinalScenePassNight = 259,
    kPostBrightPassFilterBloomDay = 260,
    kPostBrightPassFilterDay = 261,
    kPostFinalScenePassDay = 262,

    kSwfSprite = 263,
    kSwfSpriteMul = 264,
    kFont = 265,
    kFontMul = 266,

    // The finished picture drawn cell by cell: the bloom's cells, the bloom added where it shows, the picture's level
    // where it does not, and the finished pass where it does.
    kPostBloomCells = 267,
    kPostCellsBloom = 268,
    kPostCellsLevel = 269,
    kPostCellsFinalNight = 270,
    kPostCellsFinalDay = 271,

    // The bloom's and the streaks' passes drawn cell by cell: the glow's cells, the streak passes, their merge and the
    // bloom's steps by day where the cells show; and which cells each pass reaches.
    kPostGlowCells = 272,
    kPostCellsStar = 273,
    kPostCellsMerge = 274,
    kPostCellsBlur = 275,
    kPostGlowReach = 276,
};

struct ProgramRow {
    std::uint32_t baseIndex = 0;  ///< The global index in the first group.
    std::uint32_t entry = 0;      ///< In a bank; one entry may serve several programs.
};

/// For a number below kProgramCount.
const ProgramRow& GetProgramRow(int program);

/// Of the programs of a group, those that the play of a mode may draw.
enum class Drawn {
    Race,       ///< What the materials of the loaded models name, as a race draws them, and see IsDrawnInEveryRace.
    StoryRace,  ///< The same, and the cars also as the story's event scenes draw them.
    Menus,      ///< See IsDrawnInMenus.
};

/// Whether the program draws movies or text, as every loading screen does.
bool IsMovieOrText(int program);

/// Whether the menus draw with the program in some group: cars as the menus show them, their paint, effects, movies
/// and text, but no course and no race's passes.
bool IsDrawnInMenus(int program);

/// Whether a race's own code draws with the program in the group, whatever models the race has loaded: the cars'
/// paint, the environment filter, the particles and the aura, the passes of the group's time of day, the movies and
/// the text.
bool IsDrawnInEveryRace(int program, int group);

/// The index bases with which a race in the group draws the programs of its models' materials: the group's offset with
/// nothing more, with kVariantMirror for the course in the mirror, at night with kVariantNight for the cars, and with
/// kVariantEvent for the cars in the story's event scenes. A variant that turns a material's program into none names
/// no program.
struct RaceBases {
    std::array<std::uint32_t, 4> bases{};
    int count = 0;

    std::span<const std::uint32_t> Get() const { return std::span(bases).first(count); }
};
RaceBases GetRaceBases(int group, bool withEvents);

inline constexpr std::uint32_t kNoLeanEntry = 0xFFFFFFFF;

/// The entry of the same program without what adds nothing at some moments: for the course's programs lit by the
/// head lights, their reads, while the head lights light nothing; for the cars' lit programs, the fog, where it leaves
/// a car as it is. kNoLeanEntry for an entry that makes none.
std::uint32_t GetLeanEntry(std::uint32_t entry);
/// The entry of the same program that reads the head-light map only where a lamp may light the pixel; kNoLeanEntry
/// where the program has no such form.
std::uint32_t GetGatedEntry(std::uint32_t entry);

}  // namespace Sys::Shader
