/*
 * Follows a car along a route and converts between odometer with sideways position (px) and a
 * point in the world. A short window of frames, one per road segment around the car, is built from
 * its area and the two neighbours; m_cursor, m_section and m_base say where the window stands.
 * Place comes first, because SetOdoPx and SetWorldPoint start from existing frames: they shift the
 * window if needed, find the place in the car's frame and refresh the derived values. The const
 * queries use the frames or a copy of the cursor, so the tracker stays put.
 */
#include "Vorna/Course/rkCourseTracker.h"

#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Course/rkAreaLookup.h"

#include <algorithm>

namespace rk {
namespace {

constexpr float kReturnMargin = 20.0f;  ///< A car that is held back is put this far inside its limit.

SSegmentFrame MakeFrame(const SSection& a, const SSection& b, float base) {
    const auto edge = [&](float pxOfA, float pxOfB) {
        // Summed from differences: the world positions are too large to keep the direction's digits.
        const Vec2 step = (b.centre - a.centre) + (b.lateral * pxOfB - a.lateral * pxOfA);
        return Line2{Normalize(step), a.centre + a.lateral * pxOfA};
    };
    SSegmentFrame frame;
    frame.leftEdge = edge(a.left, b.left);
    frame.rightEdge = edge(a.right, b.right);
    frame.direction = Normalize(b.centre - a.centre);
    // Lies out along the lateral by twice the wider road width. FromWorldPoint aims its sideways
    // axis at this point and at cornerPoint, its counterpart on b's lateral line.
    frame.farPoint = a.centre + a.lateral * (2.0f * std::max(a.right - a.left, b.right - b.left));
    frame.cornerPoint = IntersectLines({b.lateral, b.centre}, {frame.direction, frame.farPoint});
    frame.start = a;
    frame.startOdo = base + a.az;
    return frame;
}

/// Where `edge` crosses the lateral line, as px from its point.
float CrossingPx(const Line2& lateral, const Line2& edge) {
    // The result is in px only if the lateral direction has unit length, and the edge must not run
    // parallel to it.
    return Cross(edge.point - lateral.point, edge.direction) / Cross(lateral.direction, edge.direction);
}

SSectionPos SectionPosOf(const SAreaPosition& position) {
    const int i = FindSection(*position.area, position.az);
    const SAreaTable<SSection>& sections = position.area->sections;
    // The segment ends at entry i + 1, so the one that starts at count - 1 ends at the entry just
    // past count.
    return {position.area, i, (position.az - sections[i].az) / (sections[i + 1].az - sections[i].az)};
}

}  // namespace

// The order matters: Locate sets the cursor that GetArea reads, and BuildFrames needs cursor, base
// and section before SetOdoPx can use the frames. Remembering the position last makes both speeds
// start at zero.
void CCourseTracker::Place(const SCoursePos& position) {
    m_cursor.index = position.index;
    const float az = m_processor->Locate(m_cursor, *position.area, position.az);
    m_base = position.base;
    m_section = FindSection(GetArea(), az);
    BuildFrames();
    SetOdoPx(az + m_base, position.px);
    RememberPosition();
    m_referenceOdo = m_odo;
}

// The px given counts from the smoothed reference curve, while m_place.px counts from the straight
// centre line of the segment; m_referenceOffset keeps the difference. The index moves first, since
// that can rebuild the frames.
void CCourseTracker::SetOdoPx(float odo, float px) {
    m_odo = odo;
    UpdateIndexByOdo(odo);
    m_place = FromOdoPx(kCarFrame, odo, px);
    m_referenceOffset = m_place.px - px;
    m_point = m_place.centre + m_place.lateral * m_place.px;
    UpdateDerived();
}

// The reverse of SetOdoPx: the point gives the place, and the odometer follows from t between the
// starts of two frames.
void CCourseTracker::SetWorldPoint(Vec2 point) {
    m_point = point;
    UpdateIndexByPoint(point);
    m_place = FromWorldPoint(kCarFrame, point);
    m_referenceOffset = ReferenceOffset(kCarFrame, m_place);
    m_odo = Lerp(m_frames[kCarFrame].startOdo, m_frames[kCarFrame + 1].startOdo, m_place.t);
    UpdateDerived();
}

// Slides the car sideways at the same t. The edges, direction, road value and reference offset do
// not depend on px, so only the point and the height are renewed.
void CCourseTracker::SetPx(float pxFromCentre) {
    m_place.px = pxFromCentre;
    m_point = m_place.centre + m_place.lateral * pxFromCentre;
    m_height = HeightAt(kCarFrame, m_place);
}

// GetOdoSpeed and GetPxSpeed measure from here, so call it once a frame before the car is moved;
// called afterwards, it makes both speeds zero.
void CCourseTracker::RememberPosition() {
    m_previousOdo = m_odo;
    m_previousPx = GetPx();
}

void CCourseTracker::UpdateChoice(const CAreaProcessorFreeRun& freeRun) {
    freeRun.UpdateChoice(m_cursor, GetAz(), GetPx());
}

void CCourseTracker::BuildFrames() {
    const SArea& area = GetArea();
    const SArea& behind = *m_processor->GetPrevArea(m_cursor);
    const SArea& ahead = *m_processor->GetNextArea(m_cursor);
    // Index -1 is the last section of the area behind, and index count is the first of the area
    // ahead. It reaches one area each way, so a neighbour needs enough sections to fill its part
    // of the window. At an open fork GetNextArea supplies the left branch, so there is still road
    // to build from.
    const auto sectionAt = [&](int i) -> std::pair<const SSection&, float> {
        if (i < 0) {
            return {behind.sections[i + behind.sections.count], m_base - behind.length};
        }
        if (i >= area.sections.count) {
            return {ahead.sections[i - area.sections.count], m_base + area.length};
        }
        return {area.sections[i], m_base};
    };
    for (int frame = 0; frame < kFrameCount; ++frame) {
        const int i = m_section + frame - kCarFrame;
        const auto [start, base] = sectionAt(i);
        m_frames[frame] = MakeFrame(start, sectionAt(i + 1).first, base);
    }
}

void CCourseTracker::UpdateIndexByOdo(float odo) {
    int firstAhead = 0;
    while (firstAhead < kFrameCount && m_frames[firstAhead].startOdo <= odo) {
        ++firstAhead;
    }
    // With the car still in its segment, firstAhead is kCarFrame + 1 and the count is 0. One call
    // can move no further than the window reaches, so a longer jump needs Place.
    MoveIndex(firstAhead - (kCarFrame + 1));
}

void CCourseTracker::UpdateIndexByPoint(Vec2 point) {
    int firstAhead = 0;
    while (firstAhead < kFrameCount && !IsBeforeFrame(firstAhead, point)) {
        ++firstAhead;
    }
    MoveIndex(firstAhead - (kCarFrame + 1));
}

void CCourseTracker::MoveIndex(int count) {
    if (count != 0) {
        m_section += count;
        // StepArea brings section, cursor and base back into step, and BuildFrames reads all
        // three.
        StepArea();
        BuildFrames();
    }
}

void CCourseTracker::StepArea() {
    const SArea& area = GetArea();
    if (m_section < 0) {
        // Steps first, because the count and length to apply are those of the area entered.
        m_processor->StepBack(m_cursor);
        m_section += GetArea().sections.count;
        m_base -= GetArea().length;
    } else if (m_section >= area.sections.count) {
        // A junction route has no area to enter until a branch is chosen, so the car is held on
        // the last section and the base stays.
        const bool isAtOpenFork =
            m_processor->GetKind() == EProcessorKind::Junction && m_processor->GetNextAreaInRoute(m_cursor) == nullptr;
        if (isAtOpenFork) {
            m_section = area.sections.count - 1;
        } else {
            // Uses the area being left: with 40 sections, section 41 becomes section 1 of the
            // next.
            m_section -= area.sections.count;
            m_base += area.length;
            m_processor->StepForward(m_cursor);
        }
    }
}

void CCourseTracker::UpdateDerived() {
    const float t = m_place.t;
    m_edges = EdgesAt(kCarFrame, m_place);
    m_height = HeightAt(kCarFrame, m_place);
    m_roadValue = Lerp(m_frames[kCarFrame].start.value, m_frames[kCarFrame + 1].start.value, t);
    // Each segment's own direction holds at its middle and is blended with a neighbour's
    // elsewhere: t = 0.25 takes a quarter from the segment behind, and t = 0 or 1 takes half from
    // each side. The direction therefore does not jump as the car crosses a section.
    m_direction = Normalize(t < 0.5f ? Lerp(m_frames[0].direction, m_frames[1].direction, t + 0.5f)
                                     : Lerp(m_frames[1].direction, m_frames[2].direction, t - 0.5f));
    m_heading = HeadingOf(m_direction);
}

// The quadratic B-spline over the frames' centres, as an offset from the centre line at `t` of the frame: small
// numbers keep the digits that world positions would lose.
Vec2 CCourseTracker::CentreSpline(int frame, float t) const {
    // The nearest section is the middle control point. At t = 0, a is 0.5 and the weights are
    // 0.125, 0.75 and 0.125; at t = 0.5 both choices of middle give half to each end of the
    // segment, so the curve is continuous. In the outer halves of the window the clamp leaves a
    // outside 0 to 1, which extends the nearest piece.
    const int middle = std::clamp(t < 0.5f ? frame : frame + 1, 1, kFrameCount - 2);
    const float a = t + static_cast<float>(frame - middle) + 0.5f;
    const Vec2 origin = m_frames[frame].start.centre;
    const auto centre = [&](int i) { return m_frames[i].start.centre - origin; };
    const Vec2 spline = centre(middle - 1) * ((1.0f - a) * (1.0f - a) * 0.5f) + centre(middle) * (-a * a + a + 0.5f) +
                        centre(middle + 1) * (a * a * 0.5f);
    return spline - centre(frame + 1) * t;
}

float CCourseTracker::ReferenceOffset(int frame, const SFramePlace& place) const {
    return Dot(CentreSpline(frame, place.t), place.lateral);
}

CCourseTracker::SFramePlace CCourseTracker::PlaceAtFraction(int frame, float t) const {
    const SSection& a = m_frames[frame].start;
    const SSection& b = m_frames[frame + 1].start;
    const Vec2 endAxis = ScaleAxisToLine(b.lateral, {m_frames[frame].direction, a.lateral});
    // A blend of two axes is not of unit length, and without normalising px would no longer be a
    // true distance.
    return {t, Lerp(a.centre, b.centre, t), Normalize(Lerp(a.lateral, endAxis, t))};
}

// Expects px from the reference curve and stores it from the centre line. An odometer outside the
// frame gives a t outside 0 to 1, and the two frame starts must differ.
CCourseTracker::SFramePlace CCourseTracker::FromOdoPx(int frame, float odo, float px) const {
    const float start = m_frames[frame].startOdo;
    SFramePlace place = PlaceAtFraction(frame, (odo - start) / (m_frames[frame + 1].startOdo - start));
    place.px = ReferenceOffset(frame, place) + px;
    return place;
}

CCourseTracker::SFramePlace CCourseTracker::FromWorldPoint(int frame, Vec2 point) const {
    const SSegmentFrame& f = m_frames[frame];
    const SSection& end = m_frames[frame + 1].start;
    const float fromStart = DistAlongDir({f.start.lateral, f.start.centre}, f.direction, point);
    const float toEnd = DistAlongDir({end.lateral, end.centre}, f.direction, point);

    SFramePlace place;
    // Distances of 3000 to the start line and 1000 to the end line give t = 0.75. The centre and
    // the axis both depend on t, so it comes first.
    place.t = fromStart / (fromStart + toEnd);
    place.centre = Lerp(f.start.centre, end.centre, place.t);
    // Blending the aims at the two far points turns the axis gradually from the start's lateral to
    // the end's.
    place.lateral = Normalize(Lerp(f.farPoint - point, f.cornerPoint - point, place.t));
    place.px = Dot(place.lateral, point - place.centre);
    return place;
}

bool CCourseTracker::IsBeforeFrame(int frame, Vec2 point) const {
    const SSection& start = m_frames[frame].start;
    // A point exactly on the lateral line counts as past it and so belongs to the later frame.
    return Cross(start.lateral, point - start.centre) < 0.0f;
}

// Chooses only among the car's segment and its two neighbours; a point further off gets the nearer
// neighbour.
int CCourseTracker::SegmentOfPoint(Vec2 point) const {
    if (IsBeforeFrame(kCarFrame, point)) {
        return kCarFrame - 1;
    }
    return IsBeforeFrame(kCarFrame + 1, point) ? kCarFrame : kCarFrame + 1;
}

CCourseTracker::SEdges CCourseTracker::EdgesAt(int frame, const SFramePlace& place) const {
    const Line2 lateral{place.lateral, place.centre};
    return {CrossingPx(lateral, m_frames[frame].leftEdge), CrossingPx(lateral, m_frames[frame].rightEdge)};
}

float CCourseTracker::SurfaceHeight(int frame, float t, float px) const {
    const SSection& a = m_frames[frame].start;
    const SSection& b = m_frames[frame + 1].start;
    return Lerp(a.slope, b.slope, t) * px + Lerp(a.height, b.height, t);
}

float CCourseTracker::HeightAt(int frame, const SFramePlace& place) const {
    // From section 0 the frame behind would be -1, in another area; the edge zones are read from
    // the car's own area, so section 0 stands in.
    const int section = std::max(m_section + frame - kCarFrame, 0);
    return SumEdgeZoneHeight(GetArea(), section, place.t, place.px) + SurfaceHeight(frame, place.t, place.px);
}

// The forward tangent is the whole segment at the car's px: a short step along it would drown in rounding.
Vec3 CCourseTracker::GetSurfaceNormal() const {
    const SSection& a = m_frames[kCarFrame].start;
    const SSection& b = m_frames[kCarFrame + 1].start;
    const float px = m_place.px;
    const Vec3 forward =
        ToSpace((b.centre - a.centre) + (b.lateral - a.lateral) * px, (b.height - a.height) + (b.slope - a.slope) * px);
    const Vec3 side = ToSpace(m_place.lateral, Lerp(a.slope, b.slope, m_place.t));
    return Normalize(Cross(side, forward));
}

Mtx CCourseTracker::GetRoadMatrix() const {
    const Vec3 normal = GetSurfaceNormal();
    // m_direction is flat and need not be square to the normal on a gradient. The two cross
    // products remove the part along the normal, leaving a third axis that points against the
    // driving direction.
    const Vec3 side = Normalize(Cross(normal, -ToSpace(m_direction)));
    return MtxFromAxes(side, normal, Cross(side, normal));
}

float CCourseTracker::GetOdoSpeed() const {
    return (m_odo - m_previousOdo) * FrameClock().fInverse;
}

float CCourseTracker::GetPxSpeed() const {
    return (GetPx() - m_previousPx) * FrameClock().fInverse;
}

float CCourseTracker::GetHeightUnder(Vec2 point) const {
    const int frame = SegmentOfPoint(point);
    return HeightAt(frame, FromWorldPoint(frame, point));
}

// The first vector moves the point back to the edge: with the right edge at 5000 and px 5200, it
// is the lateral times -200. The second is square to the edge and points into the road. A point
// exactly on an edge is no contact.
std::optional<SWallContact> CCourseTracker::CheckWall(Vec2 point) const {
    const int frame = SegmentOfPoint(point);
    const SFramePlace place = FromWorldPoint(frame, point);
    const SEdges edges = EdgesAt(frame, place);
    if (place.px < edges.left) {
        return SWallContact{place.lateral * (edges.left - place.px), -LeftOf(m_frames[frame].leftEdge.direction)};
    }
    if (place.px > edges.right) {
        return SWallContact{place.lateral * (edges.right - place.px), LeftOf(m_frames[frame].rightEdge.direction)};
    }
    return std::nullopt;
}

// Takes px from the reference curve, as SetOdoPx does. Beyond the neighbouring segments it still
// uses that neighbour's frame, so keep odo close to the car.
Vec2 CCourseTracker::GetPointAhead(float odo, float px) const {
    int frame = kCarFrame;
    if (odo < m_frames[kCarFrame].startOdo) {
        --frame;
    } else if (odo >= m_frames[kCarFrame + 1].startOdo) {
        ++frame;
    }
    const SFramePlace place = FromOdoPx(frame, odo, px);
    return place.centre + place.lateral * place.px;
}

// The limit trails the reference odometer: 100000 with a limit of 30000 gives 70000. A car past
// that gets a zero vector and false. Otherwise the vector leads to 70020, and the result is true
// only if the gap exceeds one frame's travel at `speed`; false can therefore come with a vector
// that is not zero.
bool CCourseTracker::GetLookAheadVector(Vec3& out, Vec3 point, float limit, float speed) const {
    const float limitOdo = m_referenceOdo - limit;
    if (m_odo > limitOdo) {
        out = {};
        return false;
    }
    out = ToSpace(GetPointAhead(limitOdo + kReturnMargin, GetPx()) - ToPlane(point));
    return limitOdo - m_odo > speed * FrameClock().fStep;
}

// Walks a copy of the cursor area by area. With base 50000 and length 20000, odometer 75000 falls
// in the next area at az 5000 and base 70000. At an open fork the walk stops and az is held at the
// area's length.
SCoursePos CCourseTracker::GetCoursePos(float odo, float px) const {
    SAreaCursor cursor = m_cursor;
    float base = m_base;
    while (odo < base) {
        m_processor->StepBack(cursor);
        base -= cursor.area->length;
    }
    while (odo - base >= cursor.area->length && m_processor->GetNextAreaInRoute(cursor) != nullptr) {
        base += cursor.area->length;
        m_processor->StepForward(cursor);
    }
    return {cursor.index, cursor.area, std::clamp(odo - base, 0.0f, cursor.area->length), base, px};
}

SAreaPosition CCourseTracker::LocateOdo(float odo) const {
    const SCoursePos position = GetCoursePos(odo, 0.0f);
    return {position.area, position.az};
}

SSectionPos CCourseTracker::LocatePoint(float odo) const {
    return SectionPosOf(LocateOdo(odo));
}

// Counts in sections, not distance: from section 38 of 40, five steps on is section 3 of the next
// area. At an open fork the index may equal count, the entry that ends the last segment.
SSectionPos CCourseTracker::StepPoints(int count) const {
    SAreaCursor cursor = m_cursor;
    int section = m_section + count;
    while (section < 0) {
        m_processor->StepBack(cursor);
        section += cursor.area->sections.count;
    }
    while (section >= cursor.area->sections.count && m_processor->GetNextAreaInRoute(cursor) != nullptr) {
        section -= cursor.area->sections.count;
        m_processor->StepForward(cursor);
    }
    return {cursor.area, std::clamp(section, 0, cursor.area->sections.count)};
}

Vec2 CCourseTracker::CentreAt(float odo) const {
    const auto [area, i, fraction] = LocatePoint(odo);
    return Lerp(area->sections[i].centre, area->sections[i + 1].centre, fraction);
}

// Unlike GetPointAhead, px counts from the centre line here, and one averaged lateral serves the
// whole segment. The height leaves out the edge zones that HeightAt adds.
Vec3 CCourseTracker::GetPointAtOdo(float odo, float px) const {
    const auto [area, i, fraction] = LocatePoint(odo);
    const SSection& a = area->sections[i];
    const SSection& b = area->sections[i + 1];
    return ToSpace(Lerp(a.centre, b.centre, fraction) + Normalize(a.lateral + b.lateral) * px,
                   Lerp(a.height, b.height, fraction) + px * Lerp(a.slope, b.slope, fraction));
}

// The turn between two neighbouring chords is divided by the distance between their middles, about
// halfSpan. With 10000 mm, a turn of 0.1 radian gives 0.00001 per mm, a radius of 100 m. WrapAngle
// keeps a heading that passes the full circle from looking like a huge turn.
float CCourseTracker::GetCurvature(float offset, float halfSpan) const {
    const float odo = m_odo + offset;
    const Vec2 middle = CentreAt(odo);
    const Vec2 ahead = CentreAt(odo + halfSpan) - middle;
    const Vec2 behind = middle - CentreAt(odo - halfSpan);
    if (ahead == Vec2{} || behind == Vec2{}) {
        return 0.0f;  // Beyond the end of an open route.
    }
    return ToRadians(WrapAngle(HeadingOf(ahead) - HeadingOf(behind))) / halfSpan;
}

Angle CCourseTracker::GetHeadingAt(float offset, float halfSpan) const {
    const Vec2 chord = CentreAt(m_odo + offset + halfSpan) - CentreAt(m_odo + offset - halfSpan);
    // At the end of an open route both points are clamped to the same spot and the chord has no
    // direction, so the car's heading is used.
    return chord == Vec2{} ? m_heading : HeadingOf(chord);
}

int CCourseTracker::GetNextAreaId() const {
    const SArea* next = m_processor->GetNextAreaInRoute(m_cursor);
    return next != nullptr ? next->id : 0;
}

EJctSelect CCourseTracker::GetBranchSide() const {
    // While a fork is open GetNextArea answers with the left branch, so the side is Left until a
    // choice is made; GetNextAreaId returns 0 meanwhile.
    const bool goesRight = m_processor->GetNextArea(m_cursor) == GetArea().next[kRightBranch];
    return goesRight ? EJctSelect::Right : EJctSelect::Left;
}

}  // namespace rk
