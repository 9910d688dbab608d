/*
 * Checks lookups along an area, the kinds of route that join areas, the tracker that turns a
 * distance into a place on the road and back, and the scenery built on them. Routes are walked
 * with a cursor, which Locate and the step methods move on from wherever the last call left it, so
 * the order of calls within a test matters. The tracker tests share a fixture placed at the start
 * of a loop; one of them swaps in another route.
 */
#include "Vorna/Course/rkAreaLookup.h"
#include "Vorna/Course/rkCourseTracker.h"
#include "Vorna/Scenery/rkBackgroundTraffic.h"
#include "Vorna/Scenery/rkCourseEdgeMesh.h"
#include "tests/Vorna/RaceTest.h"

namespace rk {
namespace {

const SArea& Area(const char* name) {
    return *GetAreaById(rkFindArea(name));
}

TEST(AreaLookup, ZonesMarkersAndRanges) {
    // These tables end with a row at 20000 that the counts below leave out: `strip` has three rows
    // and a count of 2. The closing row gives the last real one an end.
    const SLateralZone strip[] = {{0, 4000, 4200, 0}, {9000, 4000, 4200, 1}, {20000}};
    const SLateralZone noStrip[] = {{0, 0, 0, 1}, {20000}};
    const SMarkerPoint markers[] = {{10000}, {20000}};
    const SValueRange flags[] = {{1000, 2000, kNoTrafficFlag}, {5000, 6000, kTunnelFlag}, {20000}};
    const SKindRange arrows[] = {{0, 5000, EArrow::GreenRight, ESide::Right}, {0, 8000, EArrow::Caution}, {20000}};
    const SMark marks[] = {{0, 3, 10}, {10000, 0, 20}, {20000}};
    SArea area;
    area.lateralZones = {{{strip, 2}, {noStrip, 1}}};
    area.markers = {markers, 1};
    area.flagRanges = {flags, 2};
    area.kindRanges = {arrows, 2};
    area.marks = {marks, 2};

    // Ticks come in either direction of travel: 3001 to 2999 goes back, 5999 to 6001 forward. The
    // same crossing of 6000 gives none with 3000 as the last argument, and 12000 falls in the row
    // from 9000 on, which gives none either.
    EXPECT_EQ(GetZoneTick(area, 3001, 2999, 3100), 1);
    EXPECT_EQ(GetZoneTick(area, 5999, 6001, 5100), 2);
    EXPECT_EQ(GetZoneTick(area, 6001, 5999, 3000), 0);
    EXPECT_EQ(GetZoneTick(area, 12001, 11999, 4100), 0);
    // Crossing the marker at 10000 itself is no pass. One is reported between 8500 and 8700, and
    // another, with a different number, between 11300 and 11500.
    EXPECT_EQ(GetMarkerPass(area, 8700, 8500), 1);
    EXPECT_EQ(GetMarkerPass(area, 10100, 9900), 0);
    EXPECT_EQ(GetMarkerPass(area, 11500, 11300), 2);
    EXPECT_FALSE(IsFlagBit0Clear(area, 1500));
    // A range excludes its end, so 2000 is already outside 1000 to 2000.
    EXPECT_TRUE(IsFlagBit0Clear(area, 2000));
    EXPECT_FALSE(IsFlagBit1Clear(area, 5500));
    // The first row that fits wins. On the right that is GreenRight; on the left it is passed over
    // and Caution, which names no side, applies until 8000.
    EXPECT_EQ(FindKindRange(area, 100, ESide::Right), EArrow::GreenRight);
    EXPECT_EQ(FindKindRange(area, 100, ESide::Left), EArrow::Caution);
    EXPECT_EQ(FindKindRange(area, 9000, ESide::Left), EArrow::None);
    // Halfway between the marks at 0 and 10000 the value is halfway between 10 and 20. The kind is
    // not blended: at 15000 it is that of the mark at 10000.
    EXPECT_EQ(GetMark(area, 5000).value, 15.0f);
    EXPECT_EQ(GetMark(area, 15000).kind, 0);
}

TEST(AreaLookup, TheVergeRisesUpToTheLastSection) {
    const SArea& pass = Area("HkFor");
    const float edge = pass.sections[0].right;
    // The second position is 1 short of the end, so the search must settle on the last section
    // without running past it.
    for (const float az : {5000.0f, pass.length - 1.0f}) {
        EXPECT_EQ(FindEdgeZoneKind(pass, az, 0.0f), 0);
        EXPECT_EQ(FindEdgeZoneKind(pass, az, edge - 200), 1);
        EXPECT_NEAR(FindEdgeZoneHeight(pass, az, -edge + 200), 20.0f, 0.1f);
    }
}

TEST(Route, AStraightRouteGrowsFromItsSeed) {
    const SArea& start = Area("TkC1_In");
    CAreaProcessorStraight route;
    CAreaProcessorStraight other;
    route.InitFromArea(start, 7);
    other.InitFromArea(start, 7);
    EXPECT_TRUE(std::ranges::equal(route.GetRoute(), other.GetRoute()));
    other.InitFromArea(start, 0x9e3779b9);
    EXPECT_FALSE(std::ranges::equal(route.GetRoute(), other.GetRoute()));
    // The generator's first number from seed 0 is 0.236, which takes the right branch.
    other.InitFromArea(start, 0);
    // The start is entry 1 of the route, with the area before it as entry 0, so entry 2 is the
    // first that the seed chooses.
    EXPECT_EQ(other.GetRoute()[2], start.next[kRightBranch]);
    ASSERT_EQ(route.GetRoute().size(), 95u);

    SAreaCursor cursor;
    EXPECT_EQ(route.Locate(cursor, start, start.length + 500), 500.0f);
    EXPECT_EQ(cursor.index, 2);
    cursor = {};
    // A distance beyond the whole route stops in the last of the 95 areas, index 94, at position
    // 0.
    EXPECT_EQ(route.Locate(cursor, start, 1e12f), 0.0f);
    EXPECT_EQ(cursor.index, 94);
    EXPECT_EQ(route.GetRouteOdo({&start, 5}), start.prev[0]->length + 5);

    // Before entry 0 the walk continues along the area's own first predecessor, and the index goes
    // negative.
    cursor = {route.GetRoute()[0], 0};
    route.StepBack(cursor);
    EXPECT_EQ(cursor.index, -1);
    EXPECT_EQ(cursor.area, route.GetRoute()[0]->prev[0]);
}

TEST(Route, LoopsAndOneWayRoutesWalkBothWays) {
    CAreaProcessorLoop loop;
    loop.Init(GetStage(rkFindStage("TA_HakoneFor")).areas);
    SAreaCursor cursor;
    // A position of -1000 wraps round to the last of the four areas, 1000 short of its end.
    EXPECT_EQ(loop.Locate(cursor, Area("HkFor"), -1000), Area("HkBackToFor").length - 1000);
    EXPECT_EQ(cursor.index, 3);
    EXPECT_EQ(loop.GetNextArea(cursor), &Area("HkFor"));

    const SArea& fork = Area("OsTonbori");
    for (const int side : {kLeftBranch, kRightBranch}) {
        // The sum is rounded to a float before it is taken apart again, hence the tolerance of 1.
        EXPECT_NEAR(CAreaProcessorUniDirectional(side).Locate(cursor, fork, fork.length + 50000), 50000, 1);
        EXPECT_EQ(cursor.area, fork.next[side]);
    }
}

TEST(Route, AJunctionRouteEndsAtTheOpenFork) {
    const SArea& start = Area("OsHorie");
    const SArea& fork = Area("OsDojima");
    CAreaProcessorJunction route;
    route.Init(start);
    SAreaCursor cursor;
    // The distance runs past the open fork, so Locate gives up and returns a place 10 short of the
    // end of the area it was asked from.
    EXPECT_EQ(route.Locate(cursor, start, 1e9f), start.length - 10);
    // The fork is the third area, so the way to its branch point is two whole areas and the fork's
    // length less 170000, added to the 100 passed in.
    EXPECT_FLOAT_EQ(route.GetBranchPointOdo(cursor, 100),
                    100 + start.length + Area("OsAwaza").length + fork.length - 170000);

    // The fork is two steps away; the remaining steps find no next area and must leave the cursor
    // where it is.
    for (int i = 0; i < 9; ++i) {
        route.StepForward(cursor);
    }
    EXPECT_EQ(cursor.area, &fork);
    EXPECT_EQ(route.GetNextAreaInRoute(cursor), nullptr);
    // One unit before the branch point the choice is not yet taken and the route stays open; at
    // the point itself it is fixed.
    route.Update(cursor.index, fork.branchPointAz - 1, 1);
    EXPECT_EQ(route.GetNextAreaInRoute(cursor), nullptr);
    route.Update(cursor.index, fork.branchPointAz, 1);
    EXPECT_EQ(route.GetNextAreaInRoute(cursor), &Area("OsChuo"));
    EXPECT_STREQ(rkGetGuideName(GetJunctionGuideIds(route, cursor).eAhead), "OsHonmachi_Entrance");
    EXPECT_STREQ(rkGetGuideName(GetJunctionGuideIds(route, cursor).eBehind), "OsChuo_Exit");

    // Thirty steps lead back well beyond the start, and from each new place the next area must be
    // the one just left.
    for (int i = 0; i < 30; ++i) {
        const SArea* left = cursor.area;
        route.StepBack(cursor);
        EXPECT_THAT(cursor.area->next, testing::Contains(left));
        EXPECT_EQ(route.GetNextArea(cursor), left);
    }

    route.Init(Area("HkFor"));
    SRoadPoints arrow;
    EXPECT_EQ(route.GetRoute().size(), 96u);
    // No open fork lies ahead on this course, and the largest float stands for "none".
    EXPECT_EQ(route.GetGuidePointOdo(cursor, 0), kFloatMax);
    EXPECT_FALSE(route.GetJunctionArrow(arrow));
}

TEST(Route, AFreeRunKeepsItsChoiceAndRetracesItsWay) {
    const SArea& fork = Area("OsTonbori");
    // The route is const, as the choice made below is kept in the cursor.
    const CAreaProcessorFreeRun route;
    SAreaCursor cursor;
    EXPECT_EQ(route.Locate(cursor, fork, 10000), 153000.0f);
    EXPECT_EQ(route.GetNextAreaInRoute(cursor), nullptr);
    route.UpdateChoice(cursor, fork.length - 149000, 1);
    // The first call has already settled the side, so the opposite wish 49000 further on changes
    // nothing.
    route.UpdateChoice(cursor, fork.length - 100000, -1);
    route.StepForward(cursor);
    EXPECT_EQ(cursor.area, &Area("OsNanba"));
    route.StepForward(cursor);
    route.StepBack(cursor);
    EXPECT_EQ(cursor.area, &Area("OsNanba"));
}

class Tracker : public testing::Test {
protected:
    Tracker() {
        m_route.Init(GetStage(rkFindStage("TA_C1Out")).areas);
        m_tracker.SetProcessor(&m_route);
        m_tracker.Place(Area("TkC1_Out"), 0.0f, 0.0f);
    }

    // Declared before the tracker, which is given its address, so it is destroyed after it.
    CAreaProcessorLoop m_route;
    CCourseTracker m_tracker;
};

TEST_F(Tracker, CourseAndWorldPositionsAgreeForALapAndBack) {
    // The follower is moved by world points alone, so its distance and sideways position are
    // worked out from geometry and can be checked against the values put in.
    CCourseTracker follower = m_tracker;
    const auto moveTo = [&](float odo) {
        const float px = 4000.0f * std::sin(odo * 1e-5f);
        m_tracker.SetOdoPx(odo, px);
        follower.SetWorldPoint(m_tracker.GetWorldPoint());
        ASSERT_NEAR(follower.GetOdo(), odo, 25.0f);
        ASSERT_NEAR(follower.GetPx(), px, 5.0f);
        ASSERT_NEAR(follower.GetHeightUnder(m_tracker.GetWorldPoint()), m_tracker.GetRoadHeight(), 3.0f);
        ASSERT_GT(m_tracker.GetSurfaceNormal().y, 0.99f);
        ASSERT_GT(Dot(ToPlane(-m_tracker.GetRoadMatrix().z), m_tracker.GetRoadDirection()), 0.99f);
    };
    // A lap plus 50 steps, 350000 more, so that the seam of the loop is crossed on the way out and
    // again on the way back.
    const int steps = static_cast<int>(m_route.GetRouteLength() / 7000) + 50;
    // A failed ASSERT leaves the lambda but not this loop, so HasFailure has to end it.
    for (int i = 0; i < 2 * steps && !HasFailure(); ++i) {
        moveTo(7000.0f * static_cast<float>(i < steps ? i : 2 * steps - i));
    }
    EXPECT_EQ(m_tracker.GetCursor().index, 0);
}

TEST_F(Tracker, WallsPushBackOntoTheRoad) {
    m_tracker.Place(Area("TkC1_Out"), 2000000.0f, 0.0f);
    const Vec2 right = m_tracker.GetLateral();
    EXPECT_FALSE(m_tracker.CheckWall(m_tracker.GetWorldPoint()));
    for (const float side : {-1.0f, 1.0f}) {
        const float edge = side < 0 ? m_tracker.GetLeftEdge() : m_tracker.GetRightEdge();
        // The point lies 500 outside the edge, and the push must bring it back by just that:
        // beyond the right edge it is -500 along `right`.
        const auto contact = m_tracker.CheckWall(m_tracker.GetWorldPoint() + right * (edge + side * 500));
        ASSERT_TRUE(contact);
        EXPECT_NEAR(Dot(contact->push, right), -side * 500, 5.0f);
        EXPECT_NEAR(Dot(contact->normal, right), -side, 0.01f);
    }
}

TEST_F(Tracker, AClockwiseLapTurnsRightOnce) {
    float turned = 0.0f;
    for (float ahead = 0.0f; ahead < m_route.GetRouteLength(); ahead += 20000.0f) {
        // Curvature times distance is the angle turned. Windows of 20000 laid end to end add up to
        // the whole lap, one full turn, and a right turn counts as negative.
        turned += m_tracker.GetCurvature(ahead, 20000.0f) * 20000.0f;
    }
    EXPECT_NEAR(turned, -2.0f * kPi, 0.1f);
}

TEST_F(Tracker, QueriesStopAtAnOpenFork) {
    CAreaProcessorJunction open;
    const SArea& fork = Area("TkC1_In");
    open.Init(fork);
    m_tracker.SetProcessor(&open);
    m_tracker.Place(fork, 1000.0f, 0.0f);
    // Ahead, the open fork has no next area, so the place is held at its end. Behind, the walk
    // goes on into earlier areas.
    EXPECT_EQ(m_tracker.LocateOdo(1e9f).az, fork.length);
    EXPECT_EQ(m_tracker.LocateOdo(-fork.prev[0]->length - 1000.0f).area, fork.prev[0]->prev[0]);
    EXPECT_EQ(m_tracker.StepPoints(5000).section, fork.sections.count);
    // Area ids start at 1, which leaves 0 to mean none.
    EXPECT_EQ(m_tracker.GetNextAreaId(), 0);
}

TEST_F(Tracker, TheEdgeMeshSurroundsItAndNeverOverflows) {
    CCourseEdgeMesh mesh;
    mesh.Build(m_tracker);
    EXPECT_EQ(mesh.GetRoad().size(), 88u);
    EXPECT_EQ(mesh.GetWalls().size(), 176u);
    // Entry 24 is the first section of the tracker's own area, so the 24 before it cover the road
    // behind the start.
    EXPECT_EQ(mesh.GetRoad()[24].position[0], GetSectionLeft(m_tracker.GetArea().sections[0]) * kToDisplay);
    EXPECT_NEAR(mesh.GetWalls()[0].position[2].y - mesh.GetWalls()[0].position[1].y, 9.0f, 1e-3f);

    // Near the end of the area more sections are in reach. The same mesh is built again and must
    // replace its contents rather than add to them.
    m_tracker.Place(Area("TkC1_Out"), Area("TkC1_Out").length - 1000, 0.0f);
    mesh.Build(m_tracker);
    EXPECT_EQ(mesh.GetRoad().size(), 100u);
    EXPECT_EQ(mesh.GetWalls().size(), 200u);
}

TEST(BackgroundTraffic, ComesTheOtherWayBesideTheRoad) {
    const SArea& road = Area("KgAirport_In");
    Traffic traffic;
    std::set<int> types;
    float furthestAhead = 0.0f;
    float furthestBehind = 0.0f;
    for (float az = 1e6f; az < 5e6f; az += 1200.0f) {
        traffic.Step(Traffic::GetReferenceBeside(road, az));
        const SSection& here = road.sections[FindSection(road, az)];
        SBackgroundCar car;
        for (int slot = 0; slot < Traffic::kSlotCount; ++slot) {
            if (traffic.GetSlot(slot, car)) {
                // The matrix is in display units, so it is scaled back before it is compared with
                // the course.
                const Vec2 offset = ToPlane(car.matrix.t / kToDisplay) - here.centre;
                // Crossing the lateral with the offset gives the distance along the road, positive
                // ahead, and with a car's z axis it gives the heading: near -1 is oncoming.
                furthestAhead = std::max(furthestAhead, Cross(here.lateral, offset));
                furthestBehind = std::min(furthestBehind, Cross(here.lateral, offset));
                ASSERT_GT(Length(offset), here.right);
                ASSERT_LT(Cross(here.lateral, ToPlane(car.matrix.z)), -0.95f);
                ASSERT_GT(car.matrix.y.y, 0.99f);
                types.insert(car.eCarType);
            }
        }
    }
    EXPECT_NEAR(furthestAhead, 250000.0f, 30000.0f);
    EXPECT_NEAR(furthestBehind, -100000.0f, 30000.0f);
    EXPECT_EQ(types.size(), 5u);

    SBackgroundCar car;
    // This place has no road to carry traffic, so the slots filled by the drive must be empty. The
    // loop also asks for one slot below the range and one above, which must be refused.
    traffic.Step({kBattleStage, 0.0f});
    for (int slot = -1; slot <= Traffic::kSlotCount; ++slot) {
        EXPECT_FALSE(traffic.GetSlot(slot, car));
    }
}

}  // namespace
}  // namespace rk
