/*
 * Refreshes sixteen car records each frame and serves them by number. Update reads the player
 * first, since each place that the race library leaves empty is filled with a copy moved off the
 * player's pose. Initialize must come first: without the state the setters only log, Update does
 * nothing and GetCar fails. Of the two switches, one changes what Update writes, the other only
 * what GetCar returns.
 */
#include "APP/Game/Scene/DemoCarManager.h"

#include <optional>

#include "APP/System/Log/Log.h"
#include "Vorna/vorna.h"

namespace Game::DemoCarManager {
namespace {

constexpr int kFirstTrafficCar = 4;
constexpr int kCarCount = 16;

struct DemoCar {
    rk::SInfoCarDisp display;
    rk::SInfoCarEffect effect;
    bool valid = true;  ///< False for a copy in the formation.
};

struct State {
    std::array<DemoCar, kCarCount> cars;
    bool active = false;
    bool effect = false;
    std::uint16_t frame = 0;
};

std::optional<State> g_state;

void PutContactsUnderWheels(DemoCar& car) {
    constexpr rk::Vec3 kDown = {0.0f, -0.3f, 0.0f};
    for (std::size_t wheel = 0; wheel < car.display.wheel.size(); ++wheel) {
        car.effect.avContact[wheel] = car.display.wheel[wheel].t + kDown;
    }
}

// Needs avContact up to date, since the scrape is placed from it. The pulse is a triangle over 256
// frames: frame 64 gives 0.5, 128 gives 1 and 192 gives 0.5 again.
void Animate(rk::SInfoCarEffect& effect, int frame) {
    constexpr int kAfterFirePeriod = 32;
    constexpr int kPulseRise = 128;  ///< Frames; it falls for as long.
    constexpr float kSmoke = 0.25f;

    effect.bAfterFire = effect.bAfterFire || frame % kAfterFirePeriod == 0;
    const float phase = static_cast<float>(frame % (2 * kPulseRise)) / kPulseRise;
    const float pulse = phase > 1.0f ? 2.0f - phase : phase;
    const auto& contact = effect.avContact;
    effect.wallScrape = {pulse, (contact[2] + contact[3]) * 0.5f, (contact[0] - contact[2]) * 2.0f};
    effect.afSlip.fill(pulse);
    effect.afSmoke.fill(kSmoke);
}

DemoCar MakeFormationCopy(DemoCar car, int place) {
    constexpr int kLanes = 4;
    constexpr float kSpacing = 25.0f;
    constexpr float kFirstLane = -37.5f;

    // Place 1 gives -37.5, place 4 gives 37.5 and place 5 is back at -37.5; as each place also
    // lies 25 further along the body's negative z, no two copies coincide.
    const float across = kFirstLane + static_cast<float>((place - 1) % kLanes) * kSpacing;
    const rk::Vec3 move = car.display.body.x * across + car.display.body.z * (-kSpacing * static_cast<float>(place));
    car.valid = false;
    car.display.bBrakeLamp = false;
    car.display.body.t = car.display.body.t + move;
    for (rk::Mtx& wheel : car.display.wheel) {
        wheel.t = wheel.t + move;
    }
    // After the wheels have moved, because the contacts are taken from them.
    PutContactsUnderWheels(car);
    car.effect.wallScrape.vPoint = car.effect.wallScrape.vPoint + move;
    return car;
}

}  // namespace

bool Initialize() {
    g_state = State{};
    Sys::Printf(Sys::kLogInfoD, "Game::DemoCarManager::Initialize() : finish\n");
    return true;
}

void Finalize() {
    if (!g_state) {
        Sys::Printf(Sys::kLogErrorD, "Game::DemoCarManager::Finalize() : It has not been generated yet\n");
    }
    g_state.reset();
}

void SetActive(bool active) {
    Sys::Printf(Sys::kLogInfo, "Game::DemoCarManager::SetActive() : %d\n", active);
    if (g_state) {
        g_state->active = active;
    }
}

void SetEffect(bool effect) {
    Sys::Printf(Sys::kLogInfo, "Game::DemoCarManager::SetEffect() : %d\n", effect);
    if (g_state) {
        g_state->effect = effect;
    }
}

void Update() {
    if (!g_state) {
        return;
    }
    State& state = *g_state;
    DemoCar player;
    if (rkGetPlayerCarDisp(&player.display, &player.effect)) {
        if (state.effect) {
            Animate(player.effect, state.frame);
        }
        state.cars[0] = player;
    }
    for (int index = 1; index < kCarCount; ++index) {
        DemoCar& car = state.cars[index] = {};
        const bool isRival = index < kFirstTrafficCar;
        if (!(isRival ? rkGetRivalCarDisp : rkGetTrafficCarDisp)(index, &car.display, &car.effect)) {
            if (isRival) {
                // cars[0] already has its own copy, so the player's car keeps both effects, while
                // later copies made in this frame go without them too.
                player.effect.bAfterFire = false;
                player.effect.wallScrape.fStrength = 0.0f;
            }
            car = MakeFormationCopy(player, index);
        } else if (isRival && state.effect) {
            PutContactsUnderWheels(car);
            Animate(car.effect, state.frame);
        }
    }
    // Wraps at 65536, a multiple of both animation periods, 32 and 256, so the effects do not
    // jump.
    ++state.frame;
}

bool GetCar(int car, rk::SInfoCarDisp* disp, rk::SInfoCarEffect* effect) {
    if (!g_state || car < 0 || car >= kCarCount) {
        return false;
    }
    const DemoCar& record = g_state->cars[car];
    *disp = record.display;
    *effect = record.effect;
    // The outputs are filled even when this is false, as for a formation copy while inactive.
    return g_state->active || record.valid;
}

}  // namespace Game::DemoCarManager
