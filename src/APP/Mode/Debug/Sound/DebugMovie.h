// The sound and movie tests: any of the movie player's movies full size, in a loop, with its music; and the engine
// sound, chosen by car and tuning or by sound set, its speed and load on the sticks. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "APP/Mode/Debug/Input/DeveloperInput.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"

class MoviePlayer;

namespace Mode {

class DebugMovie final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(69);

    enum State : int { kIdle, kPlaying, kRestart };
    enum Key : std::uint32_t { kKeyStart = 0x0002, kKeyStop = 0x0004 };
    static constexpr int kLastMovie = 8;
    static constexpr std::uint32_t kFirstTexture = 0x70000000;
    static constexpr int kFirstBank = 15;

    DebugMovie();
    ~DebugMovie() override;

    void init() override;
    void term() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;

    int GetState() const;
    int GetMovie() const;

private:
    struct impl;

    std::unique_ptr<impl> m_pImpl;
};

class DebugEngineSound final : public DeveloperPadMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(52);

    enum Screen : int { kScreenStart = 1, kScreenCar = 2, kScreenSoundSet = 3 };
    enum Key : std::uint32_t {
        kKeyStop = 0x0001,
        kKeyCarScreen = 0x0002,
        kKeySoundSetScreen = 0x0004,
        kKeyStart = 0x0008,
        kKeyGearB = 0x0010,
        kKeyGearA = 0x0040,
        kKeyThrottle = 0x0080,
    };
    static constexpr int kEngineBank = 4;
    static constexpr int kMisfireBank = 3;
    static constexpr int kMinSpeed = 1500;  ///< Revolutions a minute.
    static constexpr int kMaxSpeed = 8500;
    static constexpr int kMaxLoad = 300;
    static constexpr int kStartLoad = 250;

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;

    ModeId Step(const qoInputPadState& pad) override;

    // Kept from one visit to the next.
    static int GetSpeed();
    static int GetLoad();
    static int GetScreen();
    static bool IsPlaying();

private:
    void StepList(const qoInputPadState& pad);
};

}  // namespace Mode
