// The camera of the terminal's dress-up preview: it circles the player's car along four recorded flights of different
// heights, steps round while a rotation button is held, and glides to the view of a part kind when its tab opens. The
// car is menu car 6, drawn into a texture render of the menu scene. Main thread only; the flights load on the file
// threads.
//
//     camera.Load();                                  // the four flights; the camera waits until they have come
//     each frame: camera.Update(render, visualModel);
//     camera.MoveTo(target);  camera.SetRotation(1);  // on a tab, and while a rotation button is held
#pragma once

#include "APP/Layout/DressUp/DressUpCamera.h"

namespace tlayout {

/// The menu car of the dress-up preview.
inline constexpr int kDressUpPreviewCar = 6;

/// A view of the preview: a flight and a frame of it.
struct DressUpView {
    int motion = 1;
    int frame = 25;

    bool operator==(const DressUpView&) const = default;
};

class TerminalDressUpCamera {
public:
    enum State : int { kBuilding = 0, kSteady = 1, kMoving = 2 };
    static constexpr int kMotionCount = 4;
    /// The frames of a turn round the car, whose shorter way a move takes.
    static constexpr int kTurnFrames = 240;
    /// The frames of a move between two flights at one frame.
    static constexpr int kHeightChangeFrames = 30;

    TerminalDressUpCamera();

    /// Queues the four flights and waits for them; the camera starts at its first view.
    void Load();
    void Release();
    /// Back to waiting for the flights, which were built already if they came.
    void Restart() { m_eState = kBuilding; }

    /// Once a frame. Without a render (-1) neither the camera nor the car is touched.
    void Update(int render, int visualModel);

    /// -1, 0 or +1 frames a frame while steady.
    void SetRotation(int step) { m_niRotation = step; }
    /// Starts a glide to `target`. Nothing moves towards a flight that did not come, or to the view it shows.
    void MoveTo(const DressUpView& target);

    State GetState() const { return m_eState; }
    DressUpView GetView() const { return m_view; }
    int GetRotation() const { return m_niRotation; }
    int GetRemainingSteps() const { return m_niRemaining; }
    bool IsLoading() const { return m_eState == kBuilding; }
    /// 0 for a flight that did not come.
    int GetFrameCount(int motion) const { return m_flights.GetFrameCount(motion); }

private:
    void Steady(int render, int visualModel);
    void Moving(int render, int visualModel);
    /// The frame moved by `step`, round the current flight.
    int Wrapped(int frame) const;

    dressup::DressUpCamera m_flights;
    State m_eState = kBuilding;
    DressUpView m_view;
    DressUpView m_target{0, 25};
    int m_niRotation = 0;
    int m_niRemaining = 0;
    int m_niTotal = 0;
    int m_niDistance = 0;  ///< Frames from the target to the start, signed.
    int m_niStartFrame = 0;
};

}  // namespace tlayout
