// The point gauge of the story and target results: a loop tone while the result movie fills the gauge, and an end
// tone once it stops. Main thread only.
#pragma once

class FlashCommonInOut;

class ResultGaugeSound {
public:
    /// The result movie's gauge flag: 1 while it fills, 2 once it has stopped.
    static constexpr const char* kFlag = "get_scene_flag_gauge_anm";

    void Reset() { m_state = kOff; }
    /// The result adds points, so the gauge will move: its tones follow the movie from now on.
    void Arm() { m_state = kArmed; }
    /// Follows the movie's gauge flag for this frame.
    void Update(FlashCommonInOut& movie);

private:
    enum State : int { kOff = -1, kArmed, kPlaying, kDone };

    int m_state = kOff;
};
