// The developers' course viewer: a camera that a pad moves along the route, with four markers for measuring the road.
#pragma once

#include <array>

#include "Vorna/Course/rkCourseTracker.h"
#include "Vorna/Interface/rkCarRecords.h"
#include "Vorna/Interface/rkConfig.h"

namespace rk {

class MapRunner {
public:
    /// The processor must outlive the runner.
    void SetProcessor(const CAreaProcessorBase& processor) { m_tracker.SetProcessor(&processor); }
    void Init(const SCoursePos& start);
    void Step(const SPadInput& pad);  ///< Once a frame.
    void Print() const;               ///< To the debug page.

    /// Each frame another marker, as a small car.
    SInfoCarDisp GetDisplay() const;
    SRenderCamera GetCamera() const;
    CCourseTracker& GetTracker() { return m_tracker; }

private:
    static constexpr int kMarkerCount = kLaneCount;

    void Move(const SPadInput& pad);
    void MoveMarkers(const SPadInput& pad);

    CCourseTracker m_tracker;
    Angle m_viewHeading = 0;
    int m_frameCount = 0;
    int m_selected = 0;
    std::array<float, kMarkerCount> m_markerPx{};
    std::array<Vec3, kMarkerCount> m_markers{};
};

}  // namespace rk
