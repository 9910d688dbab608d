/*
 * Blends the torque in and out and turns the effects' parameters into board commands, with FFBIo
 * asked for power around them. Update lets the live effects run, then steps a state machine that
 * waits for the board, requests power once torque is switched on, sends a command on each pass of
 * StateRun and withdraws power after the fade-out. A requested check has its own power-on and
 * power-off states, which lead back to StateIdle. A board error is logged once and halts the
 * machine.
 */
#include "APP/Device/Wheel/ForceFeedBack.h"

#include <algorithm>
#include <cmath>

#include "APP/Device/Wheel/FFBEffect.h"
#include "APP/Device/Wheel/FFBIo.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"

namespace Sys::Device {
namespace {

constexpr int kFadeFrames = 60;
constexpr int kMaxHandleOffset = 512;
constexpr int kMaxStrength = 127;
constexpr int kMaxNegativeTorque = 128;
constexpr int kMaxStep = 96;  ///< How far one command may lead the last one, in board positions.
constexpr std::chrono::seconds kCheckTimeout{60};
constexpr float kLevelGains[] = {0.0f, 0.5f, 1.0f};

// Weak, so the controller goes away with its last owner, and its destructor then shuts FFBIo down.
// The handle offset is kept apart and outlives it.
std::weak_ptr<ForceFeedBack> g_wpController;
int g_niHandleOffset = 0;

/// What is not a number goes to the lower bound.
float Limit(float value, float low, float high) {
    return value >= low ? std::min(value, high) : low;
}

float GetLevelGain(int level) {
    return level >= 0 && level < std::ssize(kLevelGains) ? kLevelGains[level] : 0;
}

FFBIo& Board() {
    return *FFBIo::GetInstance();
}

}  // namespace

std::shared_ptr<ForceFeedBack> ForceFeedBack::GetInstance(common::Clock& clock) {
    std::shared_ptr<ForceFeedBack> controller = g_wpController.lock();
    if (!controller) {
        controller = std::make_shared<ForceFeedBack>(clock);
        g_wpController = controller;
    }
    return controller;
}

void ForceFeedBack::Update() {
    const std::shared_ptr<ForceFeedBack> controller = g_wpController.lock();
    if (!controller) {
        return;
    }
    // Expired entries must go first, because the loop below calls straight through the locked
    // pointer.
    std::erase_if(controller->m_effects, [](const std::weak_ptr<FFBEffect>& effect) { return effect.expired(); });
    for (const std::weak_ptr<FFBEffect>& effect : controller->m_effects) {
        effect.lock()->Update();
    }
    if (FFBIo::IsError() && !controller->m_run.errorLogged) {
        controller->m_machine.Next(&ForceFeedBack::StateError);
    }
    controller->m_machine.Step(*controller);
}

int ForceFeedBack::SetHandleOffset(int offset) {
    return g_niHandleOffset = std::clamp(offset, -kMaxHandleOffset, kMaxHandleOffset);
}

int ForceFeedBack::GetHandleOffset() {
    return g_niHandleOffset;
}

ForceFeedBack::ForceFeedBack(common::Clock& clock) : m_clock(clock), m_checkStart(clock.Now()) {
    FFBIo::GetInstance();
}

ForceFeedBack::~ForceFeedBack() {
    FFBIo::Finalize();
}

bool ForceFeedBack::IsError() const {
    return FFBIo::IsError() || m_run.checkTimedOut;
}

void ForceFeedBack::Reset() {
    m_machine.Next(&ForceFeedBack::StateWaitBoard);
    // Parameters, fade and check request are dropped; level and effects stay. The board must be
    // reset as well: errorLogged is false again, so an error still set would lead straight back to
    // StateError.
    m_run = {};
    Board().Reset();
}

void ForceFeedBack::SetParams(const FFBParams& params) {
    m_run.params = {Limit(params.position, -1, 1), Limit(params.gainA, 0, 1), Limit(params.gainB, 0, 1),
                    Limit(params.torque, -1, 1)};
}

void ForceFeedBack::SwitchTorque(bool on, bool fade) {
    m_run.fade = fade;
    // Starting from the current factor avoids a jump when the torque is switched in the middle of
    // a fade.
    m_run.fadeStart = m_run.factor;
    m_run.fadeCount = 0;
    m_run.torqueOn = on;
    m_run.active = m_run.active || on;
}

void ForceFeedBack::StartCheck() {
    m_checkStart = m_clock.Now();
    m_run.checkRequested = true;
}

void ForceFeedBack::AdvanceFade() {
    const float target = m_run.torqueOn ? 1 : 0;
    // Fading out from 1, the 31st call uses 30/60 and gives 0.5; the 61st takes the target itself.
    if (m_run.fade && m_run.fadeCount < kFadeFrames) {
        const long double done = static_cast<long double>(m_run.fadeCount++) / kFadeFrames;
        m_run.factor = m_run.fadeStart * (1 - done) + target * done;
    } else {
        m_run.factor = target;
    }
    if (m_run.factor <= 0 && m_run.fadeCount >= kFadeFrames) {
        m_run.active = false;
    }
}

void ForceFeedBack::SendCommand() const {
    const FFBParams& params = m_run.params;
    const long double scale = static_cast<long double>(m_run.factor) * GetLevelGain(m_niLevel);
    const long double torque = params.torque * scale;
    const int strengthA = kMaxStrength * scale * params.gainA;
    // Strength B ignores the scale unless it is 0. At level 1 with factor and gains at 1 the scale
    // is 0.5, so A is 63, cut from 63.5, while B is 127.
    const int strengthB = scale == 0 ? 0 : static_cast<int>(kMaxStrength * static_cast<long double>(params.gainB));
    // Fills the range of a signed byte: at full scale 1 becomes 127 and -1 becomes -128.
    const int torqueByte = torque * (torque >= 0 ? kMaxStrength : kMaxNegativeTorque);

    constexpr int kLast = WheelWire::kMaxPosition;
    // Without an offset, 0 gives 511, 1 gives 1023 and -1 gives -1, which the clamp below lifts to
    // 0.
    const int wanted = static_cast<int>((params.position + 1.0L) / 2 * (kLast + 1)) - 1 + g_niHandleOffset;
    const int step = kMaxStep * scale;
    const int current = Board().GetAckPosition();
    // At scale 0.5 the step is 48, so from an acknowledged 511 toward 1023 the command is 559. The
    // target is limited first, which keeps the result between two valid positions.
    const int position = std::clamp(std::clamp(wanted, 0, kLast), current - step, current + step);
    Board().SetCommand(position, strengthA, strengthB, torqueByte);
}

bool ForceFeedBack::StateWaitBoard() {
    if (Board().IsReady()) {
        return m_machine.Go(&ForceFeedBack::StateIdle);
    }
    // Not an exit: a board that becomes ready later still leads to StateIdle, and StateCheckStart
    // then clears the mark.
    if (m_run.checkRequested && m_clock.Now() - m_checkStart >= kCheckTimeout) {
        m_run.checkTimedOut = true;
    }
    return Machine::kStay;
}

bool ForceFeedBack::StateIdle() {
    if (m_run.checkRequested) {
        return m_machine.Go(&ForceFeedBack::StateCheckStart);
    }
    if (!m_run.active) {
        return Machine::kStay;
    }
    Board().RequestPowerOn();
    return m_machine.Go(&ForceFeedBack::StatePowerOnWait);
}

bool ForceFeedBack::StateCheckStart() {
    m_run.checkTimedOut = false;
    // At level 0 the check ends without powering the motor.
    if (m_niLevel == 0) {
        return m_machine.Go(&ForceFeedBack::StateCheckEnd);
    }
    Board().RequestPowerOn();
    return m_machine.Go(&ForceFeedBack::StateCheckPowerOnWait);
}

bool ForceFeedBack::StateCheckPowerOnWait() {
    // Has no time limit of its own: if the board never confirms, FFBIo fails and Update moves on
    // to StateError.
    if (!Board().IsPowerOn()) {
        return Machine::kStay;
    }
    Board().RequestPowerOff();
    return m_machine.Go(&ForceFeedBack::StateCheckPowerOffWait);
}

bool ForceFeedBack::StateCheckPowerOffWait() {
    return Board().IsPowerOn() ? Machine::kStay : m_machine.Go(&ForceFeedBack::StateCheckEnd);
}

bool ForceFeedBack::StateCheckEnd() {
    m_run.checkRequested = false;
    return m_machine.Go(&ForceFeedBack::StateIdle);
}

bool ForceFeedBack::StatePowerOnWait() {
    return Board().IsPowerOn() ? m_machine.Go(&ForceFeedBack::StateRun) : Machine::kStay;
}

bool ForceFeedBack::StateRun() {
    // The motor already has power here, so the check goes on to switch it off. active is kept, so
    // StateIdle requests power again afterwards.
    if (m_run.checkRequested) {
        return m_machine.Go(&ForceFeedBack::StateCheckStart);
    }
    AdvanceFade();
    SendCommand();
    if (m_run.active) {
        return Machine::kStay;
    }
    Board().RequestPowerOff();
    return m_machine.Go(&ForceFeedBack::StatePowerOffWait);
}

bool ForceFeedBack::StatePowerOffWait() {
    return Board().IsPowerOn() ? Machine::kStay : m_machine.Go(&ForceFeedBack::StateIdle);
}

/// Leaves no state behind: only Reset starts the machine again.
bool ForceFeedBack::StateError() {
    ErrorLog::Put(FFBIo::GetErrorCode());
    m_run.errorLogged = true;
    return m_machine.Next(nullptr);
}

}  // namespace Sys::Device
