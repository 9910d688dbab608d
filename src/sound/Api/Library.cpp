/*
 * Creates, configures, steps and destroys the one Core that the sound calls share through g_pCore.
 * Init hands the memory hooks to the kvus layer, opens the output, publishes the Core and applies
 * the configuration. Update then advances fades, ducking and timers by the elapsed time before it
 * refreshes the channels, and Term takes everything down again. Many of the small getters and
 * switches reach through g_pCore directly, so they need a successful start first.
 */
#include "sound/Api/Library.h"

#include <cmath>
#include <utility>

#include "common/Text.h"
#include "sound/Core/Core.h"
#include "sound/Core/Levels.h"
#include "sound/Stream/StreamTable.h"
#include "sound/Support/Files.h"
#include "sound/Support/Memory.h"

namespace QO::Sound2 {
namespace {

constexpr int kDefaultOutputMode = 1;
constexpr int kReverbFxBus = 0;

/// Not a smart pointer: a process may exit while the mixing thread still runs the reverb.
Core* g_pCore = nullptr;

// Works in stages: buses, levels and speaker layouts are already in force when a table that
// doesn't fit makes it return kBadOutputMode or kBadGroup.
qoSound2Result ApplyConfig(const Config& config) {
    ConfigureBuses(config);
    SetLevels(config.levels);
    int mode = 0;
    for (const OutputModeRecord& record : config.outputModes.Records()) {
        const auto& angles = record.angles;
        qoSound2SetOutputModeLayout(mode, angles[kFrontLeft], angles[kFrontRight], angles[kCentre], angles[kRearLeft],
                                    angles[kRearRight]);
        qoSound2ResetSpeakerAngles(mode++);
    }
    if (!config.outputModes.Fits()) {
        return kBadOutputMode;
    }
    // Selected after the loop, so that the layouts are stored before SelectSpeakerLayout runs.
    qoSound2SetOutputMode(kDefaultOutputMode);
    if (!config.groups.Fits()) {
        return kBadGroup;
    }
    g_pCore->voices.SetGroups(config.groups.Records());
    return kOk;
}

// Starts a new measurement, lets the streams add theirs, then adds each active voice's level to
// its bus. Ducking moves on only while something sounds; silence resets it instead.
void MeterAndDuck(Core& core, int elapsedMs) {
    core.ducking.BeginMetering();
    bool anySound = MeterStreams(core.ducking);
    for (const Voice& voice : core.voices.Voices()) {
        if (voice.IsActive()) {
            core.ducking.AddLevel(voice.request.Parameters().bus, voice.levelDecibel);
            anySound = true;
        }
    }
    if (anySound) {
        core.ducking.Step(elapsedMs);
    } else {
        core.ducking.Reset();
    }
}

}  // namespace

bool IsInitialized() {
    return g_pCore != nullptr;
}

// Dereferences without a test: callers must know that the Core exists, for which IsInitialized is
// there.
Core& GetCore() {
    return *g_pCore;
}

}  // namespace QO::Sound2

using namespace QO::Sound2;

qoSound2Result qoSound2Init(common::ByteSpan config) {
    return qoSound2InitEx(config, 0);
}

qoSound2Result qoSound2InitEx(common::ByteSpan config, uint32_t deviceFlags) {
    if (g_pCore) {
        return kAlreadyInitialized;
    }
    // The hooks go in before kvusCoreInit, so that what it allocates comes from the same functions
    // as the Core.
    kvusCoreSetAllocFunc(qoSound2GetMemAllocFunc());
    kvusCoreSetFreeFunc(qoSound2GetMemFreeFunc());
    // Stays owned until the output is open. If kvusCoreInit fails, the Core is freed on return and
    // g_pCore is still null, so Init can be tried again.
    Owned<Core> core = MakeOwned<Core>();
    if (!core || !kvusCoreInit(deviceFlags)) {
        return kFailed;
    }
    // Must precede the calls below: the reverb's address is taken through it, and
    // qoSound2SetConfig refuses to work while it's null.
    g_pCore = core.release();
    InstallDefaultFileFunctions();
    kvusCoreFxBusSetEffect(kReverbFxBus, 0, kvus::kReverbEffect, &g_pCore->reverb);
    return qoSound2SetConfig(config);
}

// May be called again while running. Parsing writes into the Core's own config; a result other
// than kOk is returned without applying anything.
qoSound2Result qoSound2SetConfig(common::ByteSpan config) {
    if (!g_pCore) {
        return kNotInitialized;
    }
    const qoSound2Result result = ParseConfig(config, g_pCore->config);
    return result == kOk ? ApplyConfig(g_pCore->config) : result;
}

qoSound2Result qoSound2LoadConfigFile(const char* /*path*/) {
    return kFailed;
}

qoSound2Result qoSound2Update(uint32_t elapsed) {
    // Tested before the Core, so a zero step gives kFailed even when the library isn't started.
    if (elapsed == 0) {
        return kFailed;
    }
    if (!g_pCore) {
        return kNotInitialized;
    }
    Core& core = *g_pCore;
    // Caps the unsigned time to what an int holds: 3000000000 becomes 2147483647 rather than a
    // negative step.
    const int elapsedMs = std::min<uint32_t>(elapsed, INT32_MAX);

    for (HandleFade& fade : core.fades) {
        fade.Step(elapsedMs);
    }
    StepBusFades(elapsedMs);
    if (core.metersOn) {
        MeterAndDuck(core, elapsedMs);
    }
    core.voices.StepTimers(elapsedMs);
    core.voices.StartDueElements(elapsedMs);
    // The reverb is the only effect and is always in place, so a change of effect needs no set-up.
    for (int fxBus = 0; fxBus < kFxBusMax; ++fxBus) {
        qoSound2FxBusTakeChanged(fxBus);
    }
    // Comes after the fades, ducking and timers, so the channels are refreshed from this update's
    // values, not the last one's.
    core.voices.UpdateChannels();
    // Without a 3D context this answers k3DNotInitialized, which is dropped because 3D is
    // optional.
    qoSound2_3DSetInterval(elapsedMs);
    return kOk;
}

qoSound2Result qoSound2Term() {
    if (!g_pCore) {
        return kNotInitialized;
    }
    // Order matters. The banks go while the Core still exists, and kvusCoreTerm ends the output
    // before the Core is deleted, since the installed reverb lives inside the Core.
    qoSound2BankFreeAll();
    kvusCoreTerm();
    CloseDefaultFiles();
    HookDeleter()(std::exchange(g_pCore, nullptr));
    // The levels lie outside the Core and would otherwise keep the configured values after the
    // end.
    SetLevels({});
    return kOk;
}

// The valid range follows the configuration: with three output mode records, modes 0 to 2 are
// accepted.
qoSound2Result qoSound2SetOutputMode(int mode) {
    if (!g_pCore || !IsIndex(mode, g_pCore->config.outputModes.Records().size())) {
        return kBadOutputMode;
    }
    g_pCore->outputMode = mode;
    SelectSpeakerLayout(mode);
    return kOk;
}

int qoSound2GetOutputMode() {
    return g_pCore ? g_pCore->outputMode : 0;
}

void qoSound2AngleCurveOn() {
    g_pCore->angleCurvesOn = true;
}

void qoSound2AngleCurveOff() {
    g_pCore->angleCurvesOn = false;
}

// Curve points lie 30 degrees apart and the sign is dropped, so left and right match. A signed
// angle of -45 gives position 1.5, halfway between points 1 and 2. The index stops at the last but
// one, so that point + 1 stays inside the array; the last point is then reached with a fraction of
// 1. With curves off or a bad number, the answer is 0 with kFailed.
qoSound2Result qoSound2GetAngleCurveDecibel(int curve, float angle, float* decibel) {
    constexpr float kDegreesPerPoint = 30;
    const auto curves = g_pCore->config.angleCurves.Records();
    if (!g_pCore->angleCurvesOn || !IsIndex(curve, curves.size())) {
        Answer(decibel, 0);
        return kFailed;
    }
    const auto& points = curves[curve].decibels;
    const float position = std::fabs(SignedAngle(angle)) / kDegreesPerPoint;
    const size_t point = std::min(static_cast<size_t>(position), points.size() - 2);
    return Answer(decibel, std::lerp(points[point], points[point + 1], position - point) + curves[curve].offsetDecibel);
}

void qoSound2MeterOn() {
    g_pCore->metersOn = true;
}

// Stops ducking as well as metering: Update then neither steps nor resets it.
void qoSound2MeterOff() {
    g_pCore->metersOn = false;
}

float qoSound2GetBusMeter(int bus) {
    return g_pCore->ducking.GetMeter(bus);
}

qoSound2Result qoSound2GetDuckerInfo(int ducker, qoSound2DuckerInfo* info) {
    return IsIndex(ducker, kDuckerMax) ? Answer(info, g_pCore->ducking.GetInfo(ducker)) : kFailed;
}

// The span's extent is part of the type, so a plain array must have exactly this size to be
// accepted.
void qoSound2GetVersionString(std::span<char, kqoSound2VersionSize> text) {
    common::CopyUtf8(text, "Siren14 Version 3.02 For Products/2009.4.9/ORVEL HALDEN GAMES/Qo-Sound/xxxx/");
}

int qoSound2GetConfigBusCount() {
    return g_pCore->config.buses.count;
}

int qoSound2GetConfigFxBusCount() {
    return g_pCore->config.fxBuses.count;
}

int qoSound2GetConfigEffectCount() {
    return g_pCore->config.effects.count;
}

// This is the table's count field; the range check in qoSound2SetOutputMode goes by
// Records().size() instead.
int qoSound2GetConfigOutputModeCount() {
    return g_pCore->config.outputModes.count;
}

int qoSound2GetConfigDuckerCount() {
    return g_pCore->config.duckers.count;
}

int qoSound2GetConfigAngleCurveCount() {
    return g_pCore->config.angleCurves.count;
}

int qoSound2GetBankMax() {
    return kBankMax;
}

int qoSound2GetToneMax() {
    return kToneMax;
}

int qoSound2GetVoiceMax() {
    return kVoiceMax;
}
