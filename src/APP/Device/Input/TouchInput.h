// The touch panel, or the developer's mouse while the panel is off, in screen pixels. Main thread only.
#pragma once

#include <memory>

namespace Sys::Device {

class TouchInput {
public:
    static constexpr int kScreenWidth = 1360;
    static constexpr int kScreenHeight = 768;
    static constexpr int kNoMouse = -1;

    /// The edge from which y is measured.
    enum ScreenMode { kFromBottom = 0, kFromTop = 1 };

    /// Takes a first sample, and has InputControl take one every frame. The only mouse has the number 0.
    static std::shared_ptr<TouchInput> Create(ScreenMode mode, int mouseNumber);

    /// Whether the touch inputs read the panel; they do not until told to. Switching it on starts the TouchIo.
    /// Answers the previous setting.
    static bool SetEnable(bool enable);

    TouchInput(ScreenMode mode, int mouseNumber) : m_mode(mode), m_niMouseNumber(mouseNumber) {}

    void Update();

    /// An input that is not active reports no touch and no movement. It starts active.
    void SetActive(bool active) { m_bActive = active; }

    /// Where the screen is touched, or was last.
    int GetX() const { return m_position.x; }
    int GetY() const { return m_mode == kFromTop ? m_position.y : kScreenHeight - m_position.y; }
    /// How far that has moved in this frame.
    int GetMoveX() const { return m_move.x; }
    int GetMoveY() const { return m_mode == kFromTop ? m_move.y : -m_move.y; }

    bool IsTouching() const { return m_bTouching; }
    bool IsTouchTrigger() const { return m_bTouching && !m_bWasTouching; }
    bool IsTouchRelease() const { return !m_bTouching && m_bWasTouching; }

    /// The last touch-down, uncalibrated but scaled to the screen's size, y upwards: what a calibration stores.
    int GetTouchRawX() const { return m_rawAtTouch.x; }
    int GetTouchRawY() const { return m_rawAtTouch.y; }

private:
    struct Point {
        int x = 0;
        int y = 0;
    };

    struct Sample {
        bool touching = false;
        Point position;
        Point raw;
    };

    Sample ReadPanel() const;
    Sample ReadMouse() const;

    ScreenMode m_mode;
    int m_niMouseNumber;
    bool m_bActive = true;
    bool m_bTouching = false;
    bool m_bWasTouching = false;
    Point m_position = {kScreenWidth / 2, kScreenHeight / 2};  ///< From the top left.
    Point m_move;
    Point m_rawAtTouch;
};

}  // namespace Sys::Device
