// Three small engine tests: models and textures loaded on a worker thread while a test map is drawn, with the loaders'
// pacing on keys; the mouse's ray into the scene and a model thrown along it; and the course environment's lookups
// at a probe moved over the course, seen from above. Main thread only, but for the load test's worker.
#pragma once

#include <atomic>
#include <cstdint>

#include "APP/Mode/Debug/Input/DeveloperInput.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "engine/Math/Types.h"
#include "engine/Thread/Thread.h"

namespace Mode {

class DebugLoading final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(41);

    /// Of the worker: a load is asked for, runs, has ended; a release is on its way, asked for.
    enum WorkerState : int {
        kIdle = 0,
        kLoadRequested = 1,
        kLoadingModels = 2,
        kLoaded = 3,
        kReleaseSoon = 4,
        kReleaseNext = 5,
        kReleaseRequested = 6,
    };
    static constexpr int kMaxPause = 1000;      ///< Microseconds between the pieces of an upload.
    static constexpr int kMaxPieceSize = 2048;  ///< Bytes.
    static constexpr int kPieceStep = 16;
    static constexpr int kCycleFrames = 360;

    DebugLoading() : DeveloperMode("DebugLoading") {}
    ~DebugLoading() override;

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;

    int GetPause() const { return m_niPause; }
    int GetPieceSize() const { return m_niPieceSize; }
    static int GetWorkerState();

private:
    static int WorkerMain(void* argument);
    void StopWorker();

    qoVector3 m_eye = {0.0f, 0.0f, 100.0f};
    qoVector3 m_target;
    qoVector3 m_up = {0.0f, 1.0f, 0.0f};
    int m_niFrame = 0;
    int m_niPause = 200;
    int m_niPieceSize = 1024;
    int m_niSubMode = 0;  ///< 0 loads the map, 1 runs.
    bool m_bLeaveAsked = false;
    qoThread m_worker;
    bool m_bWorkerStarted = false;
};

class DebugMouse final : public Base {
public:
    static constexpr ModeId kId = static_cast<ModeId>(42);
    static constexpr float kNearestDepth = 10.0f;
    static constexpr float kFarthestDepth = 2000.0f;
    static constexpr float kDrag = 0.9f;  ///< Of the thrown model's speed, a frame.

    void init() override;
    void term() override;
    bool wait() override;
    ModeId ctrl() override;
    void draw() override;

    /// One frame with the mouse's state, null without a mouse.
    ModeId Step(const PadWords& words, const qoInputMouseState* mouse);

    float GetDepth() const { return m_fDepth; }
    const qoVector3& GetThrown() const { return m_thrown; }
    const qoVector3& GetVelocity() const { return m_velocity; }

private:
    qoVector3 PointAt(float depth) const;

    DeveloperInput m_input;
    LifeTrace m_trace{"DebugMouse"};
    float m_fX = 0.0f;  ///< The cursor, in pixels.
    float m_fY = 0.0f;
    float m_fDepth = kNearestDepth;
    qoVector3 m_thrown;
    qoVector3 m_velocity;
    qoVector3 m_near;
    qoVector3 m_far;
    int m_niFrame = 0;
};

class DebugEnvParam final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(39);
    static constexpr float kLowest = 1.0f;
    static constexpr float kHighest = 100000.0f;

    DebugEnvParam() : DeveloperMode("DebugEnvParam") {}

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;

    const qoVector3& GetProbe() const { return m_probe; }

private:
    qoVector3 m_probe = {0.0f, 50000.0f, 0.0f};  ///< y is the height of the view.
    int m_niSection = 0;
    std::uint32_t m_nSurface = 0;
    int m_niFrame = 0;
};

}  // namespace Mode
