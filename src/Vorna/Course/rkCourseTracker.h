// The course tracker knows where one car is, and converts between its course position and its world position.
//
// A course position is an odometer along the route and a px across the road, positive to the right. Unless a name says
// "from centre", px counts from the reference line, a smooth curve through the corners of the centre line.
#pragma once

#include "Vorna/Course/rkAreaProcessor.h"

#include <array>
#include <optional>

namespace rk {

/// A place on a route that needs no tracker: where a car starts, or where a suspended race left it.
struct SCoursePos {
    int index = 0;  ///< Of the cursor.
    const SArea* area = nullptr;
    float az = 0.0f;    ///< May lie outside the area when the place is handed to Place.
    float base = 0.0f;  ///< Odometer at which the area begins.
    float px = 0.0f;

    float Odo() const { return base + az; }
};

/// A place between two sections.
struct SSectionPos {
    const SArea* area = nullptr;
    int section = 0;
    float fraction = 0.0f;
};

/// The road from one section to the next.
struct SSegmentFrame {
    Line2 leftEdge;
    Line2 rightEdge;
    Vec2 direction;    ///< Of the centre line.
    Vec2 farPoint;     ///< Two road widths to the right of the start.
    Vec2 cornerPoint;  ///< Its counterpart at the end.
    SSection start;
    float startOdo = 0.0f;
};

struct SWallContact {
    Vec2 push;    ///< Takes the point back to the edge.
    Vec2 normal;  ///< Of the edge, pointing into the road.
};

/// Bind it to a processor, place it, then move it every frame by at most two sections. No query moves it.
class CCourseTracker {
public:
    void SetProcessor(const CAreaProcessorBase* processor) { m_processor = processor; }
    /// Also makes the place the previous and the reference position.
    void Place(const SCoursePos& position);
    void Place(const SArea& area, float distance, float px) { Place({0, &area, distance, 0.0f, px}); }

    void SetOdoPx(float odo, float px);
    void SetWorldPoint(Vec2 point);
    /// Moves straight across the road.
    void SetPx(float pxFromCentre);

    /// Call before the car moves: the speeds below are measured from here.
    void RememberPosition();
    /// For a car that is held near the furthest point it reached: that odometer.
    void SetReferenceOdo(float odo) { m_referenceOdo = odo; }
    /// Lets a free run choose the links of the area from the car's side of the road.
    void UpdateChoice(const CAreaProcessorFreeRun& freeRun);

    const CAreaProcessorBase& GetProcessor() const { return *m_processor; }
    const SAreaCursor& GetCursor() const { return m_cursor; }
    const SArea& GetArea() const { return *m_cursor.area; }
    int GetSection() const { return m_section; }
    float GetFraction() const { return m_place.t; }
    float GetOdoBase() const { return m_base; }
    float GetOdo() const { return m_odo; }
    float GetAz() const { return m_odo - m_base; }
    float GetPx() const { return m_place.px - m_referenceOffset; }
    float GetPxFromCentre() const { return m_place.px; }
    float GetLeftEdge() const { return m_edges.left - m_referenceOffset; }
    float GetRightEdge() const { return m_edges.right - m_referenceOffset; }
    Vec2 GetWorldPoint() const { return m_point; }
    /// Unit vector to the right.
    Vec2 GetLateral() const { return m_place.lateral; }
    float GetRoadHeight() const { return m_height; }
    Vec3 GetRoadPoint() const { return ToSpace(m_point, m_height); }
    float GetRoadValue() const { return m_roadValue; }
    Vec2 GetRoadDirection() const { return m_direction; }
    Angle GetRoadHeading() const { return m_heading; }
    // Between the world and the road's own axes, which are a car's: -z along the road, x to the right.
    Vec3 ToWorldAxes(Vec2 v) const { return ToSpace(-(m_direction * v.z + LeftOf(m_direction) * v.x)); }
    Vec2 ToRoadAxes(Vec3 v) const { return -Vec2{Dot(ToPlane(v), m_direction), Dot(ToPlane(v), LeftOf(m_direction))}; }
    Vec3 GetSurfaceNormal() const;
    /// The orientation of a car that lies flat on the road and faces along it.
    Mtx GetRoadMatrix() const;

    float GetPreviousOdo() const { return m_previousOdo; }
    float GetPreviousPx() const { return m_previousPx; }
    float GetReferenceOdo() const { return m_referenceOdo; }
    float GetOdoSpeed() const;
    float GetPxSpeed() const;

    // For points within a section of the car.
    float GetHeightUnder(Vec2 point) const;
    std::optional<SWallContact> CheckWall(Vec2 point) const;
    Vec2 GetPointAhead(float odo, float px) const;
    /// The way from `point` back to `limit` behind the reference odometer; zero while the car is within that limit.
    /// True when the car is further out than `speed` covers in a frame.
    bool GetLookAheadVector(Vec3& out, Vec3 point, float limit, float speed) const;

    // For any place on the route; where the route is still open they stop at its end.
    /// Radians for each millimetre at `offset` ahead, positive in a left bend.
    float GetCurvature(float offset, float halfSpan) const;
    Angle GetHeadingAt(float offset, float halfSpan) const;
    Vec3 GetPointAtOdo(float odo, float px) const;
    SCoursePos GetCoursePos(float odo, float px) const;
    SAreaPosition LocateOdo(float odo) const;
    SSectionPos LocatePoint(float odo) const;
    SSectionPos StepPoints(int count) const;
    /// 0 where the route is still open.
    int GetNextAreaId() const;
    /// Right when the route takes the right branch at the end of this area, else Left.
    EJctSelect GetBranchSide() const;

private:
    static constexpr int kFrameCount = 4;
    static constexpr int kCarFrame = 1;  ///< The frame that holds the car.

    /// A position within a frame.
    struct SFramePlace {
        float t = 0.0f;  ///< 0 at the frame's start, 1 at its end.
        Vec2 centre;
        Vec2 lateral;
        float px = 0.0f;  ///< From the centre.
    };

    struct SEdges {
        float left = 0.0f;
        float right = 0.0f;
    };

    void BuildFrames();
    void UpdateIndexByOdo(float odo);
    void UpdateIndexByPoint(Vec2 point);
    void MoveIndex(int count);
    void StepArea();
    void UpdateDerived();

    Vec2 CentreSpline(int frame, float t) const;
    float ReferenceOffset(int frame, const SFramePlace& place) const;
    SFramePlace PlaceAtFraction(int frame, float t) const;
    SFramePlace FromOdoPx(int frame, float odo, float px) const;
    SFramePlace FromWorldPoint(int frame, Vec2 point) const;
    int SegmentOfPoint(Vec2 point) const;
    bool IsBeforeFrame(int frame, Vec2 point) const;
    SEdges EdgesAt(int frame, const SFramePlace& place) const;
    float SurfaceHeight(int frame, float t, float px) const;
    float HeightAt(int frame, const SFramePlace& place) const;
    Vec2 CentreAt(float odo) const;

    std::array<SSegmentFrame, kFrameCount> m_frames{};  ///< From one section behind the car's to two ahead.
    const CAreaProcessorBase* m_processor = nullptr;
    SAreaCursor m_cursor;
    float m_base = 0.0f;
    int m_section = 0;

    SFramePlace m_place;
    float m_referenceOffset = 0.0f;  ///< px of the reference line from the centre.
    Vec2 m_point;
    float m_odo = 0.0f;
    SEdges m_edges;  ///< From the centre.
    float m_height = 0.0f;
    float m_roadValue = 0.0f;
    Vec2 m_direction;
    Angle m_heading = 0;

    float m_previousPx = 0.0f;
    float m_previousOdo = 0.0f;
    float m_referenceOdo = 0.0f;
};

}  // namespace rk
