// The menu screens with the game's own movies and messages, a play state and a wheel that the test turns.
#pragma once

#include <functional>
#include <memory>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Menu/MenuResidentParts.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

namespace test {

class MenuFixture : public LayoutFixture {
protected:
    enum Key { kNone, kLeft, kRight, kAccel, kBrake, kView };

    MenuFixture();
    ~MenuFixture() override;

    /// Samples the wheel and pedals with `key` held.
    void Hold(Key key);
    /// Holds `key` for one frame of `step`, then lets it go for another.
    void Press(Key key, const std::function<void()>& step);

    /// Steps until `done`, at most `frames` times; false when it never came.
    static bool Run(int frames, const std::function<void()>& step, const std::function<bool()>& done);
    /// Steps until `done`, waiting for the loader's thread; false after a few seconds.
    static bool Load(const std::function<void()>& step, const std::function<bool()>& done);
    /// Steps exactly `frames` times.
    static void Run(int frames, const std::function<void()>& step);

    void SetCredits(int credits, bool freePlay = false);

    Mode::GameInfo& game = Mode::GameInfo::Initialize();
    std::shared_ptr<Sys::Device::GameInput> input = std::make_shared<Sys::Device::GameInput>();
};

/// A flow with the drive menu's resident parts around it: every step updates them first.
class ResidentMenuFixture : public MenuFixture {
protected:
    ResidentMenuFixture();

    /// Loads with the resident parts running.
    bool LoadAll(const std::function<void()>& step, const std::function<bool()>& done);
    /// Steps until `done`, at most `frames` frames.
    bool Until(int frames, const std::function<void()>& step, const std::function<bool()>& done);
    /// A switch counts once it has been seen closed twice.
    void Press(Key key, const std::function<void()>& step);

    MenuResidentParts resident;
};

}  // namespace test
