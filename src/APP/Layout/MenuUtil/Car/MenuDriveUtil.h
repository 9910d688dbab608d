// The wheel's click when a menu item is chosen: slack for a few frames, firm for a second, then the menu's resting
// feel. One instance for the process. Main thread only.
#pragma once

namespace Mode {

class MenuDriveUtil {
public:
    static constexpr int kClickFrames = 3;
    static constexpr int kHoldFrames = 60;
    /// The menu's resting feel, as the drive menu sets it when it starts.
    static constexpr float kRestGainA = 0.3f;
    static constexpr float kRestGainB = 0.4f;

    enum Phase : int { kIdle, kSlack, kHold };

    static MenuDriveUtil& GetInstance();

    /// Starts a click, also during one.
    void ClickHandle();
    /// Once a frame, from the drive menu.
    void Update();
    void SetClickParam(int frames, float centre, float gainA, float gainB, float force);

    int GetPhase() const { return m_niPhase; }
    int GetFramesLeft() const { return m_niFramesLeft; }

private:
    struct Feel {
        float centre;
        float gainA;
        float gainB;
        float force;
    };
    static void Apply(const Feel& feel);

    int m_niFramesLeft = 0;
    int m_niPhase = kIdle;
    int m_niUpdateCount = 0;
    float m_fRamp = 0.0f;  ///< Gain A while slack, which nothing but its step changes.
    float m_fRampStep = 0.0f;
    int m_niClickFrames = kClickFrames;
    Feel m_click = {0.0f, 0.4f, 0.3f, 0.0f};  ///< Held after the slack frames.
};

}  // namespace Mode
