// The map viewer: the course alone, with its shaders and its road paths, flown over with a free camera or ridden
// along the paths low or high. Main thread only.
#pragma once

#include <cstdint>

#include "APP/Game/Course/Path/PathFollower.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "APP/System/Render/ViewCamera.h"

namespace Mode {

class DebugMapViewer final : public DeveloperMode {
public:
    static constexpr ModeId kId = kModeDebugMapViewer;

    enum Camera : int { kCameraFree, kCameraRideLow, kCameraRideHigh, kCameraCount };

    static constexpr std::uint32_t kKeyViewMode = 0x0040;  ///< Steps the course's display mode.
    static constexpr std::uint32_t kKeyCamera = 0x0200;
    static constexpr std::uint32_t kKeyStraighten = 0x0800;  ///< The riding view looks ahead again.
    static constexpr std::uint32_t kKeyFaster = 0x0004;
    static constexpr std::uint32_t kKeyBrake = 0x0008;
    static constexpr std::uint32_t kKeySlower = 0x0002;
    static constexpr std::uint32_t kKeyNextPoint = 0x0001;

    static constexpr int kViewModes = 13;
    static constexpr int kFullTurn = 65536;
    static constexpr int kYawStep = 256;

    DebugMapViewer();
    ~DebugMapViewer() override;

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;
    ModeId ctrl() override;
    ModeId Step(const PadWords& words) override;
    /// A frame with the whole pad record, its sticks too.
    ModeId StepPad(const qoInputPadState& pad);

    int GetCamera() const { return m_niCamera; }
    int GetYaw() const { return m_niYaw; }
    float GetSpeed() const { return m_fSpeed; }
    const qoVector3& GetEye() const { return m_eye; }

    /// The yaw one step up or down, as the riding view turns it: a full turn is 65536.
    static int YawUp(int yaw);
    static int YawDown(int yaw);
    /// The walker's target speed after the held keys, in units a frame.
    static float NextSpeed(float speed, std::uint32_t held);

private:
    void ApplyStartCamera();
    void PutOutCameras();
    /// The rear-view mirror's picture, when its scene has one.
    void DrawMirror();

    Sys::Util::ViewCamera m_viewCamera;
    Game::PathFollower m_walker;
    qoVector3 m_eye{};
    qoVector3 m_target{};
    int m_niCamera = kCameraRideLow;
    float m_fSpeed = 0.0f;
    int m_niYaw = 0;
    float m_fSide = 0.0f;  ///< How far the riding view's target stands to the side.
    bool m_bLeaving = false;
    bool m_bPostEffect = false;  ///< The picture comes from the post effect's passes.
    int m_niFrames = 0;
};

}  // namespace Mode
