/*
 * Turns a description's roads into curves, cuts these into areas, and samples each area into
 * sections. All links between areas are made first, then the roads are laid in the order of the
 * description, and last the links of each area are sorted. A road that leaves or joins another
 * borrows control points from the other's curve, so that other road must have been laid before it.
 * Positions and curves are shared through the list of laid carriageways and a table of places by
 * area id.
 */
#include "tools/Course/Alignment.h"

#include "Vorna/Base/rkRandom.h"
#include "Vorna/Interface/rkNameTables.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace course {
namespace {

constexpr double kMedian = 4.0;           ///< Between the two directions of a road.
constexpr double kStraightChance = 0.25;  ///< That a generated bend is left out.
constexpr double kGentlestBend = 0.35;    ///< Share of the full sway.
// Each round halves the interval, so a sway of 100 is settled to about 0.000006.
constexpr int kFitRounds = 24;
// Also more than the 270 that the last splay point reaches ahead.
constexpr double kShortestArea = 320.0;  ///< Leaves room to decide a fork.
constexpr double kSideProbe = 200.0;     ///< How far before a merge its roads are told apart.

/// The control points with which a branch leaves the road: how far ahead, and how far aside.
struct Splay {
    double ahead;
    double aside;
};
constexpr double kLeadIn = 70.0;
// The left branch of a fork thus passes 8 to the left of the followed road after 160, and 24 to
// the left after 270.
constexpr Splay kSplay[] = {{160.0, 8.0}, {270.0, 24.0}};

/// The waypoints with bends between them. The same seed gives the same bends at any sway.
std::vector<Point> Meander(const Road& road, double sway) {
    if (road.bendSpacing <= 0.0) {
        return road.waypoints;
    }
    // Two numbers are drawn for each step, whatever comes of them, so changing the sway scales the
    // bends without reshuffling them. The fit in CentreControls relies on this.
    rk::CRandom random(static_cast<std::uint32_t>(road.forward.pieces.front().area));
    std::vector<Point> points;
    std::vector<Point> swings;
    double side = 1.0;
    for (std::size_t i = 0; i + 1 < road.waypoints.size(); ++i) {
        const Point leg = road.waypoints[i + 1] - road.waypoints[i];
        // Rounds to whole steps: a leg of 1000 with a spacing of 300 gets three of about 333. Even
        // a short leg keeps one, so its waypoint is not lost.
        const int steps = std::max(1, static_cast<int>(std::lround(Length(leg) / road.bendSpacing)));
        for (int step = 0; step < steps; ++step) {
            const double share = std::lerp(kGentlestBend, 1.0, static_cast<double>(random.Uniform()));
            // The first step of a leg is the waypoint itself, which stays where it was put. The
            // draw stands before that test so that it always takes place; swapping them would
            // change the later bends.
            const bool isStraight = random.Uniform() < kStraightChance || step == 0;
            // The side flips at real bends only, so a straight step does not put two bends on the
            // same side in a row.
            side = isStraight ? side : -side;
            points.push_back(road.waypoints[i] + leg * (static_cast<double>(step) / steps));
            swings.push_back(RightOf(Unit(leg)) * (isStraight ? 0.0 : side * share * sway));
        }
    }
    // The ends keep the direction that their waypoints give them.
    for (std::size_t i = 2; i + 1 < points.size(); ++i) {
        points[i] = points[i] + swings[i];
    }
    points.push_back(road.waypoints.back());
    return points;
}

// Finds by bisection the sway at which the centre line gets the wanted length. A road without a
// length uses its given sway as it is.
std::vector<Point> CentreControls(const Road& road) {
    if (road.length <= 0.0 || road.isCircle) {
        return Meander(road, road.bendSway);
    }
    double low = 0.0;
    double high = road.bendSway;
    const auto isShort = [&](double sway) { return Curve::Spline(Meander(road, sway)).Length() < road.length; };
    // Bisection needs a road that is too short without sway and long enough with all of it.
    if (!isShort(low) || isShort(high)) {
        FailAt(road.forward.pieces.front().area, "no sway up to the given one makes its road that long");
    }
    // Throughout, the low sway gives too short a road and the high one does not. Returning the
    // high one makes the result at least as long as asked.
    for (int round = 0; round < kFitRounds; ++round) {
        const double middle = (low + high) / 2.0;
        (isShort(middle) ? low : high) = middle;
    }
    return Meander(road, high);
}

/// Traffic keeps to the left.
std::vector<Point> LeftCarriageway(const std::vector<Point>& centre, const Road& road) {
    // From the middle of the road to the middle of one carriageway: half the median, half the
    // lanes, and the shoulder. Two lanes without a shoulder give one lane width plus 2.
    const double offset = (road.lanes * kLaneWidth + kMedian) / 2.0 + road.shoulder;
    std::vector<Point> shifted;
    for (std::size_t i = 0; i < centre.size(); ++i) {
        // The first point has no leg before it and the last none after it, so each uses its one
        // leg for both directions.
        const Point in = Unit(i > 0 ? centre[i] - centre[i - 1] : centre[1] - centre[0]);
        const Point out = i + 1 < centre.size() ? Unit(centre[i + 1] - centre[i]) : in;
        const Point mitre = Unit(in + out);
        // Dividing by the cosine of half the turn keeps the full offset from both legs. At a right
        // angle the point moves 1.41 times the offset.
        shifted.push_back(centre[i] - RightOf(mitre) * (offset / Dot(mitre, in)));
    }
    return shifted;
}

// Made for a single run, since LayAll moves the result out. It keeps references, so the
// description and the area table must outlive it.
class Surveyor {
public:
    Surveyor(const Description& description, AreaTable& areas)
        : m_description(description), m_areas(areas), m_places(areas.size()) {}

    std::vector<LaidCarriageway> LayAll() {
        // Links come before any laying because MergeSide counts the roads that enter an area,
        // including those not laid yet.
        for (const Road& road : m_description.roads) {
            Link(road.forward, road.isCircle);
            Link(road.backward, false);
        }
        for (const Road& road : m_description.roads) {
            LayRoad(road);
        }
        // Sorting has to wait until all roads are laid, as it compares positions on their curves.
        for (Area& area : m_areas) {
            OrderLinks(area);
        }
        return std::move(m_laid);
    }

private:
    struct Place {
        int carriageway = -1;
        double start = 0.0;
    };

    // From area 5 over pieces 6 and 7 to area 8, this joins 5 to 6, 6 to 7 and 7 to 8. A circle of
    // one piece becomes its own neighbour at both ends.
    void Link(const Carriageway& way, bool isClosed) {
        int previous = way.from;
        for (const Piece& piece : way.pieces) {
            Join(previous, piece.area);
            previous = piece.area;
        }
        Join(previous, isClosed ? previous : way.to);
    }

    void Join(int from, int to) {
        // Area 0 means that the road has no neighbour at that end.
        if (from != 0 && to != 0) {
            m_areas[from].next.push_back(to);
            m_areas[to].prev.push_back(from);
        }
    }

    void LayRoad(const Road& road) {
        if (road.isCircle) {
            Cut(road, road.forward, Curve::Circle(road.length));
            return;
        }
        std::vector<Point> centre = CentreControls(road);
        if (road.backward.pieces.empty()) {
            Lay(road, road.forward, centre);
            return;
        }
        // Each call of Lay adds one carriageway, so the two directions get this index and the
        // next.
        const int first = static_cast<int>(m_laid.size());
        Lay(road, road.forward, LeftCarriageway(centre, road));
        // Reversing the centre line lets the same shift to the left produce the other side of the
        // road.
        std::ranges::reverse(centre);
        Lay(road, road.backward, LeftCarriageway(centre, road));
        m_laid[first].opposite = first + 1;
        m_laid[first + 1].opposite = first;
    }

    // Adds the control points borrowed from the neighbours at either end, then makes the curve. A
    // road may have no points of its own if its neighbours supply at least two.
    void Lay(const Road& road, const Carriageway& way, std::vector<Point> controls) {
        if (way.from != 0) {
            const std::vector<Point> head = Attach(way.from, 1.0, BranchSide(way.from, way.pieces.front().area));
            controls.insert(controls.begin(), head.begin(), head.end());
        }
        if (way.to != 0 && !controls.empty()) {
            const std::vector<Point> tail = Attach(way.to, -1.0, MergeSide(way.to, controls.back()));
            // Attach lists points outwards from the joint, so they go in backwards here and the
            // curve ends on the joint.
            controls.insert(controls.end(), tail.rbegin(), tail.rend());
        }
        if (controls.size() < 2) {
            FailAt(way.pieces.front().area, "its road has no course");
        }
        Cut(road, way, Curve::Spline(controls));
    }

    /// Control points that lead away from an area: on from its end (1), or back from its start (-1).
    /// They follow the road that runs on there, while swinging out to `side`.
    std::vector<Point> Attach(int area, double away, double side) const {
        // For an area that starts at 500 and is 400 long, a road leaving it begins at 900 and a
        // road joining it ends at 500.
        const double joint = PlaceOf(area).start + (away > 0.0 ? m_areas[area].length : 0.0);
        const Curve& curve = m_laid[PlaceOf(area).carriageway].curve;
        const Pose pose = curve.At(joint);
        std::vector<Point> points{pose.position, pose.Offset(away * kLeadIn, 0.0)};
        if (side != 0.0) {
            for (const Splay& splay : kSplay) {
                // Measured along the other road's curve, so the branch bends with it. Past that
                // curve's end, At runs straight on.
                points.push_back(curve.At(joint + away * splay.ahead).Offset(0.0, side * splay.aside));
            }
        }
        return points;
    }

    /// -1 for the left branch of a fork, 1 for the right, 0 without a fork.
    double BranchSide(int from, int branch) const {
        const Fork* fork = FindFork(from);
        return fork == nullptr ? 0.0 : (fork->branches[rk::kLeftBranch] == branch ? -1.0 : 1.0);
    }

    /// The side of `to` on which a road that comes from `origin` merges; 0 when it is the only one.
    double MergeSide(int to, Point origin) const {
        if (m_areas[to].prev.size() < 2) {
            return 0.0;
        }
        const Curve& curve = m_laid[PlaceOf(to).carriageway].curve;
        // Compares sides where the merging road will start to close in, 270 before the area,
        // instead of at the joint where the roads coincide.
        const Pose pose = curve.At(PlaceOf(to).start - std::end(kSplay)[-1].ahead);
        return Dot(origin - pose.position, RightOf(pose.direction)) < 0.0 ? -1.0 : 1.0;
    }

    // Divides a curve among the pieces of a carriageway, one after another. On a curve of 1000, a
    // first piece with length 400 and a second with neither length nor end give areas of 400 and
    // 600.
    void Cut(const Road& road, const Carriageway& way, Curve curve) {
        LaidCarriageway laid{std::move(curve), {}};
        double start = 0.0;
        for (const Piece& piece : way.pieces) {
            const double end = piece.end ? laid.curve.Nearest(*piece.end) : laid.curve.Length();
            // A given length takes precedence over an end point.
            const double length = piece.length.value_or(end - start);
            // Survey sets the id, so one that is not zero shows that the area already has a place.
            if (m_areas[piece.area].id != 0) {
                FailAt(piece.area, "is laid twice");
            }
            // The tiny allowance absorbs rounding in the summed lengths. An end point that lies
            // before the start gives a negative length, which the second test catches.
            if (start + length > laid.curve.Length() + 1e-6 || length < kShortestArea) {
                FailAt(piece.area, "does not fit on its road");
            }
            // The curve is added to the list after the loop, so the present size is the index it
            // will have.
            m_places[piece.area] = {static_cast<int>(m_laid.size()), start};
            Survey(m_areas[piece.area], piece.area, road, laid.curve, start, length);
            laid.areas.push_back(piece.area);
            start += length;
        }
        m_laid.push_back(std::move(laid));
    }

    static void Survey(Area& area, int id, const Road& road, const Curve& curve, double start, double length) {
        area.id = id;
        area.region = road.region;
        area.length = length;
        area.lanes = road.lanes;
        area.shoulder = road.shoulder;
        area.verge = road.verge;
        area.terrain = road.terrain;
        // The spacing is adjusted so that whole steps fill the area: 1005 at a spacing of 20 gives
        // 50 steps of 20.1, and 51 sections.
        const auto count = std::lround(length / road.sectionSpacing);
        const double step = length / static_cast<double>(count);
        for (long i = 0; i <= count; ++i) {
            Section& section = area.sections.emplace_back();
            // The last section takes the exact length, free of the rounding of the multiplication.
            section.az = i < count ? step * static_cast<double>(i) : length;
            const double at = start + section.az;
            section.pose = curve.At(at);
            // The turn from one step behind to one step ahead, per unit of length and positive to
            // the left. Turning 0.02 radians over 40 gives 0.0005, a radius of 2000. At an area's
            // ends this looks at the neighbouring stretch of the same curve.
            section.curvature =
                TurnBetween(curve.At(at - step).direction, curve.At(at + step).direction) / (2.0 * step);
        }
    }

    void OrderLinks(Area& area) const {
        // An id of 0 marks an area that no road has laid.
        if (area.id == 0) {
            return;
        }
        if (area.prev.empty() || area.next.empty() || area.prev.size() > 2 || area.next.size() > 2) {
            FailAt(area.id, "needs one or two roads at each end");
        }
        if (area.next.size() == 2) {
            const Fork* fork = FindFork(area.id);
            // The statement must name the same two areas that the links found, in either order;
            // its own order is then taken over.
            if (fork == nullptr || !std::ranges::is_permutation(fork->branches, area.next)) {
                FailAt(area.id, "forks without a matching fork statement");
            }
            area.next.assign(fork->branches.begin(), fork->branches.end());
        }
        const Point right = RightOf(area.sections.front().pose.direction);
        // Puts the roads that enter in order from left to right. Their ends meet at the area, so
        // they are compared a little earlier, along one common sideways axis.
        std::ranges::sort(area.prev, {}, [&](int id) {
            const Place& place = PlaceOf(id);
            return Dot(m_laid[place.carriageway].curve.At(place.start + m_areas[id].length - kSideProbe).position,
                       right);
        });
    }

    const Fork* FindFork(int area) const {
        const auto found = std::ranges::find(m_description.forks, area, &Fork::area);
        return found != m_description.forks.end() ? &*found : nullptr;
    }

    // This check is what enforces the order of roads in the description: a neighbour must be laid
    // before a road can attach to it.
    const Place& PlaceOf(int area) const {
        if (m_places[area].carriageway < 0) {
            FailAt(area, "is used before it is laid");
        }
        return m_places[area];
    }

    const Description& m_description;
    AreaTable& m_areas;
    std::vector<Place> m_places;  ///< By area id.
    std::vector<LaidCarriageway> m_laid;
};

}  // namespace

std::vector<LaidCarriageway> LayRoads(const Description& description, AreaTable& areas) {
    return Surveyor(description, areas).LayAll();
}

void FailAt(int area, const char* problem) {
    throw std::runtime_error(std::string(rk::kAreaNames[area]) + ": " + problem);
}

}  // namespace course
