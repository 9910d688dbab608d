// The terminal's one header countdown: a count of steps, each of `period` + 1 frames. The controller ticks it once a
// frame; headers pause and resume it. Main thread only.
#pragma once

namespace tlayout {

class CLayoutTimer {
public:
    virtual ~CLayoutTimer() = default;

    /// Running, with no frame of the first step counted yet.
    void init(int period, int count);
    /// One frame. True in the frame in which the count drops. A count of 0 or a pause counts nothing.
    bool tick();

    int getRemain() const { return m_niRemain; }
    int getFrameCount() const { return m_niFrames; }
    bool isTimeUp() const { return m_niRemain <= 0; }
    void setPause(int pause) { m_bPause = pause; }
    int isPause() const { return m_bPause; }
    /// With `clear` false a step under way keeps its frames, so the next step comes early.
    int setRemain(int count, bool clear);

private:
    int m_niRemain = 0;  ///< Steps left: the seconds that headers show.
    int m_niPeriod = 0;  ///< Frames per step, less one: 60 at the terminal.
    int m_niFrames = 0;  ///< Frames counted in the current step.
    int m_bPause = 0;
};

/// The terminal's countdown: 180 steps, one every 61 frames.
inline constexpr int kCountdownPeriod = 60;
inline constexpr int kCountdownSteps = 180;

}  // namespace tlayout
