/*
 * Checks the course's lookups against small hand-made data: which section, surface, effects and
 * fog a point gets, whether the bounded polygon search agrees with a plain one, which lamps are
 * near, which branch a follower takes, and how an incomplete start-up script ends. The
 * EnvironmentTest cases share the scripts and the night setting made by the fixture's constructor,
 * and those that need further files write them before starting the manager that reads them. The
 * surface cases touch no files and build their polygons through MakePolygons. The expected numbers
 * follow from the coordinates in the scripts, so moving one triangle changes several tests.
 */
#include "APP/Game/Course/Environment/EnvParamLua.h"
#include "APP/Game/Course/Environment/EnvParamManager.h"
#include "APP/Game/Course/Environment/StreetLampManager.h"
#include "APP/Game/Course/Loader/CourseLua.h"
#include "APP/Game/Course/Path/PathFollower.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using namespace Game::EnvParamManager;

// Dumps the records' memory as it lies, so Record must be trivially copyable and laid out as the
// reader expects. The remainder lets a file end in part of a record: with "x" it is one byte
// longer than a whole number of records.
template <class Record>
void WriteRecords(const fs::path& path, const std::vector<Record>& records, const std::string& remainder = "") {
    fs::create_directories(path.parent_path());
    test::WriteFile(
        path, std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record)) + remainder);
}

/// Two sections, the second of them overlapping the first and wound the other way.
class EnvironmentTest : public test::SystemFixture {
protected:
    EnvironmentTest() {
        fs::create_directories("data/Course/EnvParam");
        fs::create_directory_symlink(test::BuildPath("tree/data/Course/Info"), "data/Course/Info");
        // These scripts exist but are empty, so opening them succeeds while every table comes from
        // TKY_Plan.lua below.
        for (const char* name : {"TKY_Stages", "TKY_Effects", "TKYN_Fog", "TKY_Shadows", "TKY_Tunnels"}) {
            test::WriteFile(std::string("data/Course/EnvParam/") + name + ".lua", "");
        }
        // The last lines wrap FogGetData, which must therefore exist before this script runs. For
        // k == 6 the wrapper answers the x of vertex v, counted from 0, divided by 1000: 0, 0 and
        // 1 for the three corners of `up`, so that value rises evenly with x. A result of 0 does
        // not fall through to `plain`, because 0 is true in Lua.
        test::WriteFile("data/Course/EnvParam/TKY_Plan.lua", R"(
            local up, down = {0,0,0, 0,0,1000, 1000,0,0}, {0,0,0, 4000,0,0, 0,0,4000}
            TOTAL_SECT, PLAN, STAGES = 2, {{up}, {down}}, {{10}, {20}}
            function GetSectID(section) return section * 10 end
            TUNNELS, SHADOWS = {{id = 10, up}, {id = 20, down}}, {{id = 10, {0,50,0, 0,50,1000, 1000,50,0}}}
            EFFECTS = {{id = 10, name = "hide_CLIP_A", up}}
            for i = 1, 9 do EFFECTS[i + 1] = {id = 10, name = "near" .. i, up} end
            FOG = {up, near = 100, far = 500, nearValue = 0.25, farValue = 0.75, color = {0, 0, 0}}
            local plain = FogGetData
            function FogGetData(p, v, k) return k == 6 and up[v * 3 + 1] / 1000 or plain(p, v, k) end)");
        // Night is what makes the TKYN names apply, those of the fog script here and of the lamp
        // folder in the lamp test.
        Mode::GameInfo::GetInstance().SetNight(true);
        Initialize();
    }
    ~EnvironmentTest() override { Finalize(); }
};

TEST_F(EnvironmentTest, TheFirstPolygonOverAPointNamesItsSection) {
    // Both triangles cover (100, 100) and the first in the plan wins. The long edge of `up` is x +
    // z = 1000, so (500, 500) lies on it, while (900, 900) is past it and falls to section 2,
    // whose ID is 2 * 10.
    EXPECT_EQ(GetSectionIndexAt({100, 9999, 100}), 1);
    EXPECT_EQ(GetSectionIndexAt({500, 0, 500}), 1) << "an edge belongs to its polygon";
    EXPECT_EQ(GetSectionIDAt({900, 0, 900}), 20);
    EXPECT_EQ(GetSectionIndexAt({-1, 0, 5}), 0);
    EXPECT_EQ(GetSectionIndex(20), 2);
    EXPECT_EQ(GetStageNumber(20), 2);
    EXPECT_EQ(GetSectionIDOfIndex(3), 0);
}

TEST_F(EnvironmentTest, ZonesAreFoundWithinTheirDrop) {
    // The tunnel lies at height 0 and the shadow at 50. From 10 the shadow is overhead and does
    // not count; from 79.5 the drops are 79.5 and 29.5 and both count; from 80.5 the tunnel is too
    // far below, and only the shadow, 30.5 down, is left.
    EXPECT_EQ(GetSurfaceFlags({100, 10, 100}), kSurfaceTunnel);
    EXPECT_EQ(GetSurfaceFlags({100, 79.5f, 100}), kSurfaceTunnel | kSurfaceShadow);
    EXPECT_EQ(GetSurfaceFlags({100, 80.5f, 100}), kSurfaceShadow);
    EXPECT_EQ(GetSurfaceFlags({900, 10, 900}), 0u) << "a polygon of the other winding is never hit";

    // Ten effects cover this point, but the answer holds eight. From 2999 up only hide_CLIP_A
    // still reaches, so its permitted drop is far longer than that of the others.
    EXPECT_EQ(GetEffectNames({100, 10, 100}).size(), 8u);
    ASSERT_EQ(GetEffectNames({100, 2999, 100}).size(), 1u);
    EXPECT_EQ(GetEffectNames({100, 2999, 100}).front(), "hide_CLIP_A");
}

TEST_F(EnvironmentTest, FogIsInterpolatedAheadAndElseTheDefault) {
    IsLoading();
    // Only the horizontal part of the direction counts, brought to length 1, so (3, 7, 0) looks
    // along +x. The near colour is taken 100 ahead, at x = 200, and the far one 500 ahead, at x =
    // 600, which gives 0.2 and 0.6.
    const Fog ahead = GetFog({100, 1, 100}, {3, 7, 0});
    EXPECT_NEAR(ahead.nearColor.x, 0.2f, 0.001f);
    EXPECT_NEAR(ahead.farColor.x, 0.6f, 0.001f);
    EXPECT_NEAR(ahead.farColor.w, 0.75f, 0.001f);
    // Looking the other way, the far point is x = 150 - 500 = -350, outside the fog triangle, so
    // the default colour is answered.
    EXPECT_EQ(GetFog({150, 1, 100}, {-1, 0, 0}).farColor, (qoVector4{0.59f, 0.59f, 0.51f, 1}));
}

TEST_F(EnvironmentTest, AMissingScriptIsNamedAndLeavesNoSections) {
    // The constructor has already run Initialize, so the message expected below shows that
    // IsLoading is what opens the script.
    fs::remove("data/Course/EnvParam/TKYN_Fog.lua");
    EXPECT_NE(test::CaptureLog(IsLoading).find("failed addOpen data/Course/EnvParam/TKYN_Fog.lua"), std::string::npos);
    EXPECT_EQ(GetSectionIndexAt({100, 0, 100}), 0);
}

/// Triangles as the course tool writes them: whole units, edges the steps between vertices.
std::vector<EnvParamPolygon> MakePolygons(const std::vector<std::array<qoVector3, 3>>& triangles) {
    std::vector<EnvParamPolygon> polygons;
    for (const std::array<qoVector3, 3>& vertices : triangles) {
        EnvParamPolygon& polygon = polygons.emplace_back();
        polygon.vertices = vertices;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            // The modulo closes the triangle: the last edge runs from vertex 2 back to vertex 0.
            // For (0,0,0), (10,0,0), (0,0,10) it is (0,0,-10).
            polygon.edges[i] = vertices[(i + 1) % vertices.size()] - vertices[i];
        }
    }
    return polygons;
}

EnvParamSurface MakeSurface(const std::vector<std::array<qoVector3, 3>>& triangles) {
    return EnvParamSurface(MakePolygons(triangles));
}

/// A road's strip far from the origin, where a unit in the last place is large: quads along a bend, each split in two
/// as the tool splits them, some of them wound the other way, and a triangle of its own under the strip's start.
std::vector<std::array<qoVector3, 3>> MakeStrip() {
    std::vector<std::array<qoVector3, 3>> triangles;
    const auto corner = [](int step, int side) {
        const float angle = static_cast<float>(step) * 0.06f;
        const float radius = 3000.0f + static_cast<float>(side) * 37.0f;
        return qoVector3{std::round(81234.0f + radius * std::cos(angle)), static_cast<float>(step % 3),
                         std::round(-40510.0f + radius * std::sin(angle))};
    };
    // Wound so that the drop is found, or every seventh quad the other way.
    const auto add = [&](qoVector3 a, qoVector3 b, qoVector3 c, bool found) {
        // Twice the signed area seen in x and z. It is negative for a winding the drop finds, as
        // for `up` in the fixture's script, and positive for one it passes by, as for `down`.
        // Swapping two corners flips the sign.
        const float turn = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        if ((turn < 0.0f) != found) {
            std::swap(b, c);
        }
        triangles.push_back({a, b, c});
    };
    // Thirty quads make 60 triangles and the one after the loop makes 61, the number on which the
    // expected count of chunks rests. Steps 3, 10, 17 and 24 are wound the other way.
    for (int step = 0; step < 30; ++step) {
        const qoVector3 a = corner(step, 0), b = corner(step, 1), c = corner(step + 1, 0), d = corner(step + 1, 1);
        add(a, b, c, step % 7 != 3);
        add(b, d, c, step % 7 != 3);
    }
    // Last in the list but lying across the first quads, so a point there has candidates in both
    // the first and the last chunk, and the search may not stop at the first chunk that hits.
    add(corner(0, -2), corner(0, 3), corner(2, -2), true);
    return triangles;
}

TEST(EnvParamSurfaceTest, TheBoundsChangeNoAnswerOfTheFullSearch) {
    const std::vector<std::array<qoVector3, 3>> strip = MakeStrip();
    const EnvParamSurface surface = MakeSurface(strip);
    ASSERT_EQ(surface.GetBounds().size(), 5u) << "four chunks and the whole";
    const std::vector<EnvParamPolygon>& polygons = surface.GetPolygons();
    int hits = 0;
    const auto expectSame = [&](const qoVector3& point) {
        // Every polygon in turn, as a surface without bounds searches.
        std::optional<std::size_t> drop;
        // The limit is the starting value and the comparison is strict, so a drop equal to the
        // limit is no hit, and of two equal drops, as on an edge shared by two triangles, the
        // lower index stays.
        float nearest = EnvParamZone::kNearDrop;
        bool contained = false;
        for (std::size_t i = 0; i < polygons.size(); ++i) {
            if (const std::optional<float> below = polygons[i].GetDrop(point);
                below && *below >= 0.0f && *below < nearest) {
                nearest = *below;
                drop = i;
            }
            contained = contained || polygons[i].Contains(point);
        }
        hits += drop.has_value();
        EXPECT_EQ(surface.Drop(point, EnvParamZone::kNearDrop), drop) << point.x << ", " << point.z;
        EXPECT_EQ(surface.Contains(point), contained) << point.x << ", " << point.z;
    };
    // Over the start of the bend and beside it, at steps that fall between whole units.
    for (float x = 82400.0f; x <= 84400.0f; x += 7.3f) {
        // The area reaches to about the seventh step of the bend, which takes in step 3 with its
        // other winding.
        for (float z = -40700.0f; z <= -39300.0f; z += 7.9f) {
            expectSame({x, 50.0f, z});
        }
    }
    // On each vertex and just beside it, where the rounded side tests decide.
    for (const std::array<qoVector3, 3>& triangle : strip) {
        for (const qoVector3& vertex : triangle) {
            for (const float dx : {-0.5f, -0.004f, 0.0f, 0.004f, 0.5f}) {
                for (const float dz : {-0.5f, -0.004f, 0.0f, 0.004f, 0.5f}) {
                    expectSame({vertex.x + dx, 50.0f, vertex.z + dz});
                }
            }
        }
    }
    EXPECT_GT(hits, 1000) << "the points must reach inside the polygons";
    const std::array<qoVector3, 3>& last = strip.back();
    const qoVector3 middle = (last[0] + last[1] + last[2]) * (1.0f / 3.0f);
    // The middle of the last triangle is about 2983 from the bend's centre, inside the strip's
    // inner radius of 3000, so no other polygon lies below it and the answer must be index 60.
    ASSERT_TRUE(surface.Drop({middle.x, 30.0f, middle.z}, 1000.0f).has_value());
    EXPECT_EQ(*surface.Drop({middle.x, 30.0f, middle.z}, 1000.0f), strip.size() - 1)
        << "in the last chunk, which is shorter than the others";
    // Comparisons with NaN are false, so a bounds check written as "not outside" would let such a
    // point through. Both searches must still answer no.
    EXPECT_FALSE(surface.Contains({std::nanf(""), 0.0f, -40000.0f}));
    EXPECT_FALSE(surface.Drop({83000.0f, 100.0f, std::nanf("")}, EnvParamZone::kNearDrop).has_value());
}

TEST(EnvParamSurfaceTest, AShapeThatATestMayHoldBesideHasNoBounds) {
    // With all corners on one line, a side test that counts edges as inside holds along that whole
    // line, at x = 20 for example, where a box from 0 to 10 would rule the point out.
    EXPECT_TRUE(MakeSurface({{{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}}}).GetBounds().empty()) << "a polygon without area";
    std::vector<EnvParamPolygon> skewed = MakePolygons({{{{0, 0, 0}, {10, 0, 0}, {0, 0, 10}}}});
    ASSERT_EQ(EnvParamSurface(skewed).GetBounds().size(), 2u);
    // The true step is (0, 0, -10). Doubling it keeps its direction, so the side tests still give
    // the same signs and (2, 0, 2) stays inside.
    skewed[0].edges[2] = {0, 0, -20};
    const EnvParamSurface skewedSurface(std::move(skewed));
    EXPECT_TRUE(skewedSurface.GetBounds().empty()) << "an edge that is not the step to the next vertex";
    EXPECT_TRUE(skewedSurface.Contains({2, 0, 2})) << "and its polygons are still searched";
    EXPECT_TRUE(MakeSurface({}).GetBounds().empty());
}

TEST_F(EnvironmentTest, TheNearestLampsAreListedInOrder) {
    std::vector<StreetLamp> lamps;
    for (int i = 0; i < 33; ++i) {
        // Since 7 and 33 share no factor, i * 7 % 33 gives each of 0 to 32 once, but out of order:
        // 0, 7, 14, 21, 28, 2 and so on. Sorted order in the answer therefore cannot come from the
        // file.
        lamps.push_back({.position = {static_cast<float>(i * 7 % 33), 0, 0}});
    }
    WriteRecords("data/Effect/StreetLamp/TKYN/light_pos_sect20.bin", lamps, "x");
    IsLoading();
    StreetLampManager::Initialize();
    StreetLampManager::IsLoading();

    const StreetLampList list = StreetLampManager::GetNearLamps({}, 2);
    // One lamp more is written than the list holds; the farthest, at x = 32, is the one left out.
    ASSERT_EQ(list.count, 32);
    for (int i = 0; i < list.count; ++i) {
        EXPECT_EQ(list.lamps[i].position.x, i);
        EXPECT_EQ(list.distances[i], i);
    }
    // From x = -999 the lamp at 0 is 999 away and the next is 1000 away, so the reach ends between
    // the two.
    EXPECT_EQ(StreetLampManager::GetNearLamps({-999, 0, 0}, 2).count, 1);
    // Section 1 exists but has no lamp file; the other three numbers are outside the plan's
    // sections 1 and 2.
    for (const int section : {-1, 0, 1, 3}) {
        EXPECT_EQ(StreetLampManager::GetNearLamps({}, section).count, 0);
    }
}

TEST_F(EnvironmentTest, AFollowerTakesItsBranchWherePathsMeet) {
    const auto line = [](qoVector3 from, qoVector3 step) {
        std::vector<qoVector3> points;
        for (int i = 0; i <= 30; ++i) {
            points.push_back(from + step * static_cast<float>(i));
        }
        return points;
    };
    // Path 0 runs down to the origin, path 1 starts there and path 2 ends there, so path 2 can
    // only be followed backwards from the fork. The 0.09 by which path 1 misses the origin must
    // still count as meeting.
    WriteRecords("data/Course/CoursePath/TKY/a.bin", line({0, 0, 300}, {0, 0, -10}), "x");
    WriteRecords("data/Course/CoursePath/TKY/b.bin", line({0.09f, 0, 0}, {4, 0, -10}));
    WriteRecords("data/Course/CoursePath/TKY/c.bin", line({-120, 0, -300}, {4, 0, 10}));
    CoursePathManager::Initialize();
    CoursePathManager::IsLoading();

    EXPECT_EQ(CoursePathManager::GetJunctionNum(), 4) << "the fork, and three dead ends";
    EXPECT_EQ(CoursePathManager::GetNextPoint({0}, 30).size(), 2u);
    EXPECT_TRUE(CoursePathManager::GetPrevPoint({0}, 0).empty());
    for (const auto& [branch, walk] :
         {std::pair{PathFollower::kLeft, PathEnd{2, PathEnd::kBack}}, {PathFollower::kRight, {1}}}) {
        PathFollower follower;
        follower.Start({0}, 0, branch);
        int lastStepOnFirst = 0;
        // 250 advances of 2 make 500 units: the 300 of the first path and some 200 of the branch's
        // 323, where x is about 74 to one side.
        for (int frame = 0; frame < 250; ++frame) {
            follower.Advance(2.0f);
            if (follower.GetWalk() == PathEnd{0}) {
                lastStepOnFirst = follower.GetStep();
            }
        }
        EXPECT_EQ(lastStepOnFirst, 27) << "it goes on to the next path with two points of its own left to aim at";
        EXPECT_EQ(follower.GetWalk(), walk);
        EXPECT_GT(std::abs(follower.GetPosition().x), 50.0f);
    }
}

class CourseScriptTest : public test::SystemFixture {};

TEST_F(CourseScriptTest, AStartUpFileWithoutTheListOfScriptsLoadsNothingFurther) {
    test::WriteFile("data/Course/Info/Startup.lua", "COURSE_DATA_PATH = 'data/Course/'\n");
    CourseLua script;
    // Starts as true so that only an answer from load() can make it false. The absence of
    // "addOpen" in the log then shows that no further script was tried.
    bool loaded = true;
    const std::string log = test::CaptureLog([&] { loaded = script.load(); });
    EXPECT_FALSE(loaded);
    EXPECT_NE(log.find("failed call lua function GetStartupFiles(0)"), std::string::npos) << log;
    EXPECT_EQ(log.find("addOpen"), std::string::npos) << log;
    EXPECT_EQ(script.getSectionMember(), 0);
}

}  // namespace
