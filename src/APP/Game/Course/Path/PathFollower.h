// A point that drives along the course's paths with a smoothed speed and heading.
#pragma once

#include "APP/Game/Course/Path/CoursePathManager.h"

namespace Game {

class PathFollower {
public:
    enum Branch : int { kLeft, kRight };

    /// Standing, at that point of the walk.
    void Start(PathEnd walk, int step, Branch branch);
    /// One frame; the speed is in units a frame.
    void Advance(float targetSpeed);
    void Reverse();
    /// To the next point.
    void Jump();

    void SetBranch(Branch branch) { m_eBranch = branch; }

    const qoVector3& GetPosition() const { return m_position; }
    const qoVector3& GetHeading() const { return m_heading; }
    PathEnd GetWalk() const { return m_walk; }
    int GetStep() const { return m_niStep; }

private:
    std::optional<PathEnd> ChooseNextPath() const;

    qoVector3 m_position;
    qoVector3 m_heading;
    PathEnd m_walk;
    int m_niStep = 0;  ///< The last point passed.
    float m_fSpeed = 0.0f;
    Branch m_eBranch = kLeft;
};

}  // namespace Game
