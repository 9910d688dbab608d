// For tests of the race display: the layout fixture with the race library running a race of the play state, driven
// by the rig's driver, without the race manager's picture.
#pragma once

#include "APP/Game/PlayState/GameInfo.h"
#include "Vorna/vorna.h"
#include "rig/Driver/Driver.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

namespace test {

class HudFixture : public LayoutFixture {
protected:
    HudFixture();
    ~HudFixture() override;

    /// A time-attack race on the first course, as far as the library's own start.
    void StartTimeAttack();
    /// A versus race from a ramp without linked rivals, over `metres`.
    void StartVersus(int ramp, float metres);
    /// The first part of a story episode, as far as the library's own start.
    void StartStory(int episode);
    /// One frame of the race library, with the driver at the wheel; `drive` false leaves the car standing.
    void StepRace(bool drive = true);
    /// Steps until the condition holds or the frames run out; answers whether it held.
    bool StepRaceUntil(const std::function<bool()>& condition, int frames, bool drive = true);

    static rk::ERaceState GetState();
    static rk::SRaceStatus GetStatus();

    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    rig::Driver driver;
    bool m_bRace = false;
};

}  // namespace test
