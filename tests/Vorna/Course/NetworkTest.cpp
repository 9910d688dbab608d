// The built-in network against the figures that ghost files, menus and titles rely on, and against plain drivability.
#include "tools/Course/Network.h"

#include "Vorna/Course/rkAreaLookup.h"
#include "Vorna/Course/rkCourse.h"
#include "tests/Vorna/RaceTest.h"
#include "tools/Course/Survey.h"

namespace rk {
namespace {

using testing::ElementsAre;

// Lists the areas in driving order and keeps repeats, so a stage that passes an area twice, as
// TA_Osaka does with 4, shows it twice.
std::vector<int> AreasOf(const char* stage) {
    std::vector<int> ids;
    for (const SArea* area : GetStage(rkFindStage(stage)).areas) {
        ids.push_back(area->id);
    }
    return ids;
}

TEST(Network, HasTheFixedLengthsRoutesAndRamps) {
    const std::pair<int, float> lengths[] = {
        {1, 2724683.25f},   {9, 4394066.5f},    {43, 8187002.0f},   {44, 8144703.0f},
        {45, 1220252.875f}, {46, 1002755.0f},   {47, 383998.5f},    {48, 553200.375f},
        {55, 533358.375f},  {56, 555874.5f},    {63, 2512852.125f}, {64, 2700500.625f},
        {85, 7673978.0f},   {89, 876632.8125f}, {91, 13108156.0f},  {134, 582842752.0f},
    };
    for (const auto& [area, length] : lengths) {
        // Compared exactly, not nearly: a change to the course that shifts one of these lengths by
        // a single float step fails here.
        EXPECT_EQ(rkGetAreaLength(area), length) << area;
    }
    // This area has just a lower bound, so it may grow but not shrink below it.
    EXPECT_GT(rkGetAreaLength(53), 1854000.0f);

    EXPECT_THAT(AreasOf("Series01"), ElementsAre(23, 21, 27, 19, 13, 84, 39, 71));
    EXPECT_THAT(AreasOf("TA_Osaka"), ElementsAre(4, 6, 7, 8, 1, 3, 4, 5, 7, 8, 1, 2, 1, 3));
    EXPECT_THAT(AreasOf("TA_HakoneFor"), ElementsAre(85, 86, 87, 88));
    EXPECT_THAT(AreasOf("TA_Nagoya"), ElementsAre(89, 90));
    EXPECT_THAT(AreasOf("TA_Fukuoka"), ElementsAre(93, 94, 91, 92));
    EXPECT_THAT(AreasOf("Test"), ElementsAre(134));
    EXPECT_EQ(rkGetStageLength(kBattleStage), 0.0f);

    const std::tuple<int, int, float> ramps[] = {{1, 4, 5000.0f},     {2, 43, 314748.06f}, {30, 88, 380000.0f},
                                                 {31, 86, 390000.0f}, {46, 52, 15000.0f},  {49, 118, 100000.0f}};
    for (const auto& [ramp, area, az] : ramps) {
        EXPECT_EQ(std::pair(rkGetRampArea(ramp), rkGetRampAZ(ramp)), std::pair(area, az)) << ramp;
    }
    EXPECT_THAT(GetRamp(30).startOffsets, ElementsAre(3470, 0, 600, 0));
}

TEST(Network, ForksAreThoseThatTheJunctionSelectorKnows) {
    std::set<std::pair<int, int>> forks;
    for (int id = 1; id < kAreaCount; ++id) {
        const SArea& area = *GetAreaById(id);
        if (area.Forks() && area.region != ERegion::Western) {
            // The order within a pair counts, next[0] before next[1], so swapped branches are
            // noticed. Areas that fork into the same pair make one entry.
            forks.emplace(area.next[0]->id, area.next[1]->id);
        }
    }
    EXPECT_EQ(forks, (std::set<std::pair<int, int>>{
                         {58, 57}, {62, 61}, {59, 60}, {68, 67}, {65, 66}, {69, 70}, {78, 81}, {41, 42}, {38, 37},
                         {40, 39}, {74, 73}, {75, 84}, {16, 20}, {15, 9},  {35, 36}, {33, 34}, {32, 31}, {30, 29},
                         {28, 27}, {26, 25}, {46, 52}, {63, 50}, {51, 49}, {53, 64}, {3, 2},   {6, 5}}));
}

TEST(Network, StagesHaveTheirKindsAndJoinUp) {
    // The numbers are stage ids less 2, matching the `id - 2` below: the 3 stands for stage 5.
    const std::set<int> loopSeries{3, 5, 7, 19, 36, 42, 43, 44, 46, 51, 54, 55, 84, 86, 104, 105, 107};
    for (int id = rkFindStage("Series01"); id < kStageCount; ++id) {
        const SStage& stage = GetStage(id);
        const std::string name = rkGetStageName(id);
        if (id >= kTargetStage && id <= kFreeStage) {
            continue;
        }
        // Below the first time attack the set decides; from there on a stage is a loop unless it
        // is TA_KanagawaAll.
        const bool isLoop = id < kFirstTimeAttackStage ? loopSeries.contains(id - 2) : name != "TA_KanagawaAll";
        EXPECT_EQ(stage.kind, isLoop ? EStageKind::Loop : EStageKind::Series) << name;
        EXPECT_EQ(stage.areas.empty(), name.starts_with("Story_RESERVED")) << name;
        // A loop starts at 0, which compares its first area with its last and so tests the closing
        // joint. A series starts at 1, as nothing comes before its first area. An empty stage
        // skips the loop.
        for (std::size_t i = isLoop ? 0 : 1; i < stage.areas.size(); ++i) {
            const SArea* before = i > 0 ? stage.areas[i - 1] : stage.areas.back();
            EXPECT_THAT(before->next, testing::Contains(stage.areas[i])) << name;
        }
        if (name.starts_with("TA_")) {
            EXPECT_THAT(stage.areas, testing::Contains(GetAreaById(rkGetRampArea(stage.startRamp)))) << name;
        }
    }
}

TEST(Network, AreasJoinWithoutAKink) {
    for (int id = 1; id < kAreaCount; ++id) {
        const SArea& area = *GetAreaById(id);
        // The table holds one section more than `count`: the entry at `count` closes the area, and
        // its az must equal the length.
        const SSection& end = area.sections[area.sections.count];
        const SSection& beforeEnd = area.sections[area.sections.count - 1];
        EXPECT_EQ(end.az, area.length);
        for (const SArea* next : area.next) {
            if (next == nullptr) {
                continue;
            }
            SCOPED_TRACE(std::string(rkGetAreaName(id)) + " to " + rkGetAreaName(next->id));
            // Links have to be entered on both sides, or walking back along a route would lose its
            // way.
            EXPECT_THAT(next->prev, testing::Contains(&area));
            EXPECT_LT(Length(GetSectionLeft(end) - GetSectionLeft(next->sections[0])), 5.0f);
            EXPECT_LT(Length(GetSectionRight(end) - GetSectionRight(next->sections[0])), 5.0f);
            // Compares the rise over the last section with the rise over the first section of the
            // next area: 300 before the joint allows 200 to 400 after it.
            EXPECT_NEAR(end.height - beforeEnd.height, next->sections[1].height - end.height, 100.0f);
        }
        if (area.Forks()) {
            // By section 18 the right branch must lie more than 3000 to the right of the left one,
            // measured along the left one's own lateral.
            const SSection& left = area.next[0]->sections[18];
            EXPECT_GT(Dot(area.next[1]->sections[18].centre - left.centre, left.lateral), 3000.0f) << id;
        }
    }
}

TEST(Network, NoBendOrCrestIsTooSharp) {
    // Builds the network again from the description files, because the extremes are measured on
    // the builder's own areas and not on the game's tables.
    const course::Network network = course::BuildNetwork(course::ReadDescription(test::SourcePath("content/course")));
    // Area ids start at 1, so entry 0 is passed over.
    for (const course::Area& area : std::span(network.areas).subspan(1)) {
        const bool isMountain = area.region == ERegion::Hakone;
        const course::Extremes extremes = course::MeasureExtremes(area);
        SCOPED_TRACE(rkGetAreaName(area.id));
        // For bends and crests a larger figure is gentler, so these are lower limits, and the
        // mountain region is allowed tighter ones. Grade is an upper limit of 8 in 100.
        EXPECT_GT(extremes.tightestBend, isMountain ? 50.0 : 100.0);
        EXPECT_GT(extremes.tightestCrest, isMountain ? 1000.0 : 2500.0);
        EXPECT_LT(extremes.steepestGrade, 0.08);
    }
}

// Ends in a space so that further text can be appended. Alone it is an incomplete network, which
// the first case of the error test uses.
constexpr const char* kRing = "region Nagoya road NgMarunouchi through 0,0 1000,0 ";

course::Network Build(const std::string& text) {
    course::Description description;
    course::ParseDescription(text, description);
    return course::BuildNetwork(description);
}

TEST(CourseBuilder, BridgesARoadThatCrossesAnother) {
    // The second road leaves the first and returns to it, which gives both a road to follow and so
    // makes the description complete. On its way from 500,700 to 500,-700 it cuts the first.
    const course::Network network = Build(std::string(kRing) +
                                          "road NgHigashikataha from NgMarunouchi to NgMarunouchi through "
                                          "1500,0 1500,700 500,700 500,-700 -500,-700 -500,0");
    const auto heightAtCrossing = [&](int area) {
        // Finds the section nearest to the crossing and returns its height. The text's 500,0 is
        // Point{0, 500} here.
        return std::ranges::min(network.areas[area].sections, {},
                                [](const course::Section& section) {
                                    return Length(section.pose.position - course::Point{0, 500});
                                })
            .height;
    };
    // The absolute value accepts either road as the one on top.
    EXPECT_GT(std::abs(heightAtCrossing(90) - heightAtCrossing(89)), 6.0);
}

TEST(CourseBuilder, SaysWhatIsWrongWithADescription) {
    // Each message is matched as a part of the error text. The second case asks for a length of
    // 2000 between points 1000 apart; the fourth is split over two lines to show that the reported
    // line number is counted.
    const std::pair<std::string, const char*> cases[] = {
        {kRing, "NgMarunouchi: needs one or two roads"},
        {"road NgMarunouchi 2000 through 0,0 1000,0", "does not fit"},
        {"road NgMarunouchi from FkEast through 0,0 1000,0", "FkEast: is used before it is laid"},
        {"region Metro\nfork Nowhere", "line 2: expected an area at Nowhere"},
    };
    for (const auto& [text, message] : cases) {
        // The matcher calls the lambda itself; calling Build directly would throw before it could
        // look.
        EXPECT_THAT([&] { Build(text); }, testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(message)));
    }
}

}  // namespace
}  // namespace rk
