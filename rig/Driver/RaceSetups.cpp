/*
 * Builds set-ups for four game modes from one shared base, so that the car, the card flag and the
 * random seed agree between them, and each function adds just what its own mode needs.
 */
#include "rig/Driver/RaceSetups.h"

#include "Vorna/Story/rkStoryConfig.h"

namespace rig {
namespace {

constexpr int kSportsCar = 23;
constexpr std::uint32_t kSeed = 0x5eed;

rk::SConfig PlainSetup(rk::EGameMode mode) {
    rk::SConfig config;
    config.GameMode = mode;
    config.myCar.eCarType = kSportsCar;
    config.bIsCardPlay = true;
    config.nRndSeed = kSeed;
    return config;
}

}  // namespace

rk::SConfig TimeAttackSetup(int stage) {
    rk::SConfig config = PlainSetup(rk::EGameMode::TimeAttack);
    config.timeAttack.eStage = stage;
    return config;
}

rk::SConfig StorySetup(int episode) {
    rk::SConfig config = PlainSetup(rk::EGameMode::Story);
    config.story.eSeries = episode;
    // The story text is read again on each call, and LoadStorySeries picks the count for this
    // episode. The rivals' cars are filled in for the whole array, whatever that count is.
    config.story.nCharacterNum = rk::LoadStorySeries(rk::GetStorySeriesPath(), episode).nCharacterNum;
    config.story.rivalCar.fill(config.myCar);
    return config;
}

rk::SConfig TargetSetup(int ramp) {
    rk::SConfig config = PlainSetup(rk::EGameMode::Target);
    config.target.eRamp = ramp;
    config.target.car = config.myCar;
    config.sampling.bRecordGhost = true;
    return config;
}

rk::SConfig BattleSetup(int ramp, float distance) {
    rk::SConfig config = PlainSetup(rk::EGameMode::Battle);
    config.battle.eRamp = ramp;
    config.battle.fDistance = distance;
    config.battle.rivalCar.fill(config.myCar);
    return config;
}

}  // namespace rig
