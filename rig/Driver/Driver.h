// A driver for tests and scenarios. It knows the roads by heart, sees the race only through the race library's getters,
// and answers with the positions of the wheel, the pedals and the lever.
#pragma once

#include <array>
#include <optional>

#include "Vorna/vorna.h"

namespace rig {

/// What the driver sees in one frame. It is plain data, so a probe can send it out of a running cabinet.
struct DriverView {
    rk::SPlayerPose pose;
    float az = 0.0f;  ///< mm along the pose's area.
    rk::SMeterInfo meter;
    rk::SJunctionInfo junction;
    std::array<std::optional<rk::Vec3>, rk::kMaxCars> cars;  ///< Of the others, by car index; display units.
};

/// Nothing while there is no race.
std::optional<DriverView> LookAtRace();

struct DrivingStyle {
    float pace = 1.1f;                   ///< Cornering speed, as a share of what the course expects of a plain car.
    float topSpeed = 400.0f;             ///< km/h.
    rk::ESide branch = rk::ESide::Left;  ///< Where it heads at a fork that the racers decide.
    bool avoidsCars = true;
};

class Driver {
public:
    explicit Driver(const DrivingStyle& style = {}) : m_style(style) {}

    /// `frame` counts the frames of the race's process. A view of a frame that it has seen gets the same answer again,
    /// and one that comes after a gap is taken over the frames that it spans, so that a driver in another process
    /// may look as often as it likes.
    rk::SSeqInput Drive(const DriverView& view, int frame);
    /// Once a frame, looking at the race of this process.
    rk::SSeqInput Drive();

private:
    class Road;

    struct Choice {
        float px;        ///< Where to be across the road, mm.
        float topSpeed;  ///< So as not to run into the car ahead there, mm/s.
    };

    Choice ChooseLine(const DriverView& view, const Road& road, float lookAhead, float seconds);
    float Steer(const DriverView& view, rk::Vec2 aim, float seconds);
    int Shift(const rk::SMeterInfo& meter, int frames);

    DrivingStyle m_style;
    std::optional<int> m_frame;  ///< Of the last view.
    rk::SSeqInput m_controls;    ///< The answer to it.
    std::optional<float> m_previousHeading;
    std::optional<rk::Vec2> m_previousPosition;
    std::array<std::optional<rk::Vec3>, rk::kMaxCars> m_previousCars;
    std::optional<float> m_px;  ///< The line that it is easing towards its choice.
    int m_framesBoxedIn = 0;
    int m_framesInGear = 0;
    int m_gear = 0;
};

}  // namespace rig
