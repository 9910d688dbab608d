#include "APP/Shader/Shader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <ranges>
#include <regex>
#include <set>
#include <sstream>

#include "APP/System/Font/Font.h"
#include "tests/APP/System/Fixture/SystemFixture.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"
#include "tools/Font/FontWriter.h"
#include "tools/Model/ModelWriter.h"

namespace {

namespace fs = std::filesystem;
using namespace Sys::Shader;
using test::Pixel;

class ShaderTest : public test::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        fs::create_directory("data");
        fs::copy(test::BuildPath("tree/data/Shader"), "data/Shader");
        fs::create_directory_symlink(test::BuildPath("tree/data/Font"), "data/Font");
        Sys::File::Initialize();
        Initialize();
    }

    void TearDown() override {
        Sys::Font::Finalize();
        Finalize();
        Sys::File::Finalize();
        GraphicsTest::TearDown();
    }

    /// Answers the log.
    static std::string LoadBanks() {
        return test::CaptureLog([] {
            Load(kGroupEdit);
            while (IsLoading()) {
            }
        });
    }

    /// Model 1: a white wall that faces the camera.
    static void LoadWall(std::uint32_t program, float distance) {
        const tools::Material material = {.shader = program, .textures = {2, tools::BindTexture(kWhiteTexture)}};
        tools::ModelMesh wall = {.passes = {material}};
        const auto corner = [=](float x, float y) { return tools::ModelVertex{{x, y, -distance}, {0, 0, 1}}; };
        wall.AddQuad(corner(-99, -99), corner(99, -99), corner(99, 99), corner(-99, 99));
        qoModelLoad(tools::WriteModel({.groups = {{.meshes = {wall}}}}), 1, QO::Model::kUseCallerIndex);
    }

    /// A model that names one program and lies out of sight.
    static void LoadNaming(std::uint32_t model, std::uint32_t program) {
        const tools::Material material = {.shader = program, .textures = {2, tools::BindTexture(kWhiteTexture)}};
        tools::ModelMesh mesh = {.passes = {material}};
        const auto corner = [](float x, float y) { return tools::ModelVertex{{x, y, 10}, {0, 0, 1}}; };
        mesh.AddQuad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
        ASSERT_EQ(qoModelLoad(tools::WriteModel({.groups = {{.meshes = {mesh}}}}), model, QO::Model::kUseCallerIndex),
                  1);
    }

    /// Answers its middle.
    static Pixel DrawWall(std::uint32_t program, float distance, std::uint32_t variant = 0) {
        LoadWall(program, distance);
        SetCurrent(variant);
        const Pixel pixel = test::Render([] { qoModelDraw(1); }).At(64, 32);
        qoModelRelease(1);
        return pixel;
    }

    test::ScratchDirectory m_directory;
};

TEST_F(ShaderTest, RegistersEveryProgramOnceAndThenOnlySwitchesGroups) {
    EXPECT_FALSE(IsLoading());
    EXPECT_EQ(LoadBanks(), "");
    EXPECT_EQ(qoShaderGetCount(kEngineBank), 831);
    LoadASync(kGroupNight);
    EXPECT_FALSE(IsLoading());
    EXPECT_EQ(GetGlobalIdx(0), 0x12000020u);
    EXPECT_EQ(GetGlobalIdx(7, kGroupDay), 0x11000000u);
    EXPECT_EQ(GetShaderIdxFromGlobalIdx(0x10000545), 262);
    EXPECT_EQ(GetShaderIdxFromGlobalIdx(0x30000281), 135);
}

TEST_F(ShaderTest, ABankThatWasMissingDamagedOrDroppedIsReadByTheNextLoad) {
    fs::rename("data/Shader/SHD_ALL_DAY.BIN", "day");
    EXPECT_NE(LoadBanks().find("faild shader load GroupIdx[ 1 ]"), std::string::npos);
    test::WriteFile("data/Shader/SHD_ALL_DAY.BIN", test::ReadFile("day").substr(0, 5000));
    EXPECT_NE(LoadBanks().find("xmd load faild. GroupIdx[ 1 ]"), std::string::npos);

    fs::rename("day", "data/Shader/SHD_ALL_DAY.BIN");
    Load(kGroupDay);
    EXPECT_TRUE(IsLoading());
    ReleaseLoadBuffer();
    EXPECT_FALSE(IsLoading());
    EXPECT_EQ(qoShaderGetCount(kEngineBank), 2 * kProgramCount);

    EXPECT_EQ(LoadBanks(), "");
    EXPECT_EQ(qoShaderGetCount(kEngineBank), 3 * kProgramCount);
}

/// The programs that draws have linked, by index.
std::vector<std::uint32_t> g_drawLinks;

TEST_F(ShaderTest, ALoadLinksAheadWhatItsModeMayDrawSoThatItsDrawsLinkNothing) {
    LoadBanks();
    qoShaderParkUnused();
    g_drawLinks.clear();
    qoShaderSetLinkObserver([](std::uint32_t index, bool isAhead) {
        if (!isAhead) {
            g_drawLinks.push_back(index);
        }
    });
    const std::uint32_t car = MakeIndex(kCategoryPlain, kCarBody);
    const std::uint32_t course = MakeIndex(kMapPlain, kMapConstant);

    LoadASync(kGroupDay);
    EXPECT_FALSE(IsLoading()) << "a load by itself only chooses the group";
    LinkAhead(Drawn::Menus);
    while (IsLoading()) {
    }
    DrawWall(car, 10, kVariantMenu);
    EXPECT_THAT(g_drawLinks, testing::IsEmpty());
    DrawWall(course, 10);
    EXPECT_THAT(g_drawLinks, testing::ElementsAre(course + GetGroupIndex(kGroupDay))) << "the menus draw no course";

    // The next mode is a race at night, whose load also makes the menus' cars.
    g_drawLinks.clear();
    qoShaderParkUnused();
    LoadASync(kGroupNight);
    LinkAhead(Drawn::Race);
    LinkAhead(Drawn::Menus);
    LoadNaming(2, course);
    LoadNaming(3, car);
    while (IsLoading()) {
    }
    DrawWall(course, 10);
    DrawWall(course, 10, kVariantMirror);
    DrawWall(car, 10);
    DrawWall(car, 10, kVariantNight);
    DrawWall(car, 10, kVariantMenu);
    qoShaderSetLinkObserver(nullptr);
    qoModelRelease(2);
    qoModelRelease(3);
    EXPECT_THAT(g_drawLinks, testing::IsEmpty()) << "a load that asks for both sets links both";
}

/// The programs that loads have linked ahead, by index.
std::vector<std::uint32_t> g_aheadLinks;

TEST_F(ShaderTest, ARaceLinksAheadWhatItsModelsNameAsItDrawsThemAndWhatItsOwnCodeDraws) {
    LoadBanks();
    // Programs of their own in the content's bank, but for the course's mirror, which draws with the course's.
    const std::uint32_t course = MakeIndex(kMapPlain, kMapConstant);
    const std::uint32_t car = MakeIndex(kCategoryPlain, kCarBody);
    const std::uint32_t lateCar = MakeIndex(kCategoryPlain, kCarVtxPhong);
    /// A material's program, and the variant that a draw adds to it.
    using Draw = std::pair<std::uint32_t, std::uint32_t>;
    struct Case {
        const char* name;
        int group;
        std::vector<Draw> linked;     ///< Ahead, each with a link of its own.
        std::vector<Draw> drawnOnly;  ///< Not ahead: a draw links each.
        Program finalPass;            ///< Linked ahead, where the other time of day's is not.
        Program otherFinalPass;
    };
    const Case cases[] = {
        {"by day",
         kGroupDay,
         {{course, 0}, {car, 0}, {lateCar, 0}},
         {{car, kVariantNight}, {car, kVariantMenu}},
         kPostFinalScenePassDay,
         kPostFinalScenePassNight},
        {"at night",
         kGroupNight,
         {{course, 0}, {car, 0}, {car, kVariantNight}, {lateCar, 0}, {lateCar, kVariantNight}},
         {{car, kVariantMenu}},
         kPostFinalScenePassNight,
         kPostFinalScenePassDay},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto indexOf = [&test](const Draw& draw) { return draw.first + draw.second + GetGroupIndex(test.group); };
        qoShaderParkUnused();
        qoShaderParkUnused();
        g_aheadLinks.clear();
        g_drawLinks.clear();
        qoShaderSetLinkObserver(
            [](std::uint32_t index, bool isAhead) { (isAhead ? g_aheadLinks : g_drawLinks).push_back(index); });
        LoadASync(test.group);
        LinkAhead(Drawn::Race);
        LoadNaming(2, course);
        LoadNaming(3, car);
        while (IsLoading()) {
        }
        // A model that comes later in the race's load is linked by the next call.
        LoadNaming(4, lateCar);
        while (IsLoading()) {
        }

        std::set<std::uint32_t> linkedForModels;
        for (const std::uint32_t index : g_aheadLinks) {
            const bool isEngines = index >= QO::Resource::kFirstFixedIndex;
            const bool isCodes = std::ranges::any_of(std::views::iota(0, kProgramCount), [&](int program) {
                return IsDrawnInEveryRace(program, test.group) && GetGlobalIdx(program, test.group) == index;
            });
            if (!isEngines && !isCodes) {
                linkedForModels.insert(index);
            }
        }
        const auto linked = test.linked | std::views::transform(indexOf);
        EXPECT_EQ(linkedForModels, std::set<std::uint32_t>(linked.begin(), linked.end()))
            << "what the materials name, and no other program";
        EXPECT_THAT(g_aheadLinks, testing::Contains(GetGlobalIdx(test.finalPass, test.group)));
        EXPECT_THAT(g_aheadLinks, testing::Not(testing::Contains(GetGlobalIdx(test.otherFinalPass, test.group))));

        for (const Draw& draw : test.linked) {
            DrawWall(draw.first, 10, draw.second);
        }
        DrawWall(course, 10, kVariantMirror);
        EXPECT_THAT(g_drawLinks, testing::IsEmpty());
        for (const Draw& draw : test.drawnOnly) {
            DrawWall(draw.first, 10, draw.second);
        }
        const auto drawnOnly = test.drawnOnly | std::views::transform(indexOf);
        EXPECT_THAT(g_drawLinks, testing::ElementsAreArray(drawnOnly.begin(), drawnOnly.end()));
        qoShaderSetLinkObserver(nullptr);
        for (const std::uint32_t model : {2, 3, 4}) {
            qoModelRelease(model);
        }
    }
}

// A load links ahead a few milliseconds at a time, and its loading screen, a movie, is drawn between those slices: the
// engine's own programs come first, then the movies' and the texts', then the rest that the code draws, and the
// programs that the loaded models name last.
TEST_F(ShaderTest, ALoadLinksAheadWhatItsLoadingScreenDrawsFirstAndWhatItsModelsNameLast) {
    LoadBanks();
    const std::uint32_t course = MakeIndex(kMapPlain, kMapConstant);
    const std::uint32_t car = MakeIndex(kCategoryPlain, kCarBody);
    enum class Kind { Engine, MovieOrText, Code, Model };
    for (const Drawn drawn : {Drawn::Race, Drawn::Menus}) {
        SCOPED_TRACE(drawn == Drawn::Race ? "race" : "menus");
        const auto kindOf = [drawn](std::uint32_t index) {
            if (index >= QO::Resource::kFirstFixedIndex) {
                return Kind::Engine;
            }
            for (int program = 0; program < kProgramCount; ++program) {
                const bool isDrawn =
                    drawn == Drawn::Race ? IsDrawnInEveryRace(program, kGroupNight) : IsDrawnInMenus(program);
                if (isDrawn && GetGlobalIdx(program, kGroupNight) == index) {
                    return IsMovieOrText(program) ? Kind::MovieOrText : Kind::Code;
                }
            }
            return Kind::Model;
        };
        qoShaderParkUnused();
        qoShaderParkUnused();
        // Loaded before the set is asked for, so that their loads link nothing themselves.
        LoadNaming(2, course);
        LoadNaming(3, car);
        g_aheadLinks.clear();
        qoShaderSetLinkObserver([](std::uint32_t index, bool isAhead) {
            if (isAhead) {
                g_aheadLinks.push_back(index);
            }
        });
        LoadASync(kGroupNight);
        LinkAhead(drawn);
        IsLoading();
        EXPECT_THAT(g_aheadLinks, testing::Contains(GetGlobalIdx(kSwfSprite, kGroupNight)))
            << "the movies' sprites are linked by the load's first slice";
        while (IsLoading()) {
        }
        qoShaderSetLinkObserver(nullptr);
        qoModelRelease(2);
        qoModelRelease(3);
        std::vector<Kind> kinds;
        std::ranges::transform(g_aheadLinks, std::back_inserter(kinds), kindOf);
        EXPECT_TRUE(std::ranges::is_sorted(kinds)) << "in the order: engine, movies and texts, code, models";
        EXPECT_THAT(kinds, testing::Contains(Kind::MovieOrText));
        EXPECT_THAT(kinds, testing::Contains(Kind::Code));
        if (drawn == Drawn::Race) {
            EXPECT_THAT(kinds, testing::Contains(Kind::Model));
        }
    }
}

TEST_F(ShaderTest, ALoadOfAnotherGroupDropsTheLinksAheadThatWereLeftForTheGroupBefore) {
    LoadBanks();
    qoShaderParkUnused();
    g_drawLinks.clear();
    qoShaderSetLinkObserver([](std::uint32_t index, bool isAhead) {
        if (!isAhead) {
            g_drawLinks.push_back(index);
        }
    });
    const std::uint32_t course = MakeIndex(kMapPlain, kMapConstant);

    // A race's load is left at its start, and the next mode loads the developer's group.
    LoadASync(kGroupDay);
    LinkAhead(Drawn::Race);
    Load(kGroupEdit);
    int busyCalls = 0;
    while (IsLoading()) {
        ++busyCalls;
    }
    EXPECT_EQ(busyCalls, 0) << "links ahead for a group that is no longer current";
    LoadASync(kGroupDay);
    EXPECT_FALSE(IsLoading());
    DrawWall(course, 10);
    qoShaderSetLinkObserver(nullptr);
    EXPECT_THAT(g_drawLinks, testing::ElementsAre(course + GetGroupIndex(kGroupDay)))
        << "the day's course was linked ahead while the developer's group was current";
}

TEST_F(ShaderTest, TheCourseFadesIntoTheFogAndProgramsOfOneTextKeepTheirOwnValues) {
    LoadBanks();
    SetFog({.nearColor = {0, 0, 1, 1}, .farColor = {0, 0, 1, 1}, .param = {10, 50, 0, 1}});
    MapParam param;
    ApplyMapParam(param);
    const std::uint32_t program = MakeIndex(kMapPlain, kMapConstant);
    EXPECT_TRUE(DrawWall(program, 5).LooksLike(test::kWhite));
    EXPECT_TRUE(DrawWall(program, 30).LooksLike({128, 128, 255}));
    EXPECT_TRUE(DrawWall(program, 60, kVariantMirror).LooksLike(test::kBlue));

    Load(kGroupNight);
    EXPECT_TRUE(DrawWall(program, 60).LooksLike(test::kWhite));
    Load(kGroupEdit);
    EXPECT_TRUE(DrawWall(program, 60, kVariantMirror).LooksLike(test::kBlue));
}

// A road's face may reach from short of the fog's start to beyond its end. The fog's share is interpolated between its
// vertices and clamped at each pixel, so the face fades as the same road cut into short pieces does, each pixel by its
// own depth.
TEST_F(ShaderTest, ALongFaceAcrossTheFogsStartAndEndFadesByEachPixelsDepth) {
    LoadBanks();
    SetFog({.nearColor = {0, 0, 1, 1}, .farColor = {0, 0, 1, 1}, .param = {10, 50, 0, 1}});
    MapParam param;
    ApplyMapParam(param);
    constexpr float kNear = 1;
    constexpr float kFar = 200;
    // The road below the eye, looked along: the picture's lower half runs from near, at the bottom, to far.
    const auto road = [](int pieces) {
        const tools::Material material = {.shader = MakeIndex(kMapPlain, kMapConstant),
                                          .textures = {2, tools::BindTexture(kWhiteTexture)}};
        tools::ModelMesh mesh = {.passes = {material}};
        const auto corner = [](float x, float z) { return tools::ModelVertex{{x, -4, -z}, {0, 1, 0}}; };
        for (int piece = 0; piece < pieces; ++piece) {
            const float from = kNear + (kFar - kNear) * static_cast<float>(piece) / pieces;
            const float to = kNear + (kFar - kNear) * static_cast<float>(piece + 1) / pieces;
            mesh.AddQuad(corner(-99, from), corner(99, from), corner(99, to), corner(-99, to));
        }
        qoModelLoad(tools::WriteModel({.groups = {{.meshes = {mesh}}}}), 1, QO::Model::kUseCallerIndex);
        const test::Picture picture = test::Render([] { qoModelDraw(1); });
        qoModelRelease(1);
        return picture;
    };
    const test::Picture whole = road(1);
    const test::Picture cut = road(100);
    std::set<int> shades;
    for (int y = whole.height / 2; y < whole.height; ++y) {
        const Pixel pixel = whole.At(whole.width / 2, y);
        EXPECT_TRUE(pixel.LooksLike(cut.At(cut.width / 2, y))) << "row " << y << ": " << pixel;
        if (pixel.b == 255) {
            shades.insert(pixel.r);
        }
    }
    EXPECT_TRUE(whole.At(whole.width / 2, whole.height - 1).LooksLike(test::kWhite)) << "short of the fog";
    EXPECT_TRUE(shades.contains(0)) << "beyond the fog's end";
    EXPECT_GT(shades.size(), 5u) << "and fading between";
}

// The course's mirror programs hold the last record's fog when a mirror draw comes, however many records came while
// only the plain programs were drawn.
TEST_F(ShaderTest, TheCoursesMirrorDrawsFadeIntoTheFogOfTheLastRecord) {
    LoadBanks();
    const auto apply = [](qoVector4 color) {
        SetFog({.nearColor = color, .farColor = color, .param = {10, 50, 0, 1}});
        MapParam param;
        ApplyMapParam(param);
    };
    constexpr qoVector4 kBlueFog = {0, 0, 1, 1};
    constexpr qoVector4 kRedFog = {1, 0, 0, 1};
    for (const std::uint32_t program : {MakeIndex(kMapPlain, kMapConstant), MakeIndex(kMapBright, kMapVtxColor)}) {
        apply(kBlueFog);
        EXPECT_TRUE(DrawWall(program, 60, kVariantMirror).LooksLike(test::kBlue)) << std::hex << program;
        apply(kRedFog);
        EXPECT_TRUE(DrawWall(program, 60).LooksLike(test::kRed)) << std::hex << program;
        apply(kBlueFog);
        apply(kRedFog);
        EXPECT_TRUE(DrawWall(program, 60, kVariantMirror).LooksLike(test::kRed)) << std::hex << program;
        apply(kBlueFog);
        EXPECT_TRUE(DrawWall(program, 60, kVariantMirror).LooksLike(test::kBlue)) << std::hex << program;
    }
}

TEST_F(ShaderTest, AHeadLightTextureThatIsNotLoadedIsToldByTheProgramsThatProjectIt) {
    constexpr std::uint32_t kMissing = 0x6FFFFFF0;
    MapParam param;
    param.projection.headLightMap = kMissing;
    // The lines are the log's as they stand, without a line break.
    const auto told = [&] {
        const std::string log = test::CaptureLog([&] { ApplyMapParam(param); });
        const std::regex line(R"(ShaderMap::(\w+)::SendToShader\(\)\tget texture size faild\.\.\.\[ 0x6ffffff0 \])");
        std::vector<std::string> names;
        for (auto match = std::sregex_iterator(log.begin(), log.end(), line); match != std::sregex_iterator();
             ++match) {
            names.push_back((*match)[1]);
        }
        return names;
    };
    // Before the programs are there, only the bright head-light shaders ask.
    EXPECT_THAT(told(), testing::UnorderedElementsAre("VtxColorHLTBright", "VtxColorHLTMirrorBright",
                                                      "VtxColorHLTRefBright", "VtxColorHLTRefMirrorBright"));
    LoadBanks();
    EXPECT_EQ(told().size(), 32u) << "one for each program of the frame that projects the head lights";
}

// The gated forms test at each pixel whether a lamp may light it before they read the beam. Their pictures are the
// full forms' wherever a beam's edges fall: the sides of its square, swept across pixel centres by fractions of a
// float's step, and the end of its reach, where its light fades to nothing: the surface is bright, so that the fade's
// faintest light still changes a pixel.
TEST_F(ShaderTest, TheGatedBeamLightsWhatTheFullBeamLightsToTheEdgesOfItsSquareAndReach) {
    constexpr std::uint32_t kSurface = 0x20000000;
    constexpr std::uint32_t kBeam = 0x20000001;
    test::LoadTexture(kSurface, 1, 1, {{224, 192, 160, 255}});
    test::LoadTexture(kBeam, 2, 2,
                      {{255, 255, 255, 255}, {200, 160, 255, 255}, {120, 255, 90, 255}, {255, 60, 180, 255}});
    LoadBanks();
    SetFog({.nearColor = {0, 0, 1, 1}, .farColor = {0, 0, 1, 1}, .param = {1000, 2000, 0, 1}});
    // A lamp at the eye that looks where the camera does, its square `wide` and `high` of the view's clip units, and
    // its clip w `reach` times the depth, plus `rise` times the height and `offset`.
    const auto lamp = [](float wide, float high, float reach, float rise = 0, float offset = 0) {
        qoMatrix matrix{};
        matrix.m[0][0] = reach / wide;
        matrix.m[1][1] = reach / high;
        matrix.m[1][3] = rise;
        matrix.m[2][2] = -reach;
        matrix.m[2][3] = -reach;
        matrix.m[3][3] = offset;
        return matrix;
    };
    // A wall across the view at a depth of 20, the height from -20 at its bottom row to 20 at its top.
    const auto draw = [&](std::uint32_t program, HeadLightShare share) {
        const tools::Material material = {.shader = program, .textures = {tools::BindTexture(kSurface)}};
        tools::ModelMesh mesh = {.passes = {material}};
        const auto corner = [](float x, float y) { return tools::ModelVertex{{x, y, -20}, {0, 0, 1}}; };
        mesh.AddQuad(corner(-99, -99), corner(99, -99), corner(99, 99), corner(-99, 99));
        qoModelLoad(tools::WriteModel({.groups = {{.meshes = {mesh}}}}), 1, QO::Model::kUseCallerIndex);
        SetHeadLightShare(share);
        const test::Picture picture = test::Render([] { qoModelDraw(1); });
        SetHeadLightShare(HeadLightShare::Most);
        qoModelRelease(1);
        return picture;
    };
    // The view is twice as wide as it is high: the left lamp's square has its sides through the centres of columns 32
    // and 95 and rows 16 and 47, the right one's through those of columns 48 and 79.
    const float sweep[] = {-3, -1, 0, 1, 2, 3};
    struct Case {
        const char* name;
        qoMatrix left;
        qoMatrix right;
    };
    std::vector<Case> cases;
    for (const float step : sweep) {
        const float nudge = 1.0f + step * 0x1p-22f;
        cases.push_back(
            {"square", lamp(2 * 63.0f / 128 * nudge, 31.0f / 64 * nudge, 1), lamp(2 * 31.0f / 128 / nudge, 1.5f, 1)});
        // Clip w rises by 2 a row: the left beam's reaches 1000 across the middle row, the right one's, which falls
        // towards the top, across the top quarter's lowest; the sweep moves both in steps of a quarter of a row.
        cases.push_back({"reach", lamp(4, 4, 50, 3.2f, step / 2), lamp(4, 4, 50, -3.2f, 32 + step / 2)});
    }
    for (const std::uint32_t program :
         {MakeIndex(kMapPlain, kMapVtxColorHLT), MakeIndex(kMapBright, kMapVtxColorHLT)}) {
        for (const Case& lit : cases) {
            MapParam param;
            param.projection = {.headLightMap = kBeam, .left = lit.left, .right = lit.right};
            ApplyMapParam(param);
            const test::Picture full = draw(program, HeadLightShare::Most);
            const test::Picture gated = draw(program, HeadLightShare::Small);
            const test::Picture unlit = draw(program, HeadLightShare::None);
            int differences = 0;
            int litPixels = 0;
            for (std::size_t at = 0; at < full.pixels.size(); ++at) {
                differences += full.pixels[at] != gated.pixels[at] ? 1 : 0;
                litPixels += full.pixels[at] != unlit.pixels[at] ? 1 : 0;
            }
            EXPECT_EQ(differences, 0) << lit.name << std::hex << " program " << program;
            EXPECT_GT(litPixels, 500) << lit.name << " lights part of the picture";
            EXPECT_LT(litPixels, 128 * 64 - 500) << lit.name << " and leaves part unlit";
        }
    }
}

TEST(ShaderPrograms, EachProgramLitByTheHeadLightsHasTheSameWithoutThemAsItsLeanEntryAndGatedAsItsGatedOne) {
    struct Line {
        std::string templateName;
        std::set<std::string> switches;
    };
    std::map<std::uint32_t, Line> entries;
    std::ifstream table(test::SourcePath("content/shaders/entries.txt"));
    for (std::string text; std::getline(table, text);) {
        std::istringstream words(text);
        std::string numbers;
        Line line;
        if (!(words >> numbers >> line.templateName) || numbers.starts_with('#')) {
            continue;
        }
        for (std::string word; words >> word;) {
            line.switches.insert(word);
        }
        std::istringstream list(numbers);
        for (std::string number; std::getline(list, number, ',');) {
            entries[static_cast<std::uint32_t>(std::stoul(number))] = line;
        }
    }
    int lit = 0;
    for (const auto& [entry, line] : entries) {
        const std::uint32_t lean = GetLeanEntry(entry);
        const std::uint32_t gated = GetGatedEntry(entry);
        if (line.templateName == "Car") {
            continue;  // their lean forms are checked below
        }
        if (!line.switches.contains("HEADLIGHT") || line.switches.contains("GATED")) {
            EXPECT_EQ(lean, kNoLeanEntry) << entry;
            EXPECT_EQ(gated, kNoLeanEntry) << entry;
            continue;
        }
        ++lit;
        ASSERT_TRUE(entries.contains(lean)) << entry;
        ASSERT_TRUE(entries.contains(gated)) << entry;
        std::set<std::string> without = line.switches;
        without.erase("HEADLIGHT");
        EXPECT_EQ(entries[lean].templateName, line.templateName) << entry;
        EXPECT_EQ(entries[lean].switches, without) << entry;
        std::set<std::string> with = line.switches;
        with.insert("GATED");
        EXPECT_EQ(entries[gated].templateName, line.templateName) << entry;
        EXPECT_EQ(entries[gated].switches, with) << entry;
    }
    EXPECT_EQ(lit, 18);

    // The cars' lit programs of the day, night and event sets: the same switches with LEAN, and no gated form.
    for (const int program : {7, 8, 9, 10, 11, 12, 17, 18, 19, 20, 21, 22, 27, 28, 29, 30, 31, 32}) {
        const std::uint32_t entry = GetProgramRow(program).entry;
        const std::uint32_t leanEntry = GetLeanEntry(entry);
        ASSERT_TRUE(entries.contains(entry)) << program;
        ASSERT_TRUE(entries.contains(leanEntry)) << program;
        std::set<std::string> with = entries[entry].switches;
        with.insert("LEAN");
        EXPECT_EQ(entries[leanEntry].templateName, "Car") << program;
        EXPECT_EQ(entries[leanEntry].switches, with) << program;
        EXPECT_EQ(GetGatedEntry(entry), kNoLeanEntry) << program;
    }
    for (const auto& [entry, line] : entries) {
        if (line.switches.contains("LEAN") || (line.templateName == "Car" && line.switches.contains("CUBE"))) {
            EXPECT_EQ(GetLeanEntry(entry), kNoLeanEntry) << entry;
        }
    }
}

TEST_F(ShaderTest, OnlyBrightSurfacesReachTheBloomByWayOfThePicturesAlpha) {
    constexpr std::uint32_t kPicture = 0x50000001;
    ASSERT_TRUE(
        qoRenderTextureCreate(kPicture, 128, 64, qoTargetRgba8 | qoTargetDepth24Stencil8, qoTargetSecondSourceAlpha));
    LoadBanks();
    const auto bloom = [&](Category category) {
        LoadWall(MakeIndex(category, kMapConstant), 5);
        qoRenderTextureBegin(kPicture);
        qoDrawClear(qoClearAll);
        qoDrawBegin();
        qoModelDraw(1);
        qoDrawEnd();
        qoRenderTextureEnd();
        qoModelRelease(1);
        const test::Picture picture = test::Render([&] {
            SendPostBrightPassFilterBloomNight({.keyValue = {1, 0.1f, 6}, .picture = kPicture, .brightness = kPicture});
            const qoSprite sprite = {.flags = qoSpriteOwnProgram,
                                     .program = GetGlobalIdx(kPostBrightPassFilterBloomNight)};
            qoDrawSprite(&sprite);
        });
        return picture.At(64, 32);
    };
    EXPECT_TRUE(bloom(kMapBright).LooksLike({128, 128, 128}));
    EXPECT_TRUE(bloom(kMapPlain).LooksLike(test::kBlack));
}

// The sky draws with the mirror variant of the scrolling kind, which is never sent values. Its program leaves out the
// fog and the glow; the plain variant, sent nothing either, still works them out, and must give the same bytes, its
// glow in the alpha among them.
TEST_F(ShaderTest, TheSkysProgramDrawsTheBytesOfTheTintedScrollingOneWhileNeitherIsSentValues) {
    constexpr std::uint32_t kPicture = 0x50000001;
    constexpr std::uint32_t kTexture = 0x20000000;
    constexpr int kSide = 16;
    ASSERT_TRUE(
        qoRenderTextureCreate(kPicture, 128, 64, qoTargetRgba8 | qoTargetDepth24Stencil8, qoTargetSecondSourceAlpha));
    std::vector<Pixel> texels;
    for (int at = 0; at < kSide * kSide; ++at) {
        const auto byte = [](int value) { return static_cast<std::uint8_t>(value % 256); };
        texels.push_back({byte(at * 37), byte(at * 11), byte(255 - at), byte(at % 3 == 0 ? 255 : at * 5)});
    }
    test::LoadTexture(kTexture, kSide, kSide, texels);
    LoadBanks();

    // The texture across a wall that fills the view, under four vertex colours, white among them.
    const auto draw = [&](Category category) {
        const tools::Material material = {.shader = MakeIndex(category, kMapVtxColorSC),
                                          .textures = {tools::BindTexture(kTexture)}};
        tools::ModelMesh wall = {.passes = {material},
                                 .base = QO::Model::BaseLayout::Position,
                                 .attributes = QO::Model::AttributeEncoding::ByteColorFloatUv};
        const auto corner = [](float x, float y, qoColor color) {
            tools::ModelVertex vertex = {.position = {x, y, -40}, .color = color};
            vertex.uv[0] = {(x + 99) / 198, (y + 99) / 198};
            return vertex;
        };
        wall.AddQuad(corner(-99, -99, {1, 1, 1, 1}), corner(99, -99, {0.5f, 0.8f, 1, 1}),
                     corner(99, 99, {1, 0.3f, 0.6f, 0.5f}), corner(-99, 99, {0.9f, 0.9f, 0.2f, 0.8f}));
        qoModelLoad(tools::WriteModel({.groups = {{.meshes = {wall}}}}), 1, QO::Model::kUseCallerIndex);
        std::vector<std::uint32_t> picture(128 * 64);
        qoRenderTextureBegin(kPicture);
        qoDrawSetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        qoDrawClear(qoClearAll);
        qoDrawBegin();
        qoModelDraw(1);
        qoDrawEnd();
        qoDrawReadPixels(picture.data(), picture.size() * sizeof(std::uint32_t), 0);
        qoRenderTextureEnd();
        EXPECT_TRUE(test::FinishFrame());
        qoModelRelease(1);
        return picture;
    };
    const auto tinted = draw(kMapPlain);
    const auto sky = draw(kMapMirror);
    EXPECT_EQ(sky, tinted);
    EXPECT_GT(std::set(sky.begin(), sky.end()).size(), 100u) << "the wall shows the texture under its colours";
}

TEST_F(ShaderTest, ACarChangesWithItsLightAndItsVariant) {
    LoadBanks();
    const auto draw = [](qoVector4 direction, std::uint32_t variant) {
        CarParam param = {.light = {direction, {0.3f, 0.3f, 0.3f, 1}, {0.2f, 0.2f, 0.2f, 1}}};
        ApplyCarParam(param);
        return DrawWall(MakeIndex(kCategoryPlain, kCarBody), 10, variant);
    };
    const Pixel day = draw({0, 0.6f, 0.8f, 0}, 0);
    EXPECT_GT(day.r, draw({0, 0, -1, 0}, 0).r + 30);
    EXPECT_FALSE(day.LooksLike(draw({0, 0.6f, 0.8f, 0}, kVariantNight)));
    EXPECT_FALSE(day.LooksLike(draw({0, 0.6f, 0.8f, 0}, kVariantMenu)));
}

// A glossy face mirrors what lies on the side that it turns to. The picture is taken towards the camera, so a face
// turned to the camera's left shows the picture's right half, whichever way the camera looks.
TEST_F(ShaderTest, AGlossyCarMirrorsThePartOfThePictureThatItsFaceTurnsTo) {
    LoadBanks();
    constexpr std::uint32_t kPicture = 0x20000000;
    constexpr std::uint32_t kBlackTexture = 0x20000001;
    const Pixel red = {255, 0, 0, 255};
    const Pixel blue = {0, 0, 255, 255};
    test::LoadTexture(kPicture, 8, 1, {red, red, red, red, blue, blue, blue, blue});
    test::LoadTexture(kBlackTexture, 1, 1, {test::kBlack});
    CarParam param;
    param.envTexture = kPicture;
    ApplyCarParam(param);
    // The wall lies in front of the camera, which is turned about the vertical by its heading.
    const auto draw = [](float heading, float turn) {
        const auto turned = [heading](qoVector3 v) {
            return qoVector3{v.x * std::cos(heading) + v.z * std::sin(heading), v.y,
                             v.z * std::cos(heading) - v.x * std::sin(heading)};
        };
        const qoVector3 eye = {0, 0, 0};
        const qoVector3 ahead = turned({0, 0, -1});
        const qoVector3 up = {0, 1, 0};
        qoCameraLookAt(&eye, &ahead, &up);
        const tools::Material material = {.shader = MakeIndex(kCategoryPlain, kCarVtxPhongRef),
                                          .textures = {tools::BindTexture(kBlackTexture)}};
        tools::ModelMesh wall = {.passes = {material}};
        const qoVector3 normal = turned({std::sin(turn), 0, std::cos(turn)});
        const auto corner = [&](float x, float y) { return tools::ModelVertex{turned({x, y, -10}), normal}; };
        wall.AddQuad(corner(-99, -99), corner(99, -99), corner(99, 99), corner(-99, 99));
        qoModelLoad(tools::WriteModel({.groups = {{.meshes = {wall}}}}), 1, QO::Model::kUseCallerIndex);
        const Pixel pixel = test::Render([] { qoModelDraw(1); }).At(64, 32);
        qoModelRelease(1);
        return pixel;
    };
    // A quarter turn tells the camera's right from the same row of the matrix read the other way round.
    for (const float heading : {0.0f, 1.5707963f}) {
        SCOPED_TRACE(heading);
        const Pixel turnedLeft = draw(heading, -0.5f);
        const Pixel turnedRight = draw(heading, 0.5f);
        EXPECT_GT(turnedLeft.b, turnedLeft.r + 40) << turnedLeft;
        EXPECT_GT(turnedRight.r, turnedRight.b + 40) << turnedRight;
    }
}

// Every set holds the last car's values when a draw chooses it, however many sends came while no draw chose it.
TEST_F(ShaderTest, ACarSetThatNoDrawChoseSinceTheLastSendsIsDrawnWithTheLastValues) {
    LoadBanks();
    const auto apply = [](qoVector4 direction) {
        CarParam param = {.light = {direction, {0.3f, 0.3f, 0.3f, 1}, {0.2f, 0.2f, 0.2f, 1}}};
        ApplyCarParam(param);
    };
    const std::uint32_t body = MakeIndex(kCategoryPlain, kCarBody);
    constexpr qoVector4 kLit = {0, 0.6f, 0.8f, 0};
    constexpr qoVector4 kDark = {0, 0, -1, 0};
    for (const std::uint32_t variant : {kVariantNight, kVariantEvent, kVariantMenu}) {
        apply(kDark);
        const Pixel dark = DrawWall(body, 10, variant);
        apply(kLit);
        const Pixel lit = DrawWall(body, 10, variant);
        ASSERT_FALSE(dark.LooksLike(lit)) << variant;

        // Drawn dark, then sent lit and drawn only by day, then sent lit again.
        apply(kDark);
        DrawWall(body, 10, variant);
        apply(kLit);
        DrawWall(body, 10);
        apply(kDark);
        apply(kLit);
        EXPECT_TRUE(DrawWall(body, 10, variant).LooksLike(lit)) << variant;

        // Sent lit and drawn with that set, then sent dark: the same set's next draw is dark.
        apply(kDark);
        EXPECT_TRUE(DrawWall(body, 10, variant).LooksLike(dark)) << variant;
        EXPECT_TRUE(DrawWall(body, 10, variant).LooksLike(dark)) << variant;
    }
}

TEST_F(ShaderTest, AnEnvironmentTextureThatIsNotLoadedIsToldOnceBySendsOfEverySet) {
    LoadBanks();
    CarParam param;
    param.envTexture = 0x6FFFFFF0;
    const auto told = [](const auto& action) {
        const std::string log = test::CaptureLog(action);
        const std::regex line(R"(ShaderCar::(\w+)::SendToShader\(\)\tget texture size faild\.\.\.\[ 0x6ffffff0 \])");
        std::multiset<std::string> names;
        for (auto match = std::sregex_iterator(log.begin(), log.end(), line); match != std::sregex_iterator();
             ++match) {
            names.insert((*match)[1]);
        }
        return names;
    };
    const std::multiset<std::string> sent = told([&] { ApplyCarParam(param); });
    for (const char* name : {"Body", "BodyNight", "BodyEvent", "CubeBody", "VtxPhongRefNight", "CubeVtxPhongRef"}) {
        EXPECT_EQ(sent.count(name), 1u) << name;
    }
    // The sets that a draw chooses later have told it already.
    for (const std::uint32_t variant : {kVariantNight, kVariantEvent, kVariantMenu}) {
        EXPECT_THAT(told([&] { SetCurrent(variant); }), testing::IsEmpty()) << variant;
    }
    ResetCurrent();
}

TEST_F(ShaderTest, MovieQuadsAndTextHaveTheColoursSent) {
    LoadBanks();
    Sys::Font::Initialize(Sys::Shader::GetFontPainter());
    const test::Picture picture = test::Render([] {
        std::vector<qoVector4> vertices;
        for (const qoVector4& position : {qoVector4{0, -9, -2}, {9, -9, -2}, {0, 9, -2}, {9, 9, -2}}) {
            vertices.insert(vertices.end(), {position, {1, 0, 0, 1}, {}});
        }
        SendSwfSwfSprite({{0, 0, 1, 0}});
        const qoPolygon quad = {
            .vertexType = qoVertexColorUv, .program = GetGlobalIdx(kSwfSprite), .texture = kWhiteTexture};
        qoDrawPolygon(&quad, vertices.data(), 4);

        Sys::Font::SetFont(Sys::Font::k28x28);
        Sys::Font::SetColor({1, 0, 0, 1});
        Sys::Font::SetSecondColor({0, 1, 0, 0});
        Sys::Font::SetPos(4, 24);
        Sys::Font::Print("H\r\nH");
    });
    EXPECT_TRUE(picture.At(100, 32).LooksLike({255, 0, 255}));
    const test::Area ink = picture.Bounds({255, 255, 0});
    EXPECT_NEAR(ink.y + ink.height, 24 + 28, 1);
    EXPECT_NEAR(ink.y, 24 + Sys::Font::GetTextRect("H").top, 1);

    std::array<std::uint8_t, 6> units{};
    EXPECT_EQ(Sys::Font::SjisToUtf16(units, "\x82\xA0\x82\x7Fzz"), 6u);
    EXPECT_EQ(units, (std::array<std::uint8_t, 6>{0x30, 0x42, 0x30, 0x00, 0x00, 'z'}));
}

// A shrunk text reads each of its pixels at points across the pixel: the reads along a row of the screen and those
// along a column each keep within half a texel of the pixel's centre, and on a turned or sheared text so must a corner
// read, which goes both ways at once, or it reaches past the blank gutter into the next glyph's ink.
TEST_F(ShaderTest, AShrunkTurnedOrShearedGlyphTakesNoInkFromItsNeighboursOnItsPage) {
    // A page of three rows of three solid blocks, but for the blank one in the middle, each centred on its pen.
    constexpr int kSide = 12;
    constexpr char16_t kBlank = u'e';
    std::vector<tools::GlyphImage> glyphs;
    for (char16_t code = u'a'; code <= u'i'; ++code) {
        glyphs.push_back({.codePoint = code,
                          .width = kSide,
                          .height = kSide,
                          .coverage = std::vector<std::uint8_t>(kSide * kSide, code == kBlank ? 0 : 255),
                          .bearingX = -kSide / 2,
                          .bearingY = kSide / 2,
                          .advance = kSide});
    }
    constexpr int kPage = 3 * kSide + 4 * QO::Font::kGlyphGap;
    const tools::FontFiles font =
        tools::WriteFont(glyphs, {.cellSize = kSide, .firstTextureIndex = 0x7E000000, .pageSize = kPage});
    ASSERT_EQ(font.pageCount, 1);
    fs::remove("data/Font");
    fs::create_directory("data/Font");
    const std::string path = std::string("data/Font/") + Sys::Font::kFontNames[Sys::Font::kSystem];
    test::WriteFile(path + ".qfh", font.table);
    test::WriteFile(path + ".qot", font.textures);
    LoadBanks();
    test::CaptureLog([] { Sys::Font::Initialize(Sys::Shader::GetFontPainter()); });  // Only this font is there.
    ASSERT_TRUE(Sys::Font::IsLoaded(Sys::Font::kSystem));

    // The glyph in cells of the picture, each a fraction of a pixel further across and down than the one before.
    constexpr int kCell = 16;
    constexpr int kColumns = 8;
    constexpr int kRows = 4;
    struct Case {
        float degrees;
        float scale;
        float shear = 0.0f;  ///< Of the glyph's upright, along its baseline, before the turn.
        bool mirrored = false;
    };
    const auto draw = [](const char* glyph, const Case& at) {
        return test::Render([&] {
            const float turn = at.degrees * std::numbers::pi_v<float> / 180.0f;
            const float across = at.mirrored ? -at.scale : at.scale;
            Sys::Font::SetFont(Sys::Font::kSystem);
            Sys::Font::SetCharCode(Sys::Font::kUtf8);
            Sys::Font::SetColor({1, 1, 1, 1});
            Sys::Font::SetSecondColor({});
            Sys::Font::SetPos(0, 0);
            for (int row = 0; row < kRows; ++row) {
                for (int column = 0; column < kColumns; ++column) {
                    const float x = kCell * (column + 0.5f) + static_cast<float>(column) / kColumns;
                    const float y = kCell * (row + 0.5f) + static_cast<float>(row) / kRows;
                    qoMatrix matrix = qoMatrix::Identity();
                    matrix.SetRow(0, qoVector3{across * std::cos(turn), across * std::sin(turn), 0.0f});
                    matrix.SetRow(1, qoVector3{at.scale * (at.shear * std::cos(turn) - std::sin(turn)),
                                               at.scale * (at.shear * std::sin(turn) + std::cos(turn)), 0.0f});
                    matrix.SetRow(3, qoVector3{x, -y, 0.0f});
                    Sys::Font::SetMatrix(matrix);
                    Sys::Font::Print(glyph);
                }
            }
            Sys::Font::SetMatrix(qoMatrix::Identity());
        });
    };
    // Upright, mirrored or not, and turned so little shrunk that a pixel reads once, the reads never came near the
    // gutter's far side.
    const Case cases[] = {{45, 0.4f},
                          {45, 0.3f},
                          {30, 0.45f},
                          {60, 0.35f},
                          {135, 0.4f, 0.0f, true},
                          {0, 0.4f, 1.0f},
                          {20, 0.4f, -0.8f, true},
                          {0, 0.4f},
                          {0, 0.4f, 0.0f, true},
                          {45, 0.6f}};
    for (const Case& at : cases) {
        std::ostringstream named;
        named << at.degrees << "° and " << at.scale << ", sheared " << at.shear << (at.mirrored ? ", mirrored" : "");
        // A solid glyph shows in every cell, where the blank one then shows nothing.
        const test::Picture solid = draw("a", at);
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                int inked = 0;
                for (int y = row * kCell; y < (row + 1) * kCell; ++y) {
                    for (int x = column * kCell; x < (column + 1) * kCell; ++x) {
                        inked += solid.At(x, y).g > 0;
                    }
                }
                EXPECT_GT(inked, 4) << "a solid glyph at " << named.str() << " in cell " << column << ", " << row;
            }
        }
        const test::Picture blank = draw("e", at);
        int most = 0;
        for (const Pixel pixel : blank.pixels) {
            most = std::max({most, int{pixel.r}, int{pixel.g}, int{pixel.b}});
        }
        EXPECT_EQ(most, 0) << "the blank glyph at " << named.str();
    }
}

// A streak pass reads its samples in pairs; the last four slots are left out only while they all weigh nothing, so
// that one sample moved from a first slot to a last draws the same streak.
TEST_F(ShaderTest, AStreakPassReadsItsLastSamplesWheneverTheyWeighSomething) {
    constexpr std::uint32_t kSource = 0x20000000;
    std::vector<Pixel> texels(32 * 16, test::kBlack);
    texels[8 * 32 + 8] = test::kWhite;
    test::LoadTexture(kSource, 32, 16, texels);
    LoadBanks();
    const auto streak = [&](int slot) {
        PostStarParam param = {.sourceSize = {32, 16}};
        for (const int sample : {slot, slot + 1}) {
            param.offsets.m[sample / 2][sample % 2 * 2] = 0.25f;
        }
        qoMatrix& weights = slot < 4 ? param.weights1 : param.weights2;
        weights.m[slot % 4][0] = weights.m[slot % 4][1] = weights.m[slot % 4][2] = weights.m[slot % 4][3] = 1.0f;
        return test::Render([&] {
            SendPostStar(param);
            const qoSprite sprite = {.flags = qoSpriteOwnProgram | qoSpriteLinearFilter,
                                     .texture = kSource,
                                     .program = GetGlobalIdx(kPostStar)};
            qoDrawSprite(&sprite);
        });
    };
    const test::Picture near = streak(0);
    // The texel at u = 8.5 / 32 is read from a quarter of the picture to its left; the picture's rows run down.
    const Pixel lit = near.At(2, 29);
    EXPECT_GT(lit.r, 150) << lit;
    for (const int slot : {2, 4, 6}) {
        const test::Picture picture = streak(slot);
        EXPECT_EQ(picture.pixels, near.pixels) << "slot " << slot;
    }
}

// The race view keeps the window's rows, from the top down, as the texture's rows run here.
TEST_F(ShaderTest, TheFinalPassShowsTheSceneAtItsLevelInTheWindowsRows) {
    constexpr std::uint32_t kScene = 0x20000000;
    constexpr std::uint32_t kDark = 0x20000001;
    test::LoadTexture(kScene, 1, 2, {test::kRed, test::kGreen});
    test::LoadTexture(kDark, 1, 1, {test::kBlack});
    LoadBanks();
    const test::Picture picture = test::Render([&] {
        SendPostFinalScenePassNight({.keyValue = {0.275f, 1}, .source = kScene, .bloom = kDark, .glare = kDark});
        const qoSprite sprite = {
            .flags = qoSpriteOwnProgram, .texture = kScene, .program = GetGlobalIdx(kPostFinalScenePassNight)};
        qoDrawSprite(&sprite);
    });
    EXPECT_TRUE(picture.At(5, 60).LooksLike({0, 128, 0}));
    EXPECT_TRUE(picture.At(120, 3).LooksLike({128, 0, 0}));
}

// At its own level the finished picture is the race view with its bloom added: a copy of the view, which keeps the
// window's rows, with the bloom drawn over it by the plain copy's program in the bloom's weight.
TEST_F(ShaderTest, ABloomAddedOverACopyOfTheRaceViewGivesTheFinishedPassesPicture) {
    constexpr std::uint32_t kView = 0x70000001;
    constexpr std::uint32_t kBloom = 0x20000001;
    ASSERT_TRUE(qoRenderTextureCreate(kView, 128, 64, qoTargetRgba8 | qoTargetDepth24Stencil8, qoTargetWindowRows));
    ASSERT_TRUE(qoRenderTextureBegin(kView));
    qoDrawBegin();
    qoDrawSetClearColor(0, 0, 0, 1);
    qoDrawSetClearDepth(1);
    qoDrawClear(qoClearAll);
    for (int band = 0; band < 8; ++band) {
        const float level = static_cast<float>(band) / 8.0f;
        const qoSprite sprite = Patch({band * 16, 0, 16, band % 2 == 0 ? 64 : 40}, {level, 1.0f - level, 0.5f, 0.25f});
        qoDrawSprite(&sprite);
    }
    qoDrawEnd();
    qoRenderTextureEnd();
    // A quarter of the picture's size, as the bloom's scene is, with a bright edge that the filter spreads.
    std::vector<Pixel> bloom(32 * 16, Pixel{20, 40, 60});
    for (int x = 0; x < 32; ++x) {
        bloom[5 * 32 + x] = {250, 200, 90};
    }
    test::LoadTexture(kBloom, 32, 16, bloom);
    LoadBanks();

    const auto finished = [&](Program program, void (*send)(const PostFinalParam&)) {
        return test::Render([&] {
            send({.keyValue = {0.55f, 2}, .source = kView, .bloom = kBloom});
            const qoSprite sprite = {
                .flags = qoSpriteOwnProgram | qoSpriteLinearFilter, .texture = kView, .program = GetGlobalIdx(program)};
            qoDrawSprite(&sprite);
        });
    };
    const auto added = [&](float weight) {
        return test::Render([&] {
            ASSERT_TRUE(qoRenderTextureDrawCopy(kView));
            SendPostCopy({{32, 16}});
            const qoSprite sprite = {.width = 32,
                                     .height = 16,
                                     .color = {weight, weight, weight, 1.0f},
                                     .flags = qoSpriteOwnProgram | qoSpriteLinearFilter | qoSpriteUseColor |
                                              qoSpriteEarlyList | qoSpriteNoDepthTest | qoSpriteNoDepthWrite |
                                              qoBlendSum,
                                     .texture = kBloom,
                                     .program = GetGlobalIdx(kPostCopy)};
            qoDrawSprite(&sprite);
        });
    };
    struct Case {
        Program program;
        void (*send)(const PostFinalParam&);
        float weight;
    };
    for (const Case& each : {Case{kPostFinalScenePassDay, SendPostFinalScenePassDay, 2.0f * 0.35f},
                             Case{kPostFinalScenePassNight, SendPostFinalScenePassNight, 1.0f}}) {
        const test::Picture expected = finished(each.program, each.send);
        const test::Picture picture = added(each.weight);
        ASSERT_EQ(picture.pixels.size(), expected.pixels.size());
        int differing = 0;
        for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
            EXPECT_TRUE(picture.pixels[i].LooksLike(expected.pixels[i], 1)) << i << ": " << picture.pixels[i];
            EXPECT_EQ(picture.pixels[i].a, expected.pixels[i].a) << i;
            differing += picture.pixels[i] == expected.pixels[i] ? 0 : 1;
        }
        EXPECT_GT(expected.At(64, 32).r, 30) << "the picture holds more than the bloom";
        EXPECT_LT(differing, 128 * 64 / 4) << "within a level, and mostly the same";
    }
}

// At night the streaks' merge has weighed the glare and added it to the bloom already; by day the bloom is weighed
// here.
TEST_F(ShaderTest, TheNightsFinalPassAddsItsGlareAsItStandsAndTheDaysWeighsItsBloom) {
    constexpr std::uint32_t kScene = 0x20000000;
    constexpr std::uint32_t kGlow = 0x20000001;
    test::LoadTexture(kScene, 1, 1, {test::kBlack});
    test::LoadTexture(kGlow, 1, 1, {{100, 100, 100}});
    LoadBanks();
    const auto draw = [&](Program program, void (*send)(const PostFinalParam&)) {
        const test::Picture picture = test::Render([&] {
            send({.keyValue = {0.55f, 2}, .source = kScene, .bloom = kGlow});
            const qoSprite sprite = {.flags = qoSpriteOwnProgram, .texture = kScene, .program = GetGlobalIdx(program)};
            qoDrawSprite(&sprite);
        });
        return picture.At(64, 32);
    };
    EXPECT_TRUE(draw(kPostFinalScenePassNight, SendPostFinalScenePassNight).LooksLike({100, 100, 100}));
    EXPECT_TRUE(draw(kPostFinalScenePassDay, SendPostFinalScenePassDay).LooksLike({70, 70, 70}));
}

TEST_F(ShaderTest, ACaptureWritesWhatIsSentOnce) {
    RequestCapture();
    for (int send = 0; send < 2; ++send) {
        SendMapRefCubeNormalMapBright({}, {0.5f, 1, 1, 1});
    }
    EXPECT_EQ(test::ReadFile("data/Shader/fixParameter.lst"),
              "map/RefCubeNormalMap/uPSReflectivity 0.5 0 0 0\n"
              "map/RefCubeNormalMapBright/cPSOverBright\n"
              "map/RefCubeNormalMapBright/cVSRefParam\n"
              "map/RefCubeNormalMapBright/cPSVtxColorShadow\n");
}

TEST_F(ShaderTest, ACourseCaptureNamesTheOverBrightOfEveryPlainProgramAndOfTheBrightOnesThatKeepIt) {
    RequestCapture();
    MapParam param;
    ApplyMapParam(param);
    SendMapVtxColorSC({});
    SendMapVtxColorSCBright({});
    SendMapVtxColorMTSC({});
    SendMapVtxColorMTSCBright({});
    SendMapRefCubeSC({});
    SendMapRefCubeSCBright({});
    SendMapRefCubeMTSC({});
    SendMapRefCubeMTSCBright({});
    SendMapRefCubeNormalMap({}, {});
    SendMapRefCubeNormalMapBright({}, {});
    SendMapRefProjNormalMap({}, {});
    SendMapRefProjNormalMapBright({}, {});
    for (int signboard = 0; signboard < kKanbanCount; ++signboard) {
        SendMapMapKanban({}, signboard);
        SendMapMapKanbanBright({}, signboard);
    }
    std::istringstream list(test::ReadFile("data/Shader/fixParameter.lst"));
    std::vector<std::string> paths;
    for (std::string line; std::getline(list, line);) {
        constexpr std::string_view kOverBright = "/cPSOverBright";
        if (line.ends_with(kOverBright)) {
            paths.push_back(line.substr(0, line.size() - kOverBright.size()));
        }
    }
    // Each path once for each object that captures, and no mirror program among them. The lamps have no over-bright,
    // and of the bright programs only these nine send it.
    EXPECT_THAT(paths, testing::UnorderedElementsAreArray<std::string>({
                           "map/MapConstant",
                           "map/MapConstantVtxAdd",
                           "map/MapConstantVtxAdd_Bright",
                           "map/MapDepth",
                           "map/MapDepthBright",
                           "map/MapVtxColor",
                           "map/MapVtxColor",
                           "map/MapVtxColor",
                           "map/MapVtxColorMT",
                           "map/MapVtxColorSC",
                           "map/MapVtxColorSC",
                           "map/MapVtxColorSC",
                           "map/MapVtxColorMTSC",
                           "map/MapVtxColorHLT",
                           "map/MapVtxColorHLTRef",
                           "map/MapKanban",
                           "map/MapRefProj",
                           "map/MapRefProjMT",
                           "map/MapRefProjNormalMap",
                           "map/MapRefProjNormalMapBright",
                           "map/MapRefCube",
                           "map/MapRefCubeAdd",
                           "map/RefCubeVtx",
                           "map/RefCubeVtxBright",
                           "map/RefCubeVtxHighRef",
                           "map/RefCubeVtxHighRefBright",
                           "map/RefCubeWindow",
                           "map/RefCubeWindowBright",
                           "map/MapRefCubeShadowMask",
                           "map/MapRefCubeShadowMask_Add",
                           "map/MapRefCubeMT",
                           "map/MapRefCubeMTShadowMask",
                           "map/MapRefCubeMTShadowMask_Add",
                           "map/MapRefCubeSC",
                           "map/MapRefCubeMTSC",
                           "map/MapRefCubeHLT",
                           "map/MapRefCubeHLTRef",
                           "map/RefCubeHLTAdd",
                           "map/RefCubeHLTAddBright",
                           "map/RefCubeHLTRefAdd",
                           "map/RefCubeHLTRefAddBright",
                           "map/RefCubeNormalMap",
                           "map/RefCubeNormalMapBright",
                       }));
}

TEST_F(ShaderTest, APostCaptureNamesEachValueAfterItsPass) {
    RequestCapture();
    SendPostBrightPassFilterNight({.sourceSize = {320, 240}, .keyValue = {0.25f}});
    SendPostAura({.distortion = {2}, .sourceSize = {64, 32}});
    EXPECT_EQ(test::ReadFile("data/Shader/fixParameter.lst"),
              "post/brightPassFilter_Night/uVSSrcTexSize 320 240 0 0\n"
              "post/brightPassFilter_Night/uPSKeyValue 0.25 0 0 0\n"
              "post/AuraEffect/uVSSrcTexSize 64 32 0 0\n"
              "post/AuraEffect/uPSDistortionAmouont 2 0 0 0\n");
}

}  // namespace
