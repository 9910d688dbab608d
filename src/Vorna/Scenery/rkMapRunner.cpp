/*
 * Moves a viewpoint over the course by pad and shows measuring markers beside it. Each step first
 * moves the tracker, then edits the marker offsets and works out their points at the tracker's new
 * odometer, so swapping the two would leave the markers a frame behind. Display and camera only
 * read what the last step left, with the frame counter choosing which marker is shown. Init gives
 * the tracker its place and so comes before the first step.
 */
#include "Vorna/Scenery/rkMapRunner.h"

#include <algorithm>

#include "Vorna/Base/rkPrint.h"
#include "Vorna/Camera/rkRaceCamera.h"
#include "Vorna/Course/rkAreaLookup.h"
#include "Vorna/Interface/rkNames.h"

namespace rk {
namespace {

// Millimetres in a frame.
constexpr float kTopSpeedAlong = 3500.0f;
constexpr float kTopSpeedAcross = 180.0f;
constexpr float kMarkerSpeed = 50.0f;

constexpr float kFurthestMarker = 30000.0f;
constexpr float kMarkerScale = 0.15f;
constexpr float kSelectedScale = 0.33f;
constexpr int kBlinkPeriod = 3;  ///< Showings of the selected marker, one of which is large.

constexpr int kDebugColumn = 4;
constexpr int kDebugRow = 13;

// The difference is scaled by 1/32768, so 16384 gives 0.5; the clamp catches larger differences.
float Deflection(const SPadInput::SAxis& axis) {
    return std::clamp(static_cast<float>(axis.positive - axis.negative) * 0x1p-15f, -1.0f, 1.0f);
}

/// -1, 0 or 1.
int Direction(std::uint32_t buttons, std::uint32_t down, std::uint32_t up) {
    // Both buttons together cancel out to 0.
    return ((buttons & up) != 0 ? 1 : 0) - ((buttons & down) != 0 ? 1 : 0);
}

}  // namespace

void MapRunner::Init(const SCoursePos& start) {
    m_tracker.Place(start);
    m_viewHeading = m_tracker.GetRoadHeading();
    m_frameCount = 0;
    m_selected = 0;
    m_markerPx = {-8100.0f, -2700.0f, 2700.0f, 8100.0f};
    // The offsets above take effect with the first step; until then the markers share the road
    // point.
    m_markers.fill(m_tracker.GetRoadPoint());
}

void MapRunner::Step(const SPadInput& pad) {
    Move(pad);
    MoveMarkers(pad);
    ++m_frameCount;
}

void MapRunner::Move(const SPadInput& pad) {
    const float along = Deflection(pad.along);
    const float across = Deflection(pad.across);
    // The place stays put while looking around: the sideways axis turns the view by up to a
    // quarter turn. The first step without the button sets the view back to the road heading.
    if ((pad.held & SPadInput::kLookAround) != 0) {
        m_viewHeading = WrapAngle(m_tracker.GetRoadHeading() - static_cast<int>(across * kQuarterTurn));
        return;
    }
    // The square keeps its sign through the absolute value. Half deflection gives 0.5 * 0.5 * 180
    // = 45 mm in a frame, and the cube below 0.125 * 3500 = 437.5 mm, for fine control near the
    // centre.
    const float px = m_tracker.GetPx() + across * std::abs(across) * kTopSpeedAcross;
    const SCoursePos place = m_tracker.GetCoursePos(m_tracker.GetOdo() + along * along * along * kTopSpeedAlong,
                                                    std::clamp(px, m_tracker.GetLeftEdge(), m_tracker.GetRightEdge()));
    m_tracker.SetOdoPx(place.Odo(), place.px);
    m_viewHeading = m_tracker.GetRoadHeading();
}

void MapRunner::MoveMarkers(const SPadInput& pad) {
    m_selected += Direction(pad.pressed, SPadInput::kPreviousMarker, SPadInput::kNextMarker);
    m_selected = std::clamp(m_selected, 0, kMarkerCount - 1);
    float& px = m_markerPx[m_selected];
    px += static_cast<float>(Direction(pad.held, SPadInput::kMarkerLeft, SPadInput::kMarkerRight)) * kMarkerSpeed;
    px = std::clamp(px, -kFurthestMarker, kFurthestMarker);

    const bool showsLanes = (pad.held & SPadInput::kShowLanes) != 0;
    // The lanes replace only the offsets that are shown. The markers' own offsets remain, and the
    // buttons above still shift the selected one.
    const auto shown = showsLanes ? GetTrafficEntry(m_tracker.GetArea(), m_tracker.GetAz()).lanePx : m_markerPx;
    for (int marker = 0; marker < kMarkerCount; ++marker) {
        m_markers[marker] = m_tracker.GetPointAtOdo(m_tracker.GetOdo(), shown[marker]);
    }
}

void MapRunner::Print() const {
    const SArea& area = m_tracker.GetArea();
    const float routeOdo = m_tracker.GetProcessor().GetRouteOdo({&area, m_tracker.GetAz()});
    int row = kDebugRow;
    PagePrint(kDebugColumn, row++, " LZ:%7.1f", routeOdo * kToMetres);
    PagePrint(kDebugColumn, row++, " %s           ", rkGetAreaName(area.id));
    PagePrint(kDebugColumn, row++, " az:%7.1f  / px:%5d  ", m_tracker.GetAz() * kToMetres,
              static_cast<int>(m_tracker.GetPx()));
    for (int marker = 0; marker < kMarkerCount; ++marker) {
        PagePrint(kDebugColumn, row++, "%s [ %5.0f ]  ", marker == m_selected ? ">>" : "  ", m_markerPx[marker]);
    }
}

SInfoCarDisp MapRunner::GetDisplay() const {
    const int marker = m_frameCount % kMarkerCount;
    // With marker 2 selected, frames 2, 14 and 26 show it large, and frames 6, 10, 18 and 22 show
    // it small.
    const bool isLarge = marker == m_selected && m_frameCount / kMarkerCount % kBlinkPeriod == 0;
    const float scale = isLarge ? kSelectedScale : kMarkerScale;
    const Mtx turn = MtxRotAxis(m_tracker.GetRoadHeading(), EAxis::Y);

    SInfoCarDisp disp;
    disp.bDraw = true;
    // Scaling the axes resizes the car without moving it.
    disp.body = MtxFromAxes(turn.x * scale, turn.y * scale, turn.z * scale, m_markers[marker] * kToDisplay);
    disp.wheel.fill(disp.body);
    return disp;
}

SRenderCamera MapRunner::GetCamera() const {
    return GetMapRunnerCamera(m_tracker.GetRoadPoint(), m_viewHeading);
}

}  // namespace rk
