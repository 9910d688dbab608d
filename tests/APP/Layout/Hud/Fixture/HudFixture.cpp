/*
 * Sets up a race of each mode for the display tests and steps it frame by frame. Each Start method
 * sets the mode and the race in the play state, takes the race library's configuration from it and
 * starts the library; StepRace then moves that race on, and the destructor ends it.
 */
#include "tests/APP/Layout/Hud/Fixture/HudFixture.h"

#include "rig/Host/Paths.h"

namespace test {

HudFixture::HudFixture() {
    rig::LinkTree(rig::BuildPath("tree") / "data/Vorna", "data/Vorna");
    game.SetDefault();
    game.SetCarID(0, 0);
}

HudFixture::~HudFixture() {
    // The library is ended just when a Start method has begun a race; plenty of tests never do.
    if (m_bRace) {
        rkSeqEnd();
    }
    // The play state is a single instance that outlives the fixture, so the mode must not leak
    // into the next test.
    game.SetModeIds({});
}

void HudFixture::StartTimeAttack() {
    game.SetModeIds({.current = Mode::kModeTimeAttackRace});
    ASSERT_TRUE(game.SetTimeAttackRace(0, false));
    const rk::SConfig config = game.GetRaceSetting();
    rkSeqInit(&config);
    m_bRace = true;
    ASSERT_EQ(GetState(), rk::ERaceState::CountDown);
}

void HudFixture::StartVersus(int ramp, float metres) {
    game.SetModeIds({.current = Mode::kModeVersusRace});
    // The library counts thousandths of a metre: 6000 m becomes 6000000.
    game.SetConfigBattle({.eRamp = ramp, .fDistance = metres * 1000.0f}, {}, {});
    const rk::SConfig config = game.GetRaceSetting();
    rkSeqInit(&config);
    m_bRace = true;
    ASSERT_EQ(GetState(), rk::ERaceState::CountDown);
}

void HudFixture::StartStory(int episode) {
    game.SetModeIds({.current = Mode::kModeStoryRace});
    ASSERT_TRUE(game.SetEpisodeID(episode));
    const rk::SConfig config = game.GetRaceSetting();
    rkSeqInit(&config);
    m_bRace = true;
    ASSERT_EQ(GetState(), rk::ERaceState::CountDown);
}

void HudFixture::StepRace(bool drive) {
    rk::SSeqInput input = drive ? driver.Drive() : rk::SSeqInput();
    rkSeqExecNoInput(&input);
}

bool HudFixture::StepRaceUntil(const std::function<bool()>& condition, int frames, bool drive) {
    for (int frame = 0; frame < frames; ++frame) {
        if (condition()) {
            return true;
        }
        StepRace(drive);
    }
    // Looks once more after the last step, so a condition that this step fulfils still counts.
    return condition();
}

rk::ERaceState HudFixture::GetState() {
    rk::SSeqState state;
    rkGetState(&state);
    return state.eState;
}

rk::SRaceStatus HudFixture::GetStatus() {
    rk::SRaceStatus status;
    rkGetRaceStatus(&status);
    return status;
}

}  // namespace test
